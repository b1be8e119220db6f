/*
 * Checks how a QImage becomes a meshed 8-bit Bitmap and how encoded image bytes become a sized
 * image or an error text. Three tables of cases drive parameterized suites: pixel formats go
 * through bitmapFromQImage, while resolutions and run-length BMPs go through readQtImageData. The
 * format and resolution cases hold functions, so their images are built when a test runs, not when
 * the table is registered. Helpers build the input either with Qt's own writers or byte by byte,
 * where a header field or a run must have an exact value. Single tests at the end cover refused
 * input and limits.
 */
#include "image/qt_image_reader.h"
#include "image/tiff_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace nimbra {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the whole buffer, so a size check against the expected pixels also shows that rows carry
// no padding.
Bytes bytesOf(const Bitmap& b)
{
    return Bytes(b.bitmapData(), b.bitmapData() + b.byteCount());
}

struct ConversionCase
{
    const char* name;
    std::function<QImage()> make;
    int samplesPerPixel;
    bool hasAlpha;
    Bytes pixels;
    // Largest difference allowed on each byte, alpha included; 0 asks for an exact match.
    int tolerance = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, a failing case would be printed as raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.name;
}

QImage twoPixels(QImage::Format format, QRgb a, QRgb b)
{
    QImage image(2, 1, format);
    image.setPixel(0, 0, a);
    image.setPixel(1, 0, b);
    return image;
}

// Goes through QColor because setPixel takes an 8-bit QRgb, which could not carry samples such as
// 1000 or 4000 exactly.
QImage rgba64(QImage::Format format, QRgba64 a, QRgba64 b)
{
    QImage image(2, 1, format);
    image.setPixelColor(0, 0, QColor(a));
    image.setPixelColor(1, 0, QColor(b));
    return image;
}

