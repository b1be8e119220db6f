/*
 * Checks the facts reported about an image file: its type name, name and folder, extension, size
 * in kilobytes and the type code read from its content. The first tests work on strings alone,
 * some with a shared list of openable types. The FileFactsTest group writes files into a temporary
 * folder, since size and content code need a real file. The last test joins the parts, going from
 * a path through its extension or content to a type name.
 */
#include "image/image_info.h"
#include "image/tiff_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace nimbra {
namespace {

// Extensions stand bare and type codes in single quotes, as loadSupportedFileTypes returns them.
// 'PICT' and a bare JPEG are absent and Jpg is present, because tests below need types that are
// not openable and an openable one without a type name.
const QStringList openable = {QStringLiteral("tif"),    QStringLiteral("jpg"),
                              QStringLiteral("png"),    QStringLiteral("Jpg"),
                              QStringLiteral("'TIFF'"), QStringLiteral("'JPEG'")};

TEST(ImageInfoTest, SupportedTypesAreExtensionsThenQuotedCodes)
{
    const QList<DocumentType> types = {
        DocumentType{QStringLiteral("TIFF"),
                     {QStringLiteral("tif"), QStringLiteral("tiff")},
                     {QStringLiteral("TIFF")},
                     {}},
        DocumentType{QStringLiteral("JPEG"), {QStringLiteral("jpg")}, {QStringLiteral("JPEG")}, {}},
        DocumentType{QStringLiteral("Codes only"), {}, {QStringLiteral("PICT")}, {}},
    };
    // The extensions of all types come first and then all codes, so a type's code does not
    // directly follow its own extensions.
    EXPECT_EQ(loadSupportedFileTypes(types),
              (QStringList{QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("jpg"),
                           QStringLiteral("'TIFF'"), QStringLiteral("'JPEG'"),
                           QStringLiteral("'PICT'")}));
    // With nothing to list the result is nullopt and not an empty list, also when a type exists
    // but has neither extensions nor codes.
    EXPECT_EQ(loadSupportedFileTypes({}), std::nullopt);
    EXPECT_EQ(loadSupportedFileTypes({DocumentType{QStringLiteral("empty"), {}, {}, {}}}),
              std::nullopt);
}

TEST(ImageInfoTest, ValidTypeIsAnExactMatch)
{
    const std::optional<QStringList> onlyTif = QStringList{QStringLiteral("tif")};
    EXPECT_TRUE(fileIsValidImageType(QStringLiteral("tif"), onlyTif));
    EXPECT_FALSE(fileIsValidImageType(QStringLiteral("TIF"), onlyTif));
    EXPECT_FALSE(fileIsValidImageType(QStringLiteral("ti"), onlyTif));
    EXPECT_FALSE(fileIsValidImageType(QStringLiteral("tif"), std::nullopt));
}

TEST(ImageInfoTest, TypeNamesOfExtensions)
{
    const std::vector<std::pair<const char*, const char*>> table = {
        {"jpg", "JPEG Image"},  {"jpeg", "JPEG Image"}, {"JPG", "JPEG Image"},
        {"JPEG", "JPEG Image"}, {"tif", "TIFF Image"},  {"tiff", "TIFF Image"},
        {"TIF", "TIFF Image"},  {"TIFF", "TIFF Image"}, {"pct", "PICT Image"},
        {"pict", "PICT Image"}, {"PCT", "PICT Image"},  {"PICT", "PICT Image"},
        {"bmp", "BMP Image"},   {"BMP", "BMP Image"},   {"Jpg", "Unknown"},
        {"Tif", "Unknown"},     {"png", "Unknown"},     {"", "Unknown"},
    };
    for (const auto& [extension, name] : table)
        EXPECT_EQ(getImageType(QLatin1String(extension)), QLatin1String(name)) << extension;
}

TEST(ImageInfoTest, TypeNamesOfCodes)
{
    // A code missing from the openable list, such as 'PICT' here, gives Unknown, and so does
    // 'JPEG' when there is no list.
    EXPECT_EQ(getHFSFileType(QStringLiteral("'JPEG'"), openable), QStringLiteral("JPEG Image"));
    EXPECT_EQ(getHFSFileType(QStringLiteral("'TIFF'"), openable), QStringLiteral("TIFF Image"));
    EXPECT_EQ(getHFSFileType(QStringLiteral("'PICT'"), openable), QStringLiteral("Unknown"));
    EXPECT_EQ(getHFSFileType(QStringLiteral(""), openable), QStringLiteral("Unknown"));
    EXPECT_EQ(getHFSFileType(QStringLiteral("'JPEG'"), std::nullopt), QStringLiteral("Unknown"));
}

TEST(ImageInfoTest, NameAndFolderOfAPath)
{
    struct Row
    {
        QString path;
        QString name;
        QString folder;
    };
    // A closing slash is dropped before the split, so /tmp/scans/ gives scans in /tmp, while the
    // root is both its own name and its own folder.
    const std::vector<Row> rows = {
        {QStringLiteral("/Users/x/Pictures/photo.jpg"), QStringLiteral("photo.jpg"),
         QStringLiteral("/Users/x/Pictures")},
        {QStringLiteral("/photo.jpg"), QStringLiteral("photo.jpg"), QStringLiteral("/")},
        {QStringLiteral("photo.jpg"), QStringLiteral("photo.jpg"), QStringLiteral("")},
        {QStringLiteral("/tmp/scans/"), QStringLiteral("scans"), QStringLiteral("/tmp")},
        {QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const Row& row : rows) {
        const ImageNamePath np = imageInfoNamePath(row.path);
        EXPECT_EQ(np.imageFileName, row.name) << row.path.toStdString();
        EXPECT_EQ(np.imageFolderPath, row.folder) << row.path.toStdString();
    }
    const ImageNamePath none = imageInfoNamePath(QString());
    // isNull is asked because a null QString compares equal to an empty one, so EXPECT_EQ could
    // not tell them apart.
    EXPECT_TRUE(none.imageFileName.isNull());
    EXPECT_TRUE(none.imageFolderPath.isNull());
}

TEST(ImageInfoTest, ExtensionIsAfterTheLastDotOfTheName)
{
    // Dots in folder names do not count, as /dir.d/file shows, and a name that ends in a dot has
    // an empty extension.
    const std::vector<std::pair<const char*, const char*>> table = {
        {"/a/photo.Jpg", "Jpg"}, {"/a/scan.tar.tif", "tif"}, {"/a/noextension", ""},
        {"/dir.d/file", ""},     {"/a/ends.", ""},
    };
    for (const auto& [path, extension] : table)
        EXPECT_EQ(pathExtension(QLatin1String(path)), QLatin1String(extension)) << path;
}

class FileFactsTest : public testing::Test
{
protected:
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(QLatin1String(name));
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns without a value and
        // so compiles only in a void function.
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
    // GoogleTest builds a new fixture for each test, so tests share no files, and the folder is
    // deleted with the fixture.
    QTemporaryDir dir_;
};

TEST_F(FileFactsTest, SizeInKilobytesIsTruncated)
{
    // Whole units of 1024 bytes are counted and the rest is dropped: 2047 bytes give 1, and
    // 1048577 bytes, one more than 1024 x 1024, give 1024.
    const std::vector<std::pair<int, std::int64_t>> table = {{0, 0},    {1023, 0}, {1024, 1},
                                                             {2047, 1}, {2048, 2}, {1048577, 1024}};
    for (const auto& [bytes, kb] : table)
        EXPECT_EQ(imageFileSizeKB(file("sized", QByteArray(bytes, 'x'))), kb) << bytes;
    EXPECT_EQ(imageFileSizeKB(dir_.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(imageFileSizeKB(QString()), 0);
}

TEST_F(FileFactsTest, SizeFollowsSymbolicLinks)
{
    // A link's own size is the length of the path it holds, which gives 0 for a path under 1024
    // bytes; the expected 2 comes from the 2048 bytes of the target.
    const QString target = file("target.tif", QByteArray(2048, 'x'));
    const QString link = dir_.filePath(QStringLiteral("link.tif"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(imageFileSizeKB(link), 2);
}

TEST_F(FileFactsTest, SizeOfFilesBeyondTwoGigabytes)
{
    QFile sparse(dir_.filePath(QStringLiteral("big.tif")));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // 3 << 30 is 3221225472 bytes, above the signed 32-bit maximum of 2147483647, and 3 << 20 is
    // the same size in kilobytes. Resizing leaves a hole instead of writing data where the file
    // system allows it.
    if (!sparse.resize(std::int64_t{3} << 30))
        GTEST_SKIP() << "no sparse file of 3 GiB here";
    sparse.close();
    EXPECT_EQ(imageFileSizeKB(sparse.fileName()), std::int64_t{3} << 20);
}

TEST_F(FileFactsTest, TypeCodeFromContent)
{
    // The same four bytes mark a picture at offset 10 or, after a leading block of 512 bytes, at
    // 522. Lengths are passed explicitly because a C string would end at the first zero byte.
    QByteArray pictAfterHeader(540, '\0');
    pictAfterHeader.replace(522, 4, QByteArray("\x00\x11\x02\xff", 4));
    QByteArray pict(40, '\0');
    pict.replace(10, 4, QByteArray("\x00\x11\x02\xff", 4));
    const std::vector<std::pair<QByteArray, const char*>> table = {
        {QByteArray("II*\0\x08\0\0\0", 8), "'TIFF'"},
        {QByteArray("MM\0*\0\0\0\x08", 8), "'TIFF'"},
        {QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10), "'JPEG'"},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12), "'PNGf'"},
        {QByteArray("BM") + QByteArray(60, '\0'), "'BMPf'"},
        {QByteArray("GIF89a") + QByteArray(10, '\0'), "'GIFf'"},
        {pict, "'PICT'"},
        {pictAfterHeader, "'PICT'"},
        {QByteArray("plain text"), ""},
        {QByteArray(), ""},
    };
    for (const auto& [bytes, code] : table)
        EXPECT_EQ(fileTypeCodeForPath(file("content", bytes)), QLatin1String(code)) << code;
    EXPECT_EQ(fileTypeCodeForPath(dir_.filePath(QStringLiteral("missing"))), QString());
}

TEST_F(FileFactsTest, TypeNameOfAPath)
{
    const QByteArray tiff("II*\0\x08\0\0\0", 8);
    const QByteArray jpeg("\xff\xd8\xff\xe0", 4);
    EXPECT_EQ(imageFileTypeForPath(file("photo.jpg", jpeg), openable),
              QStringLiteral("JPEG Image"));
    // Mixed case is in no row of the type table, openable or not.
    EXPECT_EQ(imageFileTypeForPath(file("photo.Jpg", jpeg), openable), QStringLiteral("Unknown"));
    // An extension is not overruled by the content: the data are JPEG and 'JPEG' is openable, yet
    // the bare JPEG is not in the list, so the result is Unknown.
    EXPECT_EQ(imageFileTypeForPath(file("photo.JPEG", jpeg), openable), QStringLiteral("Unknown"));
    // Without an extension the content code decides, and it must be in the list too: 'TIFF' is in
    // openable but not in the shorter list of the next check.
    EXPECT_EQ(imageFileTypeForPath(file("scan", tiff), openable), QStringLiteral("TIFF Image"));
    EXPECT_EQ(imageFileTypeForPath(file("scan", tiff), QStringList{QStringLiteral("tif")}),
              QStringLiteral("Unknown"));
    EXPECT_EQ(imageFileTypeForPath(file("notes", "text"), openable), QStringLiteral("Unknown"));
    EXPECT_TRUE(imageFileTypeForPath(QString(), openable).isNull());
}

} // namespace
} // namespace nimbra
