/*
 * Feeds the image reader with good, damaged and oversized files and checks what comes back: an
 * image, or no image and an error that says why. Damaged files come from the test data folder,
 * while files that claim enormous sizes are mostly put together byte by byte by the builders here
 * and are read both from disk and from memory. The later tests decode real images, compare pixels,
 * and run some results through normaliseImage to check resolution and layout.
 */
#include "image/image_loader.h"
#include "image/normalisation.h"
#include "image/tiff_fixture.h"
#include "support/pict_writer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace nimbra {
namespace {

QString dataPath(const char* name)
{
    // An empty name gives the folder itself, which the last corpus case relies on. The macro has
    // to be a string literal, as it is joined to the next one at compile time.
    return QStringLiteral(NIMBRA_TEST_DATA_DIR "/image/") + QLatin1String(name);
}

struct BadFileCase
{
    const char* file;
    const char* reason; // a word of the error
};

void PrintTo(const BadFileCase& c, std::ostream* os)
{
    *os << c.file;
}

class BadFileTest : public testing::TestWithParam<BadFileCase>
{
};

TEST_P(BadFileTest, ComesBackAsAnError)
{
    const BadFileCase& c = GetParam();
    const ReadResult result = readImageFile(dataPath(c.file));
    EXPECT_FALSE(result.image);
    // Only a part of the message is matched, ignoring case, but rewording an error in the reader
    // can still fail a case here.
    EXPECT_TRUE(result.error.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
        << result.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, BadFileTest,
    testing::Values(BadFileCase{"empty.tif", "empty"}, BadFileCase{"text.tif", "not an image"},
                    BadFileCase{"truncated_directory.tif", "TIFF"},
                    BadFileCase{"truncated_strip.tif", "damaged"},
                    BadFileCase{"huge_dimensions.tif", "100000 x 100000"},
                    BadFileCase{"corrupt_strip.tif", "damaged"},
                    BadFileCase{"zero_width.tif", "TIFF"}, BadFileCase{"truncated.jpg", "JPEG"},
                    BadFileCase{"bad_crc.png", "decoded"}, BadFileCase{"truncated.png", "decoded"},
                    BadFileCase{"truncated.bmp", "end before"},
                    BadFileCase{"truncated.gif", "end before"},
                    BadFileCase{"rle8_pixels_past_end.bmp", "end before"},
                    BadFileCase{"deflate_damaged_past_tile_end.tif", "damaged"},
                    BadFileCase{"missing.tif", "does not exist"}, BadFileCase{"", "folder"}));

// --- files that claim a size far beyond any limit -------------------------------------------

void putBig(QByteArray& b, std::uint32_t v, int bytes)
{
    // Most significant byte first: 100000 in four bytes becomes 00 01 86 a0. The count must not
    // exceed 4, because shifting a 32-bit value by 32 or more is undefined.
    for (int i = bytes - 1; i >= 0; --i)
        b += static_cast<char>(v >> (8 * i) & 0xff);
}

void putLittle(QByteArray& b, std::uint32_t v, int bytes)
{
    // Least significant byte first, so 100000 becomes a0 86 01 00; with two bytes the upper half
    // is dropped.
    for (int i = 0; i < bytes; ++i)
        b += static_cast<char>(v >> (8 * i) & 0xff);
}

std::uint32_t crc32(const QByteArray& bytes)
{
    // The bitwise CRC-32 that PNG uses: the register starts with all bits set, takes each byte in
    // at its low end and is inverted at the end. With a wrong checksum a decoder could reject the
    // header chunk for that reason and not for its size.
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    // The length counts the data alone, while the checksum covers the type and the data but not
    // the length.
    putBig(chunk, static_cast<std::uint32_t>(data.size()), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    putBig(chunk, crc32(body), 4);
    return chunk;
}

QByteArray pngClaiming(std::uint32_t width, std::uint32_t height)
{
    QByteArray header;
    putBig(header, width, 4);
    putBig(header, height, 4);
    header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    // qCompress puts a four-byte length before the zlib stream, which PNG does not have, so mid(4)
    // cuts it off. The 64 bytes of pixel data are far fewer than the claimed size needs.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) + pngChunk("IEND", {});
}

// A complete marker sequence with a frame header of the given size (16 bits each in JPEG).
QByteArray jpegClaiming(std::uint16_t width, std::uint16_t height)
{
    QByteArray b("\xff\xd8", 2);
    // The two bytes after the marker give the segment length, themselves included: 0x43 is 67, for
    // 2 length bytes, 1 table byte and 64 entries.
    b += QByteArray("\xff\xdb\x00\x43\x00", 5) + QByteArray(64, '\x01');
    b += QByteArray("\xff\xc0\x00\x11\x08", 5);
    // JPEG stores the height before the width.
    putBig(b, height, 2);
    putBig(b, width, 2);
    b += QByteArray("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    b += QByteArray("\xff\xda\x00\x0c\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00", 14);
    b += QByteArray("\x12\x34\x56\x78", 4);
    return b + QByteArray("\xff\xd9", 2);
}

// An info header of 40 bytes; compression 0 needs all rows in the file, 1 (RLE8) does not.
QByteArray bmpClaiming(std::int32_t width, std::int32_t height, int compression)
{
    QByteArray b("BM", 2);
    // Pixel data start after the 14-byte file header, the 40-byte info header and, for RLE8, two
    // palette entries of 4 bytes: at 62 with the palette, at 54 without.
    const std::uint32_t offset = 14 + 40 + (compression == 1 ? 8 : 0);
    putLittle(b, offset + 4, 4);
    putLittle(b, 0, 4);
    putLittle(b, offset, 4);
    putLittle(b, 40, 4);
    putLittle(b, static_cast<std::uint32_t>(width), 4);
    // A negative height means that rows run from top to bottom. The cast keeps its two's
    // complement bits, so -100000 is written as 60 79 fe ff.
    putLittle(b, static_cast<std::uint32_t>(height), 4);
    putLittle(b, 1, 2);
    putLittle(b, compression == 1 ? 8 : 24, 2);
    putLittle(b, static_cast<std::uint32_t>(compression), 4);
    putLittle(b, 4, 4);
    putLittle(b, 2835, 4);
    putLittle(b, 2835, 4);
    putLittle(b, compression == 1 ? 2 : 0, 4);
    putLittle(b, 0, 4);
    if (compression == 1)
        b += QByteArray("\0\0\0\0\xff\xff\xff\0", 8);
    return b + QByteArray("\x00\x01\x00\x00", 4); // end of line, end of bitmap
}

// The 12-byte header of the oldest BMP files, with 16-bit sizes.
QByteArray bmpCoreClaiming(std::uint16_t width, std::uint16_t height)
{
    QByteArray b("BM", 2);
    // The file is 36 bytes long: 14 and 12 bytes of headers, 6 for two palette colours of 3 bytes,
    // and one row of 4.
    putLittle(b, 14 + 12 + 6 + 4, 4);
    putLittle(b, 0, 4);
    putLittle(b, 14 + 12 + 6, 4);
    putLittle(b, 12, 4);
    putLittle(b, width, 2);
    putLittle(b, height, 2);
    putLittle(b, 1, 2);
    putLittle(b, 1, 2);
    return b + QByteArray("\0\0\0\xff\xff\xff\0\0\0\0", 10); // palette, one row
}

// The logical screen and the one image both of the given size (16 bits each in GIF), with LZW
// data that end at once.
QByteArray gifClaiming(std::uint16_t width, std::uint16_t height)
{
    QByteArray b("GIF89a", 6);
    putLittle(b, width, 2);
    putLittle(b, height, 2);
    b += QByteArray("\x80\x00\x00", 3);             // a global table of two colours
    b += QByteArray("\x00\x00\x00\xff\xff\xff", 6); // black, white
    b += '\x2c';
    // Left and top of the image, two bytes each, written as one zero.
    putLittle(b, 0, 4);
    putLittle(b, width, 2);
    putLittle(b, height, 2);
    b += QByteArray("\x00\x02\x02\x44\x01\x00\x3b", 7); // clear, end; terminator; trailer
    return b;
}

// 2 x 2 pixels drawn into one picture unit of a 50,000 x 50,000 frame: a grid twice as dense.
QByteArray pictClaiming100000()
{
    test::PixmapDescription s;
    s.width = 2;
    s.height = 2;
    s.colourTable = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}};
    s.pixels = {0, 1, 2, 3};
    // Two pixels across one unit make 2 per unit, and 50000 units x 2 give the 100000 of the
    // expected error. The frame is centred on zero because PICT coordinates are signed 16-bit
    // numbers, which end at 32767.
    s.dstRect = test::pictRect(1, 1);
    return test::PictWriter(test::PictRect{-25000, -25000, 25000, 25000}).pixmap(s).bytes();
}

QByteArray fileBytes(const char* name)
{
    QFile file(dataPath(name));
    // A file that cannot be opened gives no bytes; the reader then reports empty data instead of
    // the expected size, so the case fails and does not pass unnoticed.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct HugeClaimCase
{
    const char* name;
    // A function, so that the bytes are built when the test runs and not when the cases are
    // registered.
    std::function<QByteArray()> bytes;
    const char* reason; // a part of the error
};

void PrintTo(const HugeClaimCase& c, std::ostream* os)
{
    *os << c.name;
}

class HugeClaimTest : public testing::TestWithParam<HugeClaimCase>
{
};

// Each is refused from its header, before anything of its size is allocated or decoded.
TEST_P(HugeClaimTest, IsRefusedFromTheHeader)
{
    const HugeClaimCase& c = GetParam();
    const QByteArray bytes = c.bytes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("claim"));
    ASSERT_TRUE(test::writeFile(path, bytes));
    // The file has no extension and the memory block has no name, so both entry points have to
    // recognise the format from the bytes.
    for (const ReadResult& result : {readImageFile(path), readImageData(bytes)}) {
        EXPECT_FALSE(result.image);
        EXPECT_TRUE(result.error.contains(QLatin1String(c.reason))) << result.error.toStdString();
    }
}

// At three bytes a pixel, 100000 x 100000 would take 30,000,000,000 bytes. An error that quotes
// the size shows that the header was understood; the other cases expect the general decoding
// message.
INSTANTIATE_TEST_SUITE_P(
    Formats, HugeClaimTest,
    testing::Values(
        HugeClaimCase{"tiff", [] { return fileBytes("huge_dimensions.tif"); }, "100000 x 100000"},
        HugeClaimCase{"png", [] { return pngClaiming(100000, 100000); }, "100000 x 100000"},
        // libpng refuses sizes over a million in its header check.
        HugeClaimCase{"png at the largest size", [] { return pngClaiming(0x7fffffff, 0x7fffffff); },
                      "cannot be decoded"},
        // Sizes are 16-bit in JPEG and GIF; libjpeg stops at 65500.
        HugeClaimCase{"jpeg", [] { return jpegClaiming(65500, 65500); }, "65500 x 65500"},
        HugeClaimCase{"gif", [] { return gifClaiming(65535, 65535); }, "65535 x 65535"},
        HugeClaimCase{"bmp run-length", [] { return bmpClaiming(100000, 100000, 1); },
                      "100000 x 100000"},
        HugeClaimCase{"bmp without its rows", [] { return bmpClaiming(100000, 100000, 0); },
                      "100000 x 100000"},
        HugeClaimCase{"bmp top-down", [] { return bmpClaiming(100000, -100000, 0); },
                      "100000 x 100000"},
        // Qt's reader refuses it in its header check.
        HugeClaimCase{"bmp core header", [] { return bmpCoreClaiming(65535, 65535); },
                      "65535 x 65535"},
        HugeClaimCase{"ppm", [] { return QByteArray("P6\n100000 100000\n255\n\x01\x02\x03"); },
                      "cannot be decoded"},
        HugeClaimCase{"pict", pictClaiming100000, "100000 x 100000"}));

TEST(ImageLoaderTest, RefusesNoPathNoDataAndPipes)
{
    EXPECT_TRUE(readImageFile(QString()).error.contains(QLatin1String("No file")));
    EXPECT_TRUE(readImageData(QByteArray()).error.contains(QLatin1String("empty")));
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.tif"));
    // An ordinary open of a pipe for reading waits for a writer, and there is none here, so a
    // loader that merely opened the path would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const ReadResult result = readImageFile(fifo);
    EXPECT_TRUE(result.error.contains(QLatin1String("regular file"))) << result.error.toStdString();
}

// Pixel (x, y) of the fixtures is (2x, 2y, x + y), all modulo 256.
void expectPattern(const Bitmap& b)
{
    // The fatal checks end only this helper and not the calling test, so callers use it as their
    // last step.
    ASSERT_FALSE(b.isPlanar());
    ASSERT_EQ(b.samplesPerPixel(), 3);
    for (int y = 0; y < b.pixelsHigh(); ++y) {
        // Rows are reached through bytesPerRow, since a row may be longer than three bytes a
        // pixel.
        const std::uint8_t* row = b.bitmapData() + y * b.bytesPerRow();
        for (int x = 0; x < b.pixelsWide(); ++x) {
            ASSERT_EQ(row[3 * x], (2 * x) % 256) << x << "," << y;
            ASSERT_EQ(row[3 * x + 1], (2 * y) % 256) << x << "," << y;
            ASSERT_EQ(row[3 * x + 2], (x + y) % 256) << x << "," << y;
        }
    }
}

TEST(ImageLoaderTest, TiffAt96DpiWrittenElsewhereBecomesOnePointAPixel)
{
    const ReadResult read = readImageFile(dataPath("rgb_100x100_96dpi.tif"));
    ASSERT_TRUE(read.image) << read.error.toStdString();
    // A point is 1/72 inch, so 100 pixels at 96 dpi are 100 x 72 / 96 = 75 points. Normalising
    // keeps the pixels, sets the size to 100 points and hands back the former resolution beside
    // the image.
    EXPECT_EQ(read.image->size(), (Size{75.0f, 75.0f}));
    const NormalisedImage normalised = normaliseImage(*read.image);
    ASSERT_TRUE(normalised.image) << normalised.error.toStdString();
    EXPECT_EQ(normalised.horizontalDPI, 96.0f);
    EXPECT_EQ(normalised.verticalDPI, 96.0f);
    EXPECT_EQ(normalised.image->size(), (Size{100.0f, 100.0f}));
    expectPattern(normalised.image->bitmap());
}

TEST(ImageLoaderTest, PlanarTiffAt300DpiWrittenElsewhereIsMeshed)
{
    const ReadResult read = readImageFile(dataPath("planar_30x20_300dpi.tif"));
    ASSERT_TRUE(read.image) << read.error.toStdString();
    EXPECT_TRUE(read.image->bitmap().isPlanar());
    // 30 x 72 / 300 is 7.2, which a float cannot hold exactly, hence the comparison with a
    // tolerance.
    EXPECT_FLOAT_EQ(read.image->size().width, 30 * 72 / 300.0f);
    const NormalisedImage normalised = normaliseImage(*read.image);
    ASSERT_TRUE(normalised.image) << normalised.error.toStdString();
    EXPECT_FLOAT_EQ(normalised.horizontalDPI, 300.0f);
    EXPECT_FLOAT_EQ(normalised.verticalDPI, 300.0f);
    EXPECT_EQ(normalised.image->size(), (Size{30.0f, 20.0f}));
    // The helper insists on interleaved samples, so this also checks that the planes were merged.
    expectPattern(normalised.image->bitmap());
}

TEST(ImageLoaderTest, DecidesByContentNotByName)
{
    QTemporaryDir dir;
    // Only libtiff keeps the planes apart; Qt's reader would mesh them.
    const QString tiffAsPng = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(QFile::copy(dataPath("planar_30x20_300dpi.tif"), tiffAsPng));
    const ReadResult tiff = readImageFile(tiffAsPng);
    ASSERT_TRUE(tiff.image) << tiff.error.toStdString();
    EXPECT_TRUE(tiff.image->bitmap().isPlanar());

    const QString pngAsTif = dir.filePath(QStringLiteral("picture.tif"));
    ASSERT_TRUE(QFile::copy(dataPath("no_resolution.png"), pngAsTif));
    const ReadResult png = readImageFile(pngAsTif);
    ASSERT_TRUE(png.image) << png.error.toStdString();
    EXPECT_EQ(png.image->pixelsWide(), 30);
}

// Qt's readers refuse images of more than 128 MB unless told otherwise.
TEST(ImageLoaderTest, ReadsAJpegOfMoreThan128Megabytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.jpg"));
    {
        // The inner scope frees this bitmap before the file is read back.
        QImage image(6000, 6000, QImage::Format_RGB888); // 144 MB once decoded as RGB32
        image.fill(QColor(40, 160, 90));
        ASSERT_TRUE(QImageWriter(path, "jpeg").write(image));
    }
    // The limit is one static setting for all QImageReader objects in the process, so a changed
    // value left behind would affect other code.
    const int limitBefore = QImageReader::allocationLimit();
    const ReadResult result = readImageFile(path);
    ASSERT_TRUE(result.image) << result.error.toStdString();
    EXPECT_EQ(QImageReader::allocationLimit(), limitBefore);
    const Bitmap& b = result.image->bitmap();
    EXPECT_EQ(b.pixelsWide(), 6000);
    EXPECT_EQ(b.pixelsHigh(), 6000);
    // The last three bytes are the bottom right pixel, so a decode that stopped early would show
    // here. JPEG is lossy, hence the tolerance of 3.
    const std::uint8_t* last = b.bitmapData() + b.byteCount() - 3;
    EXPECT_NEAR(last[0], 40, 3);
    EXPECT_NEAR(last[1], 160, 3);
    EXPECT_NEAR(last[2], 90, 3);
}

TEST(ImageLoaderTest, SampleImageHasOverlappingRedAndGreen)
{
    const ReadResult result =
        readImageFile(QStringLiteral(NIMBRA_TEST_DATA_DIR "/../../resources/samples/cells.tif"));
    ASSERT_TRUE(result.image) << result.error.toStdString();
    const Bitmap& b = result.image->bitmap();
    EXPECT_EQ(b.pixelsWide(), 1024);
    EXPECT_EQ(b.pixelsHigh(), 768);
    ASSERT_EQ(b.samplesPerPixel(), 3);
    ASSERT_FALSE(b.isPlanar());
    std::int64_t redOnly = 0, greenOnly = 0, both = 0;
    for (std::size_t i = 0; i < b.byteCount(); i += 3) {
        const bool red = b.bitmapData()[i] > 100;
        const bool green = b.bitmapData()[i + 1] > 100;
        // A bool adds 0 or 1, so a pixel with red or green above 100 counts in exactly one group.
        // Each group must hold more than 786432 / 100 = 7864 pixels.
        redOnly += red && !green;
        greenOnly += green && !red;
        both += red && green;
    }
    const std::int64_t pixels = std::int64_t{1024} * 768;
    EXPECT_GT(redOnly, pixels / 100);
    EXPECT_GT(greenOnly, pixels / 100);
    EXPECT_GT(both, pixels / 100);
}

} // namespace
} // namespace nimbra
