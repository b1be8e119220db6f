#pragma once

#include <QByteArray>
#include <QString>

namespace nimbra {

// Image file formats told apart by their first bytes, never by the file name.
enum class FileSignature { Unknown, Tiff, Jpeg, Png, Bmp, Gif, Pict };

// How many leading bytes fileSignature() needs to see every format (a PICT file may carry a
// 512-byte header before its picture).
inline constexpr int fileSignatureBytes = 528;

// The format that the leading bytes of a file announce; Unknown when none matches.
FileSignature fileSignature(const QByteArray& leadingBytes);

// The signature of the file at the path; Unknown when it cannot be read.
FileSignature fileSignatureOfPath(const QString& path);

// The four-character file type code of a signature in its quoted form ("'TIFF'"), or an empty
// string for Unknown.
QString quotedTypeCode(FileSignature signature);

} // namespace nimbra
