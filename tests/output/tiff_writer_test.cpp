/*
 * Checks the TIFF writer by encoding bitmaps and reading them back in two ways: with libtiff from
 * a saved file, and with Qt's image reader from bytes in memory. makeFixture fills a bitmap in the
 * wanted layout and works out the interleaved samples the file should hold, and both round trips
 * run over the same table of layouts. The remaining tests cover a bitmap that is refused, the
 * naming of saved files and a place that cannot be written.
 */
#include "image/bitmap.h"
#include "image/image.h"
#include "output/tiff_writer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <tiffio.h>
#include <vector>

namespace {

struct Layout
{
    const char* name;
    int width;
    int height;
    int samplesPerPixel;
    bool hasAlpha;
    bool isPlanar;
    // Samples per pixel in the file, which can be fewer than in the bitmap: four samples without
    // alpha are written as three.
    int samplesWritten;
};

void PrintTo(const Layout& l, std::ostream* os)
{
    *os << l.name;
}

// A bitmap of random samples and the same pixels meshed with the samples a file should hold.
struct Fixture
{
    nimbra::Bitmap bitmap;
    std::vector<std::uint8_t> expected;
};

Fixture makeFixture(const Layout& l)
{
    auto bitmap =
        nimbra::Bitmap::create(l.width, l.height, l.samplesPerPixel, l.hasAlpha, l.isPlanar);
    // The seed comes from the size, 7 * 131 + 5 = 922 for the 7 by 5 image, so a failing case
    // repeats with the same samples.
    std::mt19937 random(static_cast<unsigned>(l.width * 131 + l.height));
    for (std::size_t i = 0; i < bitmap->byteCount(); ++i)
        bitmap->bitmapData()[i] = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> expected;
    // Rows are stepped by bytesPerRow, not by width, so padding at a row's end stays out. A planar
    // sample is found in its own plane at x; a meshed one at x * samplesPerPixel + s. With four
    // samples and three written, pixel 1 of row 0 takes bytes 4, 5 and 6 and skips 7.
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x)
            for (int s = 0; s < l.samplesWritten; ++s)
                expected.push_back(l.isPlanar ? bitmap->plane(s)[y * bitmap->bytesPerRow() + x]
                                              : bitmap->bitmapData()[y * bitmap->bytesPerRow() +
                                                                     x * l.samplesPerPixel + s]);
    return Fixture{std::move(*bitmap), std::move(expected)};
}

// Lets a unique_ptr close the handle when an ASSERT leaves the test early; it is not called for a
// null handle.
struct TiffCloser
{
    void operator()(TIFF* t) const { TIFFClose(t); }
};

// T must be the exact type libtiff uses for the tag, because TIFFGetField takes variable arguments
// and writes through the pointer unchecked. An absent tag records a failure and gives zero.
template <typename T> T tag(TIFF* t, ttag_t which)
{
    T value{};
    EXPECT_TRUE(TIFFGetField(t, which, &value)) << which;
    return value;
}

class TiffRoundTrip : public testing::TestWithParam<Layout>
{
};

TEST_P(TiffRoundTrip, ReadsBackEqualThroughLibtiff)
{
    const Layout& l = GetParam();
    const Fixture f = makeFixture(l);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.tif");
    // The fixture is const, so its bitmap cannot be moved into the Image; a copy goes in instead.
    const nimbra::WriteResult written =
        nimbra::writeTiffFile(nimbra::Image(*f.bitmap.copy()), path);
    ASSERT_TRUE(written.ok()) << written.error.toStdString();

    std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpen(path.toLocal8Bit().constData(), "r"));
    ASSERT_TRUE(tif);
    TIFF* t = tif.get();
    EXPECT_EQ(tag<std::uint32_t>(t, TIFFTAG_IMAGEWIDTH), std::uint32_t(l.width));
    EXPECT_EQ(tag<std::uint32_t>(t, TIFFTAG_IMAGELENGTH), std::uint32_t(l.height));
    EXPECT_EQ(tag<std::uint16_t>(t, TIFFTAG_BITSPERSAMPLE), 8);
    EXPECT_EQ(tag<std::uint16_t>(t, TIFFTAG_SAMPLESPERPIXEL), l.samplesWritten);
    EXPECT_EQ(tag<std::uint16_t>(t, TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_RGB);
    EXPECT_EQ(tag<std::uint16_t>(t, TIFFTAG_PLANARCONFIG), PLANARCONFIG_CONTIG);
    EXPECT_EQ(tag<std::uint16_t>(t, TIFFTAG_COMPRESSION), COMPRESSION_NONE);
    EXPECT_EQ(tag<float>(t, TIFFTAG_XRESOLUTION), 72.0f);
    EXPECT_EQ(tag<float>(t, TIFFTAG_YRESOLUTION), 72.0f);
    EXPECT_EQ(tag<std::uint16_t>(t, TIFFTAG_RESOLUTIONUNIT), RESUNIT_INCH);
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    // The defaulted call gives a count of 0 when the tag is absent. The array belongs to the TIFF
    // handle: it must not be freed, nor used after the handle closes.
    TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (l.samplesWritten == 4) {
        ASSERT_EQ(extraCount, 1);
        // Unassociated alpha means the colour samples are not multiplied by it, so the raw bytes
        // can be compared unchanged below.
        EXPECT_EQ(extra[0], EXTRASAMPLE_UNASSALPHA);
    } else {
        EXPECT_EQ(extraCount, 0);
    }

    // TIFFReadScanline writes a full scanline without knowing the buffer's size, so the size is
    // asserted first. For 7 pixels of three samples a row is 21 bytes, and row 2 starts at byte
    // 42.
    ASSERT_EQ(TIFFScanlineSize64(t), std::int64_t{l.width} * l.samplesWritten);
    std::vector<std::uint8_t> read(f.expected.size());
    for (int y = 0; y < l.height; ++y)
        ASSERT_EQ(TIFFReadScanline(t, read.data() + std::size_t(y) * l.width * l.samplesWritten,
                                   static_cast<std::uint32_t>(y)),
                  1);
    EXPECT_EQ(read, f.expected);
    EXPECT_FALSE(TIFFReadDirectory(t)) << "one image only";
}

