#include "image/image_loader.h"
#include "image/normalisation.h"
#include "image/tiff_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace nimbra {
namespace {

QString dataPath(const char* name)
{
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
                    BadFileCase{"missing.tif", "does not exist"}, BadFileCase{"", "folder"}));

TEST(ImageLoaderTest, RefusesNoPathAndPipes)
{
    EXPECT_TRUE(readImageFile(QString()).error.contains(QLatin1String("No file")));
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.tif"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const ReadResult result = readImageFile(fifo);
    EXPECT_TRUE(result.error.contains(QLatin1String("regular file"))) << result.error.toStdString();
}

// Pixel (x, y) of the fixtures is (2x, 2y, x + y), all modulo 256.
void expectPattern(const Bitmap& b)
{
    ASSERT_FALSE(b.isPlanar());
    ASSERT_EQ(b.samplesPerPixel(), 3);
    for (int y = 0; y < b.pixelsHigh(); ++y) {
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
    EXPECT_FLOAT_EQ(read.image->size().width, 30 * 72 / 300.0f);
    const NormalisedImage normalised = normaliseImage(*read.image);
    ASSERT_TRUE(normalised.image) << normalised.error.toStdString();
    EXPECT_FLOAT_EQ(normalised.horizontalDPI, 300.0f);
    EXPECT_FLOAT_EQ(normalised.verticalDPI, 300.0f);
    EXPECT_EQ(normalised.image->size(), (Size{30.0f, 20.0f}));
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
        QImage image(6000, 6000, QImage::Format_RGB888); // 144 MB once decoded as RGB32
        image.fill(QColor(40, 160, 90));
        ASSERT_TRUE(QImageWriter(path, "jpeg").write(image));
    }
    const int limitBefore = QImageReader::allocationLimit();
    const ReadResult result = readImageFile(path);
    ASSERT_TRUE(result.image) << result.error.toStdString();
    EXPECT_EQ(QImageReader::allocationLimit(), limitBefore);
    const Bitmap& b = result.image->bitmap();
    EXPECT_EQ(b.pixelsWide(), 6000);
    EXPECT_EQ(b.pixelsHigh(), 6000);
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
