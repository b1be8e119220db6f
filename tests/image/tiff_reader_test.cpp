/*
 * Checks the TIFF reader against files built in memory, mostly by writeTiff, whose pixels are
 * known beforehand. Tables of cases drive the parameterized tests: pixel layouts, resolutions,
 * refusals and strips with surplus data. A test writes or takes the bytes, passes them to
 * readTiffData and compares the bitmap, the size in points or the error text. For the surplus data
 * the expected pixels come from libtiff's own RGBA reading instead of a table. The remaining tests
 * cover JPEG, several pages and reading by path.
 */
#include "image/tiff_fixture.h"
#include "image/tiff_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <tiffio.h>

namespace nimbra {
namespace {

using test::bytesOf;
using test::TiffFixture;
using Bytes = std::vector<std::uint8_t>;

// Bytes i x 7 + 3, so neighbouring samples differ.
Bytes pattern(std::size_t n)
{
    Bytes out(n);
    // Values wrap at 256: byte 37 is 262, stored as 6. The sequence repeats only after 256 bytes,
    // so rows or tiles put in the wrong place show up.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return out;
}

// Each grey value as an RGB pixel.
Bytes greyAsRgb(const Bytes& grey)
{
    Bytes out;
    for (const std::uint8_t g : grey)
        out.insert(out.end(), {g, g, g});
    return out;
}

// Fields not passed here keep the defaults of TiffFixture: strips of two rows, interleaved
// unsigned samples, no compression. The data must hold whole packed rows for the given size, since
// writePixels reads that many bytes without looking at the vector's length.
TiffFixture tiff(std::uint32_t w, std::uint32_t h, std::uint16_t spp, std::uint16_t bits,
                 std::uint16_t photometric, Bytes data)
{
    TiffFixture s;
    s.width = w;
    s.height = h;
    s.samplesPerPixel = spp;
    s.bitsPerSample = bits;
    s.photometric = photometric;
    s.data = std::move(data);
    return s;
}

// Takes the fixture by value and returns the changed copy, so a variation can be written as one
// expression inside a table.
template <typename Change> TiffFixture with(TiffFixture s, Change change)
{
    change(s);
    return s;
}

// The file to write, followed by what the reader must make of it. The expected layout is stated
// separately because it can differ from the file's: one grey sample becomes three, and 16-bit
// planes come back interleaved.
struct LayoutCase
{
    const char* name;
    TiffFixture file;
    int samplesPerPixel;
    bool planar;
    bool hasAlpha;
    Bytes pixels; // all planes of the bitmap
    // Largest difference allowed per byte. The layout cases leave it at 0, so they demand exact
    // values.
    int tolerance = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<LayoutCase> layoutCases()
{
    const Bytes rgb20x18 = pattern(20 * 18 * 3);
    // Red rises and green falls with the index, so swapped channels or a wrong index give a
    // different colour. The factor 257 spreads 0..255 over 0..65535 exactly, and scaling back to 8
    // bits returns i.
    std::vector<std::uint16_t> colormap8(3 * 256, 0);
    for (int i = 0; i < 256; ++i) {
        colormap8[i] = static_cast<std::uint16_t>(i * 257);
        colormap8[256 + i] = static_cast<std::uint16_t>((255 - i) * 257);
    }
    // The only blue entry that isn't zero, at index 1. It shows that blue is read from the third
    // run of 256 entries: pixel 1 must become 1, 254, 255.
    colormap8[512 + 1] = 65535;
    // No entry exceeds 255, which marks a table of 8-bit colours stored in 16-bit fields. Scaled
    // down like the other table, its colours would turn nearly black; index 1 must stay 16, 1,
    // 254.
    std::vector<std::uint16_t> colormap4(3 * 16);
    for (int i = 0; i < 16; ++i) {
        colormap4[i] = static_cast<std::uint16_t>(i * 16);
        colormap4[16 + i] = static_cast<std::uint16_t>(i);
        colormap4[32 + i] = static_cast<std::uint16_t>(255 - i);
    }
    Bytes grey16Tiled;
    Bytes grey16TiledExpected;
    {
        std::vector<std::uint16_t> g(20 * 18);
        // The largest sample, 359 x 10, is the last pixel and so lies in the last tile. A reader
        // that scaled tile by tile would use another factor for the earlier ones.
        for (std::size_t i = 0; i < g.size(); ++i)
            g[i] = static_cast<std::uint16_t>(i * 10); // largest 3590
        grey16Tiled = bytesOf(g);
        Bytes expected(g.size());
        // Rounds to the nearest value by adding half the divisor: a sample of 10 gives (2550 +
        // 1795) / 3590 = 1.
        for (std::size_t i = 0; i < g.size(); ++i)
            expected[i] = static_cast<std::uint8_t>((g[i] * 255 + 3590 / 2) / 3590);
        grey16TiledExpected = greyAsRgb(expected);
    }
    // 20 one-bit pixels a row: bytes 0b10110000 0b00000000 0b1111 (then padding).
    Bytes bilevelTiled;
    // Pixels 16 to 19 come from the second column of tiles, which starts at byte 2 of the row, so
    // the four white pixels at the end test the seam between tiles.
    Bytes bilevelExpected;
    for (int r = 0; r < 18; ++r) {
        bilevelTiled.insert(bilevelTiled.end(), {0xb0, 0x00, 0xf0});
        const Bytes row = {255, 0, 255, 255, 0, 0, 0,   0,   0,   0,
                           0,   0, 0,   0,   0, 0, 255, 255, 255, 255};
        bilevelExpected.insert(bilevelExpected.end(), row.begin(), row.end());
    }

    // Expected values follow a few rules. Shallow greys stretch to the full range, so 8 of 15
    // becomes 136. Samples of 16 bits or more are scaled by the image's largest colour sample:
    // 1000 of 4000 gives 63.75, so 64. Min-is-white samples are inverted before that, and 64535
    // counts as 1000. Alpha stays out of the factor and uses its full range, 32768 becoming 128.
    // Negative and NaN floats become 0.
    return {
        {"rgb8 strips", tiff(3, 3, 3, 8, PHOTOMETRIC_RGB, pattern(27)), 3, false, false,
         pattern(27)},
        {"rgb8 one strip",
         with(tiff(3, 3, 3, 8, PHOTOMETRIC_RGB, pattern(27)),
              [](TiffFixture& s) { s.rowsPerStrip = 3; }),
         3, false, false, pattern(27)},
        {"rgba8 unassociated alpha",
         with(tiff(2, 2, 4, 8, PHOTOMETRIC_RGB, pattern(16)),
              [](TiffFixture& s) { s.extraSamples = {EXTRASAMPLE_UNASSALPHA}; }),
         4, false, true, pattern(16)},
        {"rgba8 associated alpha",
         with(tiff(2, 2, 4, 8, PHOTOMETRIC_RGB, pattern(16)),
              [](TiffFixture& s) { s.extraSamples = {EXTRASAMPLE_ASSOCALPHA}; }),
         4, false, true, pattern(16)},
        {"rgbx8",
         with(tiff(2, 2, 4, 8, PHOTOMETRIC_RGB, pattern(16)),
              [](TiffFixture& s) { s.extraSamples = {EXTRASAMPLE_UNSPECIFIED}; }),
         4, false, false, pattern(16)},
        {"rgb8 planar",
         with(tiff(3, 2, 3, 8, PHOTOMETRIC_RGB, pattern(18)),
              [](TiffFixture& s) { s.planar = true; }),
         3, true, false, pattern(18)},
        {"rgba8 planar",
         with(tiff(3, 2, 4, 8, PHOTOMETRIC_RGB, pattern(24)),
              [](TiffFixture& s) {
                  // Four planes of 3 x 2 bytes stay separate in the bitmap, with alpha as the last
                  // one, bytes 18 to 23.
                  s.planar = true;
                  s.extraSamples = {EXTRASAMPLE_UNASSALPHA};
              }),
         4, true, true, pattern(24)},
        {"rgb8 lzw",
         with(tiff(3, 3, 3, 8, PHOTOMETRIC_RGB, pattern(27)),
              [](TiffFixture& s) { s.compression = COMPRESSION_LZW; }),
         3, false, false, pattern(27)},
        {"rgb8 deflate",
         with(tiff(3, 3, 3, 8, PHOTOMETRIC_RGB, pattern(27)),
              [](TiffFixture& s) { s.compression = COMPRESSION_ADOBE_DEFLATE; }),
         3, false, false, pattern(27)},
        {"rgb8 tiles with partial edges",
         with(tiff(20, 18, 3, 8, PHOTOMETRIC_RGB, rgb20x18),
              [](TiffFixture& s) { s.tileSize = 16; }),
         3, false, false, rgb20x18},
        {"rgb8 planar tiles",
         with(tiff(20, 18, 3, 8, PHOTOMETRIC_RGB, rgb20x18),
              [](TiffFixture& s) {
                  // 20 x 18 pixels need 2 x 2 tiles in each plane, twelve in all. The expected
                  // bytes hold none of the padding in the edge tiles.
                  s.tileSize = 16;
                  s.planar = true;
              }),
         3, true, false, rgb20x18},
        {"grey8", tiff(3, 2, 1, 8, PHOTOMETRIC_MINISBLACK, {0, 1, 127, 128, 254, 255}), 3, false,
         false, greyAsRgb({0, 1, 127, 128, 254, 255})},
        {"grey8 min-is-white", tiff(3, 2, 1, 8, PHOTOMETRIC_MINISWHITE, {0, 1, 127, 128, 254, 255}),
         3, false, false, greyAsRgb({255, 254, 128, 127, 1, 0})},
        {"grey1", tiff(11, 1, 1, 1, PHOTOMETRIC_MINISBLACK, {0xb2, 0xe0}), 3, false, false,
         greyAsRgb({255, 0, 255, 255, 0, 0, 255, 0, 255, 255, 255})},
        {"grey1 min-is-white", tiff(4, 1, 1, 1, PHOTOMETRIC_MINISWHITE, {0xa0}), 3, false, false,
         greyAsRgb({0, 255, 0, 255})},
        {"grey2", tiff(4, 1, 1, 2, PHOTOMETRIC_MINISBLACK, {0x1b}), 3, false, false,
         greyAsRgb({0, 85, 170, 255})},
        {"grey4", tiff(3, 1, 1, 4, PHOTOMETRIC_MINISBLACK, {0x0f, 0x80}), 3, false, false,
         greyAsRgb({0, 255, 136})},
        {"grey1 tiles",
         with(tiff(20, 18, 1, 1, PHOTOMETRIC_MINISBLACK, bilevelTiled),
              [](TiffFixture& s) { s.tileSize = 16; }),
         3, false, false, greyAsRgb(bilevelExpected)},
        {"grey16 scaled by its largest sample",
         tiff(3, 1, 1, 16, PHOTOMETRIC_MINISBLACK, bytesOf<std::uint16_t>({0, 1000, 4000})), 3,
         false, false, greyAsRgb({0, 64, 255})},
        {"grey16 min-is-white",
         tiff(3, 1, 1, 16, PHOTOMETRIC_MINISWHITE, bytesOf<std::uint16_t>({65535, 64535, 61535})),
         3, false, false, greyAsRgb({0, 64, 255})},
        {"grey16 all zero",
         tiff(2, 1, 1, 16, PHOTOMETRIC_MINISBLACK, bytesOf<std::uint16_t>({0, 0})), 3, false, false,
         greyAsRgb({0, 0})},
        {"grey16 tiles",
         with(tiff(20, 18, 1, 16, PHOTOMETRIC_MINISBLACK, grey16Tiled),
              [](TiffFixture& s) { s.tileSize = 16; }),
         3, false, false, grey16TiledExpected},
        {"grey32",
         tiff(3, 1, 1, 32, PHOTOMETRIC_MINISBLACK,
              bytesOf<std::uint32_t>({0, 0x80000000u, 0xffffffffu})),
         3, false, false, greyAsRgb({0, 128, 255})},
        {"grey float",
         with(tiff(5, 1, 1, 32, PHOTOMETRIC_MINISBLACK,
                   bytesOf<float>(
                       {0.0f, 0.5f, 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})),
              [](TiffFixture& s) { s.sampleFormat = SAMPLEFORMAT_IEEEFP; }),
         3, false, false, greyAsRgb({0, 64, 255, 0, 0})},
        {"rgb double",
         with(tiff(1, 1, 3, 64, PHOTOMETRIC_RGB, bytesOf<double>({0.25, 0.5, 1.0})),
              [](TiffFixture& s) { s.sampleFormat = SAMPLEFORMAT_IEEEFP; }),
         3,
         false,
         false,
         {64, 128, 255}},
        {"rgb16 one factor for all channels",
         tiff(2, 1, 3, 16, PHOTOMETRIC_RGB,
              bytesOf<std::uint16_t>({1000, 2000, 4000, 0, 4000, 3000})),
         3,
         false,
         false,
         {64, 128, 255, 0, 255, 191}},
        {"rgb16 big-endian",
         with(tiff(2, 1, 3, 16, PHOTOMETRIC_RGB,
                   bytesOf<std::uint16_t>({1000, 2000, 4000, 0, 4000, 3000})),
              [](TiffFixture& s) { s.bigEndian = true; }),
         3,
         false,
         false,
         {64, 128, 255, 0, 255, 191}},
        {"rgba16 alpha not in the factor",
         with(tiff(2, 1, 4, 16, PHOTOMETRIC_RGB,
                   bytesOf<std::uint16_t>({1000, 2000, 4000, 65535, 0, 0, 0, 32768})),
              [](TiffFixture& s) { s.extraSamples = {EXTRASAMPLE_UNASSALPHA}; }),
         4,
         false,
         true,
         {64, 128, 255, 255, 0, 0, 0, 128}},
        {"rgb16 planar",
         with(tiff(2, 1, 3, 16, PHOTOMETRIC_RGB,
                   bytesOf<std::uint16_t>({1000, 0, 2000, 4000, 4000, 3000})),
              [](TiffFixture& s) { s.planar = true; }),
         3,
         false,
         false,
         {64, 128, 255, 0, 255, 191}},
        {"grey with alpha",
         with(tiff(2, 1, 2, 8, PHOTOMETRIC_MINISBLACK, {10, 200, 20, 0}),
              [](TiffFixture& s) { s.extraSamples = {EXTRASAMPLE_UNASSALPHA}; }),
         4,
         false,
         true,
         {10, 10, 10, 200, 20, 20, 20, 0}},
        {"grey with alpha planar",
         with(tiff(2, 1, 2, 8, PHOTOMETRIC_MINISBLACK, {10, 20, 200, 0}),
              [](TiffFixture& s) {
                  // The data are a grey plane 10, 20 and an alpha plane 200, 0. Grey has to be
                  // expanded to RGB, so the result is interleaved RGBA although the file is
                  // planar.
                  s.extraSamples = {EXTRASAMPLE_UNASSALPHA};
                  s.planar = true;
              }),
         4,
         false,
         true,
         {10, 10, 10, 200, 20, 20, 20, 0}},
        {"rgb with five samples, alpha last",
         with(tiff(1, 1, 5, 8, PHOTOMETRIC_RGB, {1, 2, 3, 4, 5}),
              [](TiffFixture& s) {
                  // The two entries describe samples four and five. The unspecified one is dropped
                  // and the fifth becomes alpha, so 1, 2, 3, 4, 5 reads as 1, 2, 3, 5.
                  s.extraSamples = {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNASSALPHA};
              }),
         4,
         false,
         true,
         {1, 2, 3, 5}},
        {"palette8 with 16-bit colours",
         with(tiff(3, 1, 1, 8, PHOTOMETRIC_PALETTE, {0, 1, 255}),
              [&](TiffFixture& s) { s.colormap = colormap8; }),
         3,
         false,
         false,
         {0, 255, 0, 1, 254, 255, 255, 0, 0}},
        {"palette4 with 8-bit colours",
         with(tiff(2, 1, 1, 4, PHOTOMETRIC_PALETTE, {0x1f}),
              [&](TiffFixture& s) { s.colormap = colormap4; }),
         3,
         false,
         false,
         {16, 1, 254, 240, 15, 240}},
        {"cmyk8",
         tiff(2, 1, 4, 8, PHOTOMETRIC_SEPARATED, {255, 0, 0, 0, 0, 0, 0, 255}),
         3,
         false,
         false,
         {0, 255, 255, 0, 0, 0}},
        {"cmyk8 planar",
         with(tiff(2, 1, 4, 8, PHOTOMETRIC_SEPARATED, {255, 0, 0, 0, 0, 0, 0, 255}),
              [](TiffFixture& s) { s.planar = true; }),
         3,
         false,
         false,
         {0, 255, 255, 0, 0, 0}},
    };
}

class TiffLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

// Writes the case's file, reads it from memory and checks the shape of the bitmap before its
// bytes, so that a wrong layout is reported as such and not as a wrong pixel.
TEST_P(TiffLayoutTest, ReadsPixels)
{
    const LayoutCase& c = GetParam();
    const QByteArray file = test::writeTiff(c.file);
    // writeTiff returns an empty array when it fails; stopping here keeps that apart from an error
    // of the reader.
    ASSERT_FALSE(file.isEmpty());
    const ReadResult result = readTiffData(file);
    ASSERT_TRUE(result.image) << result.error.toStdString();
    const Bitmap& b = result.image->bitmap();
    EXPECT_EQ(b.pixelsWide(), static_cast<int>(c.file.width));
    EXPECT_EQ(b.pixelsHigh(), static_cast<int>(c.file.height));
    EXPECT_EQ(b.samplesPerPixel(), c.samplesPerPixel);
    EXPECT_EQ(b.isPlanar(), c.planar);
    EXPECT_EQ(b.hasAlpha(), c.hasAlpha);
    // Must stop the test on a mismatch, as the loop indexes both buffers. Equal counts also mean
    // that the bitmap has no padding after its rows or between its planes.
    ASSERT_EQ(b.byteCount(), c.pixels.size());
    for (std::size_t i = 0; i < c.pixels.size(); ++i)
        ASSERT_NEAR(b.bitmapData()[i], c.pixels[i], c.tolerance) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Layouts, TiffLayoutTest, testing::ValuesIn(layoutCases()));

// The samples go in as RGB, are stored as YCbCr and must come back as RGB. One flat colour keeps
// the loss of JPEG and of the coarser chroma small, so a tolerance of 3 is enough, while
// unconverted YCbCr would miss it by far.
TEST(TiffReaderTest, ReadsJpegCompressedYCbCrThroughRgb)
{
    Bytes rgb;
    for (int i = 0; i < 16 * 16; ++i)
        rgb.insert(rgb.end(), {200, 100, 50});
    TiffFixture s = tiff(16, 16, 3, 8, PHOTOMETRIC_YCBCR, rgb);
    s.compression = COMPRESSION_JPEG;
    // With libtiff's default 2 x 2 chroma subsampling, JPEG strips shorter than the image must be
    // a multiple of 16 rows, so the default of 2 would be refused.
    s.rowsPerStrip = 16;
    const ReadResult result = readTiffData(test::writeTiff(s));
    ASSERT_TRUE(result.image) << result.error.toStdString();
    const Bitmap& b = result.image->bitmap();
    ASSERT_EQ(b.samplesPerPixel(), 3);
    for (std::size_t i = 0; i < b.byteCount(); ++i)
        ASSERT_NEAR(b.bitmapData()[i], rgb[i], 3) << "byte " << i;
}

// The second page is 1 x 1, so the size alone tells which page was read.
TEST(TiffReaderTest, ReadsTheFirstPageOfSeveral)
{
    const QByteArray file = test::writeTiff(tiff(3, 2, 3, 8, PHOTOMETRIC_RGB, pattern(18)), true);
    const ReadResult result = readTiffData(file);
    ASSERT_TRUE(result.image) << result.error.toStdString();
    EXPECT_EQ(result.image->pixelsWide(), 3);
    EXPECT_EQ(result.image->pixelsHigh(), 2);
}

// An empty option leaves its tag out of the file. The expected size is pixels x 72 / dots per
// inch.
struct ResolutionCase
{
    const char* name;
    std::optional<float> x;
    std::optional<float> y;
    std::optional<std::uint16_t> unit;
    Size points; // of a 20 x 10 pixel image
};

void PrintTo(const ResolutionCase& c, std::ostream* os)
{
    *os << c.name;
}

class TiffResolutionTest : public testing::TestWithParam<ResolutionCase>
{
};

TEST_P(TiffResolutionTest, SizeInPointsCarriesTheResolution)
{
    const ResolutionCase& c = GetParam();
    // 600 bytes are 20 x 10 pixels of three samples. The pixels themselves aren't compared here.
    TiffFixture s = tiff(20, 10, 3, 8, PHOTOMETRIC_RGB, pattern(600));
    s.xResolution = c.x;
    s.yResolution = c.y;
    s.resolutionUnit = c.unit;
    const ReadResult result = readTiffData(test::writeTiff(s));
    ASSERT_TRUE(result.image) << result.error.toStdString();
    EXPECT_FLOAT_EQ(result.image->size().width, c.points.width);
    EXPECT_FLOAT_EQ(result.image->size().height, c.points.height);
}

// At 288 by 144 dpi, 20 x 72 / 288 and 10 x 72 / 144 both give 5 points. Ten dots per centimetre
// are 25.4 per inch. A lone horizontal value serves both directions, so 144 gives 10 x 5. A
// resolution of zero or one without a unit is ignored, which leaves one point per pixel.
INSTANTIATE_TEST_SUITE_P(
    Resolutions, TiffResolutionTest,
    testing::Values(ResolutionCase{"no tags", {}, {}, {}, {20, 10}},
                    ResolutionCase{"72 dpi", 72.0f, 72.0f, RESUNIT_INCH, {20, 10}},
                    ResolutionCase{"288 by 144 dpi", 288.0f, 144.0f, RESUNIT_INCH, {5, 5}},
                    ResolutionCase{"inch when the unit is missing", 288.0f, 288.0f, {}, {5, 2.5f}},
                    ResolutionCase{
                        "centimetres",
                        10.0f,
                        10.0f,
                        RESUNIT_CENTIMETER,
                        {static_cast<float>(20 * 72 / 25.4), static_cast<float>(10 * 72 / 25.4)}},
                    ResolutionCase{"no unit", 300.0f, 300.0f, RESUNIT_NONE, {20, 10}},
                    ResolutionCase{"only horizontal", 144.0f, {}, RESUNIT_INCH, {10, 5}},
                    ResolutionCase{"zero", 0.0f, 0.0f, RESUNIT_INCH, {20, 10}}));

struct RefusalCase
{
    const char* name;
    QByteArray data;
    ReadLimits limits;
    // Found anywhere in the message, in upper or lower case, so the wording around it may change.
    const char* reason; // a word of the error
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class TiffRefusalTest : public testing::TestWithParam<RefusalCase>
{
};

// The reason is checked as well as the missing image, since a file refused for some other cause
// would otherwise pass.
TEST_P(TiffRefusalTest, ComesBackAsAnError)
{
    const RefusalCase& c = GetParam();
    const ReadResult result = readTiffData(c.data, c.limits);
    EXPECT_FALSE(result.image);
    EXPECT_TRUE(result.error.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
        << result.error.toStdString();
}

std::vector<RefusalCase> refusalCases()
{
    const QByteArray small = test::writeTiff(tiff(3, 2, 3, 8, PHOTOMETRIC_RGB, pattern(18)));
    // The directory is written last: cutting the file loses it.
    const QByteArray noDirectory = small.left(small.size() - 20);
    // Eight pixels of three 7-bit samples are 168 bits, exactly 21 bytes. If writing this file
    // failed, the empty data would give the "cannot be read" error and the case would not pass
    // unnoticed.
    TiffFixture sevenBits = tiff(8, 1, 3, 7, PHOTOMETRIC_RGB, pattern(21));
    TiffFixture signedSamples = tiff(2, 1, 1, 16, PHOTOMETRIC_MINISBLACK, pattern(4));
    // Sixteen-bit grey is read otherwise, so only the sample format can cause the refusal.
    signedSamples.sampleFormat = SAMPLEFORMAT_INT;
    // The header needs its explicit length of 8, or the array would end at the first zero byte; it
    // points to a directory at offset 8, just past its end. The small image has 6 pixels and 18
    // bytes: a limit of 5 pixels stops it, and with 1000 pixels allowed the limit of 10 bytes
    // does.
    return {
        {"empty", QByteArray(), {}, "cannot be read as a TIFF"},
        {"header only", QByteArray("II*\0\x08\0\0\0", 8), {}, "cannot be read as a TIFF"},
        {"not a TIFF", QByteArray("This is not an image."), {}, "cannot be read as a TIFF"},
        {"directory cut off", noDirectory, {}, "TIFF"},
        {"too many pixels", small, ReadLimits{5, 0}, "limit"},
        {"too many bytes", small, ReadLimits{1000, 10}, "memory"},
        {"seven-bit samples", test::writeTiff(sevenBits), {}, "not supported"},
        {"signed samples", test::writeTiff(signedSamples), {}, "not supported"},
    };
}

// The files are written when GoogleTest registers the cases, before the first test runs.
INSTANTIATE_TEST_SUITE_P(Refusals, TiffRefusalTest, testing::ValuesIn(refusalCases()));

// --- compressed data that decode to more than their strip or tile -------------------------

// A file of 4 x 3 pixels in strips of two rows, deflate-compressed with stored blocks, whose last
// strip holds two rows though it needs one, as some writers leave it.
QByteArray lastStripWithRowsToSpare(std::uint16_t samples, std::uint16_t photometric)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spare.tif"));
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return {};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 3);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    // Two full rows: 24 bytes for three samples, 8 for one.
    const int stripBytes = 2 * 4 * samples;
    const Bytes rows = pattern(2 * static_cast<std::size_t>(stripBytes)); // four rows
    // Three rows need two strips, and the second has only one row to give. Both get two rows here,
    // so the last one decodes to twice the bytes that the image needs.
    for (std::uint32_t strip = 0; strip < 2; ++strip) {
        const QByteArray raw(reinterpret_cast<const char*>(rows.data()) + strip * stripBytes,
                             stripBytes);
        // A deflate strip holds a bare zlib stream, while qCompress puts four bytes of length
        // before it. Level 0 stores the data without compressing them.
        const QByteArray zlib = qCompress(raw, 0).mid(4); // without Qt's length prefix
        // The raw call stores the bytes as they are. The encoding call would run them through the
        // codec again.
        TIFFWriteRawStrip(tif, strip, const_cast<char*>(zlib.constData()), zlib.size());
    }
    TIFFClose(tif);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// libtiff's own reading of the pixels, through zlib.
std::vector<std::uint32_t> referenceRgba(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reference.tif"));
    if (!test::writeFile(path, bytes))
        return {};
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return {};
    // libtiff may also be built with libdeflate; this selects zlib for the reference whichever is
    // present. The setting belongs to the codec, so it has to follow the opening of the file,
    // which reads the compression tag.
    TIFFSetField(tif, TIFFTAG_DEFLATE_SUBCODEC, DEFLATE_SUBCODEC_ZLIB);
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<std::uint32_t> raster(std::size_t{w} * h);
    // The top-left orientation puts the top row first, as in the bitmap; the plain RGBA call
    // starts at the bottom. A failed reading returns an empty raster, which the test checks for.
    if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 1) != 1)
        raster.clear();
    TIFFClose(tif);
    return raster;
}

struct LongDataCase
{
    const char* name;
    // A function and not the bytes, so the file is built when its test runs.
    std::function<QByteArray()> bytes;
};

void PrintTo(const LongDataCase& c, std::ostream* os)
{
    *os << c.name;
}

class TiffLongDataTest : public testing::TestWithParam<LongDataCase>
{
};

// The decoder stops at the end of the strip or tile with every byte of it filled from the data,
// never leaving bytes of the memory as it found them.
TEST_P(TiffLongDataTest, FillsTheWholeStripFromTheData)
{
    const QByteArray bytes = GetParam().bytes();
    const std::vector<std::uint32_t> reference = referenceRgba(bytes);
    ASSERT_FALSE(reference.empty());
    const ReadResult result = readTiffData(bytes);
    ASSERT_TRUE(result.image) << result.error.toStdString();
    const Bitmap& b = result.image->bitmap();
    // Has to hold before the loops, which index the reference by the bitmap's width and height.
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(b.pixelsWide()) * b.pixelsHigh());
    ASSERT_FALSE(b.isPlanar());
    for (int y = 0; y < b.pixelsHigh(); ++y)
        for (int x = 0; x < b.pixelsWide(); ++x) {
            // Steps by bytesPerRow, so padding at the end of a row would do no harm, and by
            // samplesPerPixel within it.
            const std::uint8_t* p =
                b.bitmapData() + y * b.bytesPerRow() + std::int64_t{x} * b.samplesPerPixel();
            // One packed 32-bit pixel, taken apart by libtiff's macros. For a grey file its red,
            // green and blue are equal, matching the three samples that the reader makes of one.
            // Alpha is not compared.
            const std::uint32_t r = reference[static_cast<std::size_t>(y) * b.pixelsWide() + x];
            ASSERT_EQ(p[0], TIFFGetR(r)) << x << "," << y;
            ASSERT_EQ(p[1], TIFFGetG(r)) << x << "," << y;
            ASSERT_EQ(p[2], TIFFGetB(r)) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Deflate, TiffLongDataTest,
    testing::Values(LongDataCase{"rgb8, decoded in place",
                                 [] { return lastStripWithRowsToSpare(3, PHOTOMETRIC_RGB); }},
                    LongDataCase{"grey8, decoded through a band buffer", [] {
                                     // With one sample a pixel the last strip decodes to 8 bytes,
                                     // of which the image needs 4.
                                     return lastStripWithRowsToSpare(1, PHOTOMETRIC_MINISBLACK);
                                 }}));

TEST(TiffReaderTest, FileAndMemoryFormsAgree)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.tif"));
    const QByteArray bytes = test::writeTiff(tiff(3, 2, 3, 8, PHOTOMETRIC_RGB, pattern(18)));
    ASSERT_TRUE(test::writeFile(path, bytes));
    const ReadResult fromFile = readTiffFile(path);
    const ReadResult fromMemory = readTiffData(bytes);
    // Both images must exist before the next line dereferences them.
    ASSERT_TRUE(fromFile.image && fromMemory.image);
    EXPECT_TRUE(fromFile.image->bitmap() == fromMemory.image->bitmap());
    // The directory exists but the file does not; the reader must report this as an error text
    // without an image.
    const ReadResult missing = readTiffFile(dir.filePath(QStringLiteral("missing.tif")));
    EXPECT_FALSE(missing.image);
    EXPECT_FALSE(missing.error.isEmpty());
}

} // namespace
} // namespace nimbra