std::vector<ConversionCase> conversionCases()
{
    return {
        {"grey8",
         [] {
             QImage image(2, 1, QImage::Format_Grayscale8);
             image.scanLine(0)[0] = 10;
             image.scanLine(0)[1] = 200;
             return image;
         },
         3,
         false,
         {10, 10, 10, 200, 200, 200}},
        {"grey16 scaled by its largest sample",
         [] {
             QImage image(2, 1, QImage::Format_Grayscale16);
             auto* row = reinterpret_cast<std::uint16_t*>(image.scanLine(0));
             // The largest sample, 4000, maps to 255, so 1000 gives 1000 * 255 / 4000 = 63.75,
             // rounded to 64.
             row[0] = 1000;
             row[1] = 4000;
             return image;
         },
         3,
         false,
         {64, 64, 64, 255, 255, 255}},
        {"rgb32",
         [] { return twoPixels(QImage::Format_RGB32, qRgb(1, 2, 3), qRgb(4, 5, 6)); },
         3,
         false,
         {1, 2, 3, 4, 5, 6}},
        {"argb32",
         [] { return twoPixels(QImage::Format_ARGB32, qRgba(1, 2, 3, 4), qRgba(5, 6, 7, 255)); },
         4,
         true,
         {1, 2, 3, 4, 5, 6, 7, 255}},
        {"argb32 premultiplied",
         [] {
             // Premultiplying loses precision, hence the tolerance of 2: red 200 at alpha 128 is
             // stored as 200 * 128 / 255, about 100, and comes back as 100 * 255 / 128, about 199.
             return twoPixels(QImage::Format_ARGB32, qRgba(200, 100, 50, 128),
                              qRgba(10, 20, 30, 255))
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
         },
         4,
         true,
         {200, 100, 50, 128, 10, 20, 30, 255},
         2},
        {"indexed",
         [] {
             QImage image(3, 1, QImage::Format_Indexed8);
             image.setColorTable({qRgb(9, 8, 7), qRgb(1, 2, 3)});
             // Indices are written straight into the row because setPixel rejects one outside the
             // table. Index 5 has no entry among the two and must come out as opaque black,
             // without adding an alpha channel.
             image.scanLine(0)[0] = 1;
             image.scanLine(0)[1] = 0;
             image.scanLine(0)[2] = 5; // past the table
             return image;
         },
         3,
         false,
         {1, 2, 3, 9, 8, 7, 0, 0, 0}},
        {"indexed with alpha",
         [] {
             QImage image(2, 1, QImage::Format_Indexed8);
             // One entry that is not opaque is enough to give the bitmap four samples. The colour
             // under alpha 0 must survive as 9, 8, 7.
             image.setColorTable({qRgba(9, 8, 7, 0), qRgb(1, 2, 3)});
             image.scanLine(0)[0] = 0;
             image.scanLine(0)[1] = 1;
             return image;
         },
         4,
         true,
         {9, 8, 7, 0, 1, 2, 3, 255}},
        {"mono",
         [] {
             QImage image(2, 1, QImage::Format_Mono);
             image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
             // On a mono image setPixel takes a table index, not a colour, so 1 means white here.
             image.setPixel(0, 0, 1);
             image.setPixel(1, 0, 0);
             return image;
         },
         3,
         false,
         {255, 255, 255, 0, 0, 0}},
        {"rgb888 with padded rows",
         [] {
             // QImage aligns rows to 4 bytes, so 9 bytes of pixels take up 12. The 18 expected
             // bytes leave that padding out; reading the rows as one block would shift the second
             // row.
             QImage image(3, 2, QImage::Format_RGB888);
             for (int y = 0; y < 2; ++y)
                 for (int x = 0; x < 3; ++x)
                     image.setPixel(x, y, qRgb(x, y, x + y + 10));
             return image;
         },
         3,
         false,
         {0, 0, 10, 1, 0, 11, 2, 0, 12, 0, 1, 11, 1, 1, 12, 2, 1, 13}},
        {"rgbx8888",
         [] { return twoPixels(QImage::Format_RGBX8888, qRgb(1, 2, 3), qRgb(4, 5, 6)); },
         3,
         false,
         {1, 2, 3, 4, 5, 6}},
        {"rgba8888",
         [] { return twoPixels(QImage::Format_RGBA8888, qRgba(1, 2, 3, 4), qRgba(5, 6, 7, 8)); },
         4,
         true,
         {1, 2, 3, 4, 5, 6, 7, 8},
         1},
        {"rgbx64 scaled by its largest colour sample",
         [] {
             // The factor comes from 4000, the largest colour sample of both pixels: 2000 gives
             // 127.5, rounded to 128, and 3000 gives 191. If the fourth sample, 65535, counted,
             // 4000 would shrink to about 16.
             return rgba64(QImage::Format_RGBX64, QRgba64::fromRgba64(1000, 2000, 4000, 65535),
                           QRgba64::fromRgba64(0, 4000, 3000, 65535));
         },
         3,
         false,
         {64, 128, 255, 0, 255, 191}},
        {"rgba64 alpha not in the factor",
         [] {
             return rgba64(QImage::Format_RGBA64, QRgba64::fromRgba64(1000, 2000, 4000, 65535),
                           QRgba64::fromRgba64(0, 0, 0, 0));
         },
         4,
         true,
         {64, 128, 255, 255, 0, 0, 0, 0}},
        {"rgb16",
         [] { return twoPixels(QImage::Format_RGB16, qRgb(255, 0, 0), qRgb(0, 0, 255)); },
         3,
         false,
         {255, 0, 0, 0, 0, 255}},
        {"bgr888",
         [] { return twoPixels(QImage::Format_BGR888, qRgb(1, 2, 3), qRgb(4, 5, 6)); },
         3,
         false,
         {1, 2, 3, 4, 5, 6}},
    };
}

class BitmapFromQImageTest : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(BitmapFromQImageTest, GivesMeshedEightBitSamples)
{
    const ConversionCase& c = GetParam();
    const QImage image = c.make();
    const std::optional<Bitmap> bitmap = bitmapFromQImage(image);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelsWide(), image.width());
    EXPECT_EQ(bitmap->pixelsHigh(), image.height());
    EXPECT_EQ(bitmap->samplesPerPixel(), c.samplesPerPixel);
    EXPECT_EQ(bitmap->hasAlpha(), c.hasAlpha);
    EXPECT_FALSE(bitmap->isPlanar());
    const Bytes got = bytesOf(*bitmap);
    // Must stop the test on a mismatch, since the loop indexes both arrays by the size of one.
    ASSERT_EQ(got.size(), c.pixels.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], c.pixels[i], c.tolerance) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapFromQImageTest, testing::ValuesIn(conversionCases()));