TEST_P(TiffRoundTrip, ReadsBackEqualThroughQtsReader)
{
    const Layout& l = GetParam();
    const Fixture f = makeFixture(l);
    const nimbra::TiffEncodeResult encoded = nimbra::encodeTiff(f.bitmap);
    ASSERT_TRUE(encoded.data) << encoded.error.toStdString();

    // QBuffer needs an array it may modify, and does not own it, so this copy must outlive the
    // buffer and the reader.
    QByteArray bytes = *encoded.data;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "tiff");
    QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    // Qt's reader premultiplies unassociated alpha as it reads, so compare premultiplied.
    const bool alpha = l.samplesWritten == 4;
    // Both formats have a fixed byte order, red first, whatever the machine's endianness, so the
    // bytes line up with the expected samples.
    image = image.convertToFormat(alpha ? QImage::Format_RGBA8888_Premultiplied
                                        : QImage::Format_RGB888);
    ASSERT_EQ(image.size(), QSize(l.width, l.height));
    std::vector<std::uint8_t> read;
    // QImage pads its lines to a multiple of four bytes, so only the used part is copied: 21 of 24
    // bytes for 7 RGB pixels.
    for (int y = 0; y < l.height; ++y)
        read.insert(read.end(), image.constScanLine(y),
                    image.constScanLine(y) + std::size_t(l.width) * l.samplesWritten);
    std::vector<std::uint8_t> expected = f.expected;
    // Adding 127 before dividing rounds to the nearest value: 201 with alpha 128 gives 25855 / 255
    // = 101, where plain division would give 100. Alpha itself, the fourth sample, is left as it
    // is.
    if (alpha)
        for (std::size_t i = 0; i < expected.size(); i += 4)
            for (std::size_t s = 0; s < 3; ++s)
                expected[i + s] =
                    static_cast<std::uint8_t>((expected[i + s] * expected[i + 3] + 127) / 255);
    EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TiffRoundTrip,
    testing::Values(Layout{"OnePixelRgb", 1, 1, 3, false, false, 3},
                    Layout{"MeshedRgb", 7, 5, 3, false, false, 3},
                    Layout{"MeshedRgbSeveralStrips", 301, 299, 3, false, false, 3},
                    Layout{"MeshedRgba", 9, 3, 4, true, false, 4},
                    Layout{"MeshedRgbaSeveralStrips", 257, 301, 4, true, false, 4},
                    Layout{"FourSamplesWithoutAlpha", 5, 4, 4, false, false, 3},
                    Layout{"PlanarRgb", 11, 6, 3, false, true, 3},
                    Layout{"PlanarRgbSeveralStrips", 303, 290, 3, false, true, 3},
                    Layout{"PlanarRgba", 6, 11, 4, true, true, 4}),
    [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// A refusal shows as missing data with a message, so data has to be tested before it is used.
TEST(TiffWriter, BitmapsWithoutThreeSamplesAreRefused)
{
    auto grey = nimbra::Bitmap::create(4, 4, 1, false, false);
    const nimbra::TiffEncodeResult encoded = nimbra::encodeTiff(*grey);
    EXPECT_FALSE(encoded.data);
    EXPECT_FALSE(encoded.error.isEmpty());
}

TEST(TiffWriter, SavedNameIsBasePathSuffixAndTifWhateverTheFormatCode)
{
    EXPECT_EQ(nimbra::tiffPathFor("/tmp/a", "_SGram"), "/tmp/a_SGram.tif");
    QTemporaryDir dir;
    const nimbra::Image image(*nimbra::Bitmap::create(2, 2, 3, false, false));
    for (int format : {0, 1, 7}) {
        SCOPED_TRACE(format);
        // Each format code gets its own base name, so a file left by an earlier pass cannot
        // satisfy a later one.
        const QString base = dir.filePath(QString("a%1").arg(format));
        const nimbra::WriteResult r =
            nimbra::saveImageInThisFormat(image, base, "_SGram", format, "title");
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.path, base + "_SGram.tif");
        // format() is empty when no handler can read the file, so this looks past the name to the
        // contents.
        EXPECT_EQ(QImageReader(r.path).format(), "tiff");
    }
}

TEST(TiffWriter, UnwritablePlaceIsReportedWithTheFileName)
{
    QTemporaryDir dir;
    // An ordinary file stands where the path needs a folder. Unlike permission bits, this stops
    // root too.
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const nimbra::Image image(*nimbra::Bitmap::create(2, 2, 3, false, false));
    const nimbra::WriteResult r =
        nimbra::saveImageInThisFormat(image, dir.filePath("plain/a"), "_Image", 1, {});
    EXPECT_FALSE(r.ok());
    // The message must name the full path, with suffix and extension added, not the base path that
    // was passed in.
    EXPECT_TRUE(r.error.contains(dir.filePath("plain/a_Image.tif"))) << r.error.toStdString();
}

} // namespace
