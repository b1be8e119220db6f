#pragma once

#include "app/bundle_info.h"
#include "image/image_info_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The facts about an image file that the image information record shows, as pure functions of
// the path and the openable types. The main controller stores their results.
namespace nimbra {

// The openable types: every extension of the document types in declaration order, then every
// four-character type code in quotes ("'TIFF'"). Nullopt when the declarations give no entry.
std::optional<QStringList> loadSupportedFileTypes(const QList<DocumentType>& documentTypes);

// Whether the string equals an entry of the openable types exactly (case matters); false when
// there are none.
bool fileIsValidImageType(const QString& extension,
                          const std::optional<QStringList>& supportedImageFileTypes);

// The localized type name of an extension ("JPEG Image", "TIFF Image", "PICT Image", "BMP Image",
// else "Unknown"), by exact comparison.
QString getImageType(const QString& extension);

// The localized type name of a quoted type code that the openable types hold: its four
// characters and " Image" ("'JPEG'" gives "JPEG Image"); "Unknown" for any other.
QString getHFSFileType(const QString& quotedCode,
                       const std::optional<QStringList>& supportedImageFileTypes);

// A path's last component and the path without it; both null for a null path.
struct ImageNamePath
{
    QString imageFileName;
    QString imageFolderPath;
};
ImageNamePath imageInfoNamePath(const QString& path);

// The text after the last dot of the path's last component; empty when there is none.
QString pathExtension(const QString& path);

// The file's size in bytes divided by 1024, truncated, following symbolic links; 0 for a null
// path or a file whose attributes cannot be read.
std::int64_t imageFileSizeKB(const QString& path);

// The quoted type code of a file from its content signature ("'JPEG'", "'TIFF'", "'BMPf'",
// "'PNGf'", "'GIFf'", "'PICT'"); an empty string when none matches or it cannot be read.
QString fileTypeCodeForPath(const QString& path);

// The localized type name for the record: null for a null path; by the extension when there is
// one ("Unknown" when it is not an openable type); else by the type code of the content.
QString imageFileTypeForPath(const QString& path,
                             const std::optional<QStringList>& supportedImageFileTypes);

// The record's facts as the image information panel shows them: "Not available" for a missing
// string, "%d KB", the localized "%d x %d pixels" (sizes truncated), the bit depth, the localized
// "%.1f x %.1f dpi" and "Yes" or "No".
struct ImageInfoTexts
{
    QString fileName;
    QString folder;
    QString fileType;
    QString fileSize;
    QString size;
    QString bitDepth;
    QString resolution;
    QString backgroundCorrected;
};
ImageInfoTexts imageInfoTexts(const ImageInfoRecord& record);

// The panel's rows in its order, each its localized label ("File name:") and its text.
std::vector<std::pair<QString, QString>> imageInfoRows(const ImageInfoTexts& texts);

} // namespace nimbra