TEST(BitmapFromQImageTest, NullImageGivesNothing)
{
    EXPECT_FALSE(bitmapFromQImage(QImage()));
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// A 24-bit BMP of 4 x 2 grey pixels with the given pixels per metre.
QByteArray bmp(std::int32_t pelsPerMetre)
{
    // 54 bytes of headers, then two rows of 4 * 3 = 12 bytes, which need no padding. The fill
    // makes the pixels grey but also covers the headers, so fields that are zero have to be
    // written too.
    QByteArray b(54 + 2 * 12, '\x80');
    const auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, 4);
    put32(22, 2);
    // Two 16-bit fields in one little-endian write: the low half is 1 plane, the high half 24
    // bits.
    put32(26, 1 | 24 << 16); // planes, bits per pixel
    put32(30, 0);
    put32(34, 24);
    put32(38, static_cast<std::uint32_t>(pelsPerMetre));
    put32(42, static_cast<std::uint32_t>(pelsPerMetre));
    put32(46, 0);
    put32(50, 0);
    return b;
}

// The 30 x 20 = 600 pixels matter to the limit test, which sets its bounds around that count.
QImage withDotsPerMetre(int dpm)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

struct ResolutionCase
{
    const char* name;
    std::function<QByteArray()> bytes;
    double dpi; // of both axes
};

void PrintTo(const ResolutionCase& c, std::ostream* os)
{
    *os << c.name;
}

class QtResolutionTest : public testing::TestWithParam<ResolutionCase>
{
};

TEST_P(QtResolutionTest, SizeInPointsCarriesTheResolution)
{
    const ResolutionCase& c = GetParam();
    const ReadResult result = readQtImageData(c.bytes());
    ASSERT_TRUE(result.image) << result.error.toStdString();
    // A point is 1/72 inch: 30 pixels at 300 dpi are 30 * 72 / 300 = 7.2 points wide.
    EXPECT_FLOAT_EQ(result.image->size().width,
                    static_cast<float>(result.image->pixelsWide() * 72.0 / c.dpi));
    EXPECT_FLOAT_EQ(result.image->size().height,
                    static_cast<float>(result.image->pixelsHigh() * 72.0 / c.dpi));
}

