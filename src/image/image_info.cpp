/*
 * Derives the displayable facts about an image file from its path, its content and the list of
 * openable types. The type name comes from the extension when there is one and otherwise from the
 * content signature, and both routes consult the list built by loadSupportedFileTypes().
 * imageInfoTexts() then formats a filled record and imageInfoRows() pairs the texts with labels.
 * The functions share no state, so the caller carries results from one to the next.
 */
#include "image/image_info.h"

#include "app/localization.h"
#include "image/file_signature.h"

#include <QFileInfo>

namespace nimbra {

namespace {

// The path without trailing slashes, the root kept.
QString withoutTrailingSlashes(const QString& path)
{
    // Stopping at one character keeps the root: "/a/b//" becomes "/a/b", and "//" becomes "/".
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    return path.left(end);
}

QString lastPathComponent(const QString& path)
{
    const QString p = withoutTrailingSlashes(path);
    if (p == QLatin1String("/"))
        return p;
    // Without a slash lastIndexOf() gives -1, so mid(0) returns the whole name.
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString deletingLastPathComponent(const QString& path)
{
    const QString p = withoutTrailingSlashes(path);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    // "a.tif" has no folder, "/a.tif" lies in the root "/", and "/data/a.tif" gives "/data".
    if (slash < 0)
        return QString(QLatin1String(""));
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

} // namespace

std::optional<QStringList> loadSupportedFileTypes(const QList<DocumentType>& documentTypes)
{
    // Codes are gathered apart from the extensions so that they follow the extensions of all
    // types, not just those of their own type.
    QStringList types;
    QStringList codes;
    for (const DocumentType& type : documentTypes) {
        types << type.extensions;
        codes << type.osTypes;
    }
    for (const QString& code : codes)
        types << QStringLiteral("'%1'").arg(code);
    if (types.isEmpty())
        return std::nullopt;
    return types;
}

bool fileIsValidImageType(const QString& extension,
                          const std::optional<QStringList>& supportedImageFileTypes)
{
    return supportedImageFileTypes &&
           supportedImageFileTypes->contains(extension, Qt::CaseSensitive);
}

QString getImageType(const QString& e)
{
    // The comparisons cover the all-lower and all-upper spellings, so "Jpg" falls through to
    // "Unknown".
    if (e == u"jpg" || e == u"jpeg" || e == u"JPG" || e == u"JPEG")
        return localized("JPEG Image");
    if (e == u"tif" || e == u"tiff" || e == u"TIF" || e == u"TIFF")
        return localized("TIFF Image");
    if (e == u"pct" || e == u"pict" || e == u"PCT" || e == u"PICT")
        return localized("PICT Image");
    if (e == u"bmp" || e == u"BMP")
        return localized("BMP Image");
    return localized("Unknown");
}

QString getHFSFileType(const QString& quotedCode,
                       const std::optional<QStringList>& supportedImageFileTypes)
{
    if (supportedImageFileTypes) {
        for (const QString& entry : *supportedImageFileTypes) {
            // The entry includes its quotes, so mid(1, 4) takes the code from between them:
            // "'TIFF'" gives "TIFF".
            if (entry == quotedCode)
                return entry.mid(1, 4) + localized(" Image");
        }
    }
    return localized("Unknown");
}

ImageNamePath imageInfoNamePath(const QString& path)
{
    // Returning null strings, not empty ones, lets imageInfoTexts() show "Not available" for an
    // image without a file.
    if (path.isNull())
        return {};
    return ImageNamePath{lastPathComponent(path), deletingLastPathComponent(path)};
}

QString pathExtension(const QString& path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot is sought in the last component alone, so "/a.b/scan" has no extension.
    // "scan.tar.tif" gives "tif", and "scan." gives an empty text.
    if (dot < 0)
        return QString(QLatin1String(""));
    return name.mid(dot + 1);
}

std::int64_t imageFileSizeKB(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo info(path); // follows symbolic links
    if (!info.exists())
        return 0;
    // Integer division: 1023 bytes show as 0 KB and 2047 as 1 KB.
    return info.size() / 1024;
}

QString fileTypeCodeForPath(const QString& path)
{
    return quotedTypeCode(fileSignatureOfPath(path));
}

QString imageFileTypeForPath(const QString& path,
                             const std::optional<QStringList>& supportedImageFileTypes)
{
    if (path.isNull())
        return {};
    const QString extension = pathExtension(path);
    // An extension settles the matter even if the content disagrees; the file is opened for its
    // signature only when there is none.
    if (!extension.isEmpty()) {
        if (!fileIsValidImageType(extension, supportedImageFileTypes))
            return localized("Unknown");
        return getImageType(extension);
    }
    return getHFSFileType(fileTypeCodeForPath(path), supportedImageFileTypes);
}

ImageInfoTexts imageInfoTexts(const ImageInfoRecord& r)
{
    const auto orNotAvailable = [](const QString& s) {
        return s.isNull() ? localized("Not available") : s;
    };
    ImageInfoTexts t;
    t.fileName = orNotAvailable(r.imageFileName);
    t.folder = orNotAvailable(r.imageFolderPath);
    t.fileType = orNotAvailable(r.imageFileType);
    t.fileSize = QString::asprintf("%lld KB", static_cast<long long>(r.imageFileSizeKB));
    // The translated text serves as the printf format, so a translation must keep two %d in the
    // same order; the casts give the int arguments they need. The UTF-8 temporary lives until the
    // call ends.
    t.size = QString::asprintf(localized("%d x %d pixels").toUtf8().constData(),
                               static_cast<int>(r.imageSize.width),
                               static_cast<int>(r.imageSize.height));
    t.bitDepth = QString::number(r.imageBitDepth);
    // Here too a translation must keep both floating-point conversions, horizontal before
    // vertical.
    t.resolution = QString::asprintf(localized("%.1f x %.1f dpi").toUtf8().constData(),
                                     double(r.horizontalDPI), double(r.verticalDPI));
    t.backgroundCorrected = r.isBackgroundCorrected ? localized("Yes") : localized("No");
    return t;
}

std::vector<std::pair<QString, QString>> imageInfoRows(const ImageInfoTexts& t)
{
    return {{localized("File name:"), t.fileName},
            {localized("Folder:"), t.folder},
            {localized("Type:"), t.fileType},
            {localized("File size:"), t.fileSize},
            {localized("Size:"), t.size},
            {localized("Bit depth:"), t.bitDepth},
            {localized("Resolution:"), t.resolution},
            {localized("Background corrected:"), t.backgroundCorrected}};
}

} // namespace nimbra
