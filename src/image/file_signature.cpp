/*
 * Tells image formats apart by comparing leading bytes with fixed magic numbers and turns the
 * result into a quoted type code. The path function reads just the first fileSignatureBytes bytes
 * and passes them to the byte function, so a file and its data in memory are judged by the same
 * tests. Nothing is remembered between calls.
 */
#include "image/file_signature.h"

#include "image/pict_reader.h"

#include <QFile>
#include <QFileInfo>

namespace nimbra {

namespace {

// The size test must come first, because sliced() requires the range to lie inside the array. The
// length is passed in because the TIFF magics contain a zero byte, where a C string would end.
bool startsWithAt(const QByteArray& bytes, qsizetype offset, const char* magic, qsizetype length)
{
    return bytes.size() >= offset + length &&
           QByteArrayView(bytes).sliced(offset, length) == QByteArrayView(magic, length);
}

} // namespace

FileSignature fileSignature(const QByteArray& b)
{
    // Little-endian (II) or big-endian (MM) byte order, then the number 42 for classic TIFF or 43
    // for BigTIFF in that order.
    if (startsWithAt(b, 0, "II*\0", 4) || startsWithAt(b, 0, "MM\0*", 4) ||
        startsWithAt(b, 0, "II+\0", 4) || startsWithAt(b, 0, "MM\0+", 4))
        return FileSignature::Tiff;
    if (startsWithAt(b, 0, "\xff\xd8\xff", 3))
        return FileSignature::Jpeg;
    if (startsWithAt(b, 0, "\x89PNG\r\n\x1a\n", 8))
        return FileSignature::Png;
    if (startsWithAt(b, 0, "GIF87a", 6) || startsWithAt(b, 0, "GIF89a", 6))
        return FileSignature::Gif;
    // Two letters alone would match ordinary text, so the data must also be as long as the 14-byte
    // BMP file header.
    if (startsWithAt(b, 0, "BM", 2) && b.size() >= 14)
        return FileSignature::Bmp;
    if (hasPictSignature(b))
        return FileSignature::Pict;
    return FileSignature::Unknown;
}

FileSignature fileSignatureOfPath(const QString& path)
{
    // Only regular files: opening a named pipe would block.
    if (!QFileInfo(path).isFile())
        return FileSignature::Unknown;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileSignature::Unknown;
    return fileSignature(file.read(fileSignatureBytes));
}

QString quotedTypeCode(FileSignature signature)
{
    switch (signature) {
    case FileSignature::Tiff:
        return QStringLiteral("'TIFF'");
    case FileSignature::Jpeg:
        return QStringLiteral("'JPEG'");
    case FileSignature::Png:
        return QStringLiteral("'PNGf'");
    case FileSignature::Bmp:
        return QStringLiteral("'BMPf'");
    case FileSignature::Gif:
        return QStringLiteral("'GIFf'");
    case FileSignature::Pict:
        return QStringLiteral("'PICT'");
    case FileSignature::Unknown:
        break;
    }
    return QString(QLatin1String(""));
}

} // namespace nimbra