QByteArray fixture(const char* name)
{
    // A file that cannot be opened gives empty bytes, so the test then fails on the missing image.
    QFile file(QStringLiteral(NIMBRA_TEST_DATA_DIR "/image/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 11811 per metre is 299.9994 dpi. JPEG rounds that to 300 while PNG keeps the value per metre,
// and the float comparison is fine enough to tell the two apart. A missing or zero resolution
// counts as 72 dpi, one point per pixel.
INSTANTIATE_TEST_SUITE_P(
    Resolutions, QtResolutionTest,
    testing::Values(
        // JFIF stores whole dots per inch: exact.
        ResolutionCase{"jpeg at 300 dpi", [] { return encoded(withDotsPerMetre(11811), "jpeg"); },
                       300.0},
        ResolutionCase{"png at 11811 per metre",
                       [] { return encoded(withDotsPerMetre(11811), "png"); }, 11811 * 0.0254},
        // Qt would report its screen's resolution for these.
        ResolutionCase{"png without pHYs", [] { return fixture("no_resolution.png"); }, 72.0},
        ResolutionCase{"bmp at 3780 per metre", [] { return bmp(3780); }, 3780 * 0.0254},
        ResolutionCase{"bmp with zero per metre", [] { return bmp(0); }, 72.0}));

// An 8-bit run-length BMP of 4 x 2 pixels whose colour 0 is white and colour 1 red.
QByteArray rle8Bmp(const QByteArray& runs)
{
    // Headers plus two colour entries of 4 bytes. The zero fill stands for the fields not written
    // below.
    QByteArray b(54 + 8, '\0');
    const auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size() + runs.size()));
    put32(10, 54 + 8);
    put32(14, 40);
    put32(18, 4);
    put32(22, 2);
    put32(26, 1 | 8 << 16); // planes, bits per pixel
    put32(30, 1);           // run-length, 8 bits
    put32(34, static_cast<std::uint32_t>(runs.size()));
    // Two colours in the table; 0 here would mean the full 256 for an 8-bit BMP.
    put32(46, 2);
    put32(54, 0xffffff);
    // Entries are stored blue, green, red, reserved, so the little-endian bytes 00 00 ff 00 are
    // red.
    put32(58, 0xff0000);
    return b + runs;
}

// Fills freed memory with colour 1 so that pixels a decoder never writes come out red.
void dirtyFreedMemory()
{
    // Each round holds all its blocks before freeing them, so that they are distinct. The 8 pixel
    // bytes of a 4 x 2 indexed image fall within the sizes covered. It relies on the allocator
    // reusing freed blocks, so call it right before decoding.
    for (int round = 0; round < 4; ++round) {
        std::vector<void*> blocks;
        for (std::size_t size = 8; size <= 256; size += 8) {
            void* p = std::malloc(size);
            std::memset(p, 1, size);
            blocks.push_back(p);
        }
        for (void* p : blocks)
            std::free(p);
    }
}

struct RunLengthCase
{
    const char* name;
    QByteArray runs;
    const char* pixels; // W white, R red, top row first; empty when refused
};

void PrintTo(const RunLengthCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunLengthBmpTest : public testing::TestWithParam<RunLengthCase>
{
};

// Run-length data may skip pixels; they are colour 0, never what the memory held.
TEST_P(RunLengthBmpTest, SkippedPixelsAreColourZero)
{
    const RunLengthCase& c = GetParam();
    dirtyFreedMemory();
    const ReadResult result = readQtImageData(rle8Bmp(c.runs));
    // A refused case ends here, because the checks below dereference the image.
    if (!*c.pixels) {
        EXPECT_FALSE(result.image);
        EXPECT_TRUE(result.error.contains(QLatin1String("end before")))
            << result.error.toStdString();
        return;
    }
    ASSERT_TRUE(result.image) << result.error.toStdString();
    const Bitmap& b = result.image->bitmap();
    ASSERT_EQ(b.samplesPerPixel(), 3);
    std::string got;
    for (std::size_t i = 0; i < b.byteCount(); i += 3) {
        const std::uint8_t* p = b.bitmapData() + i;
        // Any other colour becomes a question mark, so it shows up in the compared string.
        got += p[0] == 255 && p[1] == 255 && p[2] == 255 ? 'W'
               : p[0] == 255 && p[1] == 0 && p[2] == 0   ? 'R'
                                                         : '?';
    }
    EXPECT_EQ(got, c.pixels);
}

// A pair is a count and a colour; after a zero byte, 0 ends the line, 1 ends the bitmap, 2 jumps
// right and up by the next two bytes, and 3 or more announces that many literal indices. Rows run
// bottom to top, so the first run lands in the second half of the expected string. In the jump
// case, one red pixel at x = 0 moves the position to 1, the jump leads to x = 3 in the top row,
// and a second red pixel gives WWWR over RWWW. Lengths are explicit because the data contains zero
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunLengthBmpTest,
    testing::Values(
        RunLengthCase{"every pixel drawn", QByteArray("\x04\x01\x00\x00\x04\x01\x00\x01", 8),
                      "RRRRRRRR"},
        RunLengthCase{"end of line early", QByteArray("\x02\x01\x00\x00\x04\x01\x00\x01", 8),
                      "RRRRRRWW"},
        RunLengthCase{"end of the bitmap after the first row", QByteArray("\x04\x01\x00\x01", 4),
                      "WWWWRRRR"},
        RunLengthCase{"a jump over pixels",
                      QByteArray("\x01\x01\x00\x02\x02\x01\x01\x01\x00\x01", 10), "WWWRRWWW"},
        RunLengthCase{"data cut off before the end", QByteArray("\x04\x01\x02\x01", 4), ""},
        RunLengthCase{"absolute run cut off", QByteArray("\x04\x01\x00\x04\x01\x01", 6), ""}));

TEST(QtImageReaderTest, RefusesWhatIsNotAnImage)
{
    EXPECT_FALSE(readQtImageData(QByteArray()).error.isEmpty());
    const ReadResult text = readQtImageData("plain text, no picture");
    EXPECT_FALSE(text.image);
    EXPECT_TRUE(text.error.contains(QLatin1String("not an image"))) << text.error.toStdString();
}

TEST(QtImageReaderTest, RefusesAnImageOverTheLimits)
{
    const QByteArray png = encoded(withDotsPerMetre(2835), "png");
    // The first limit is inclusive: 600 pixels pass at 600 and fail at 599. The second value is a
    // separate memory limit; at 0 the image passes, at 100 it is refused with a different message.
    EXPECT_TRUE(readQtImageData(png, ReadLimits{599, 0}).error.contains(QLatin1String("limit")));
    EXPECT_TRUE(readQtImageData(png, ReadLimits{600, 0}).image);
    EXPECT_TRUE(readQtImageData(png, ReadLimits{600, 100}).error.contains(QLatin1String("memory")));
}

} // namespace
} // namespace nimbra
