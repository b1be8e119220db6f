#pragma once

#include "output/file_writer.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace nimbra {

class Bitmap;
class Image;

// TIFF bytes, or the reason they could not be made.
struct TiffEncodeResult
{
    std::optional<QByteArray> data;
    QString error;
};

// A baseline TIFF of the bitmap: RGB, 8 bits per sample, uncompressed, samples contiguous (a
// planar bitmap is meshed on the way), 72 dpi, top row first. A bitmap with alpha (hasAlpha and a
// fourth sample) keeps it as unassociated alpha; samples past those are dropped. Images beyond
// the reach of classic TIFF's 32-bit offsets are written as BigTIFF. Fails for a bitmap with
// fewer than three samples or without pixels, and when the memory cannot be had.
TiffEncodeResult encodeTiff(const Bitmap& bitmap);

// basePath + suffix + ".tif", appended whatever basePath already ends with.
QString tiffPathFor(const QString& basePath, const QString& suffix);

// Encodes the image's bitmap and writes it atomically to the path.
WriteResult writeTiffFile(const Image& image, const QString& path);

// Writes the image as TIFF to tiffPathFor(basePath, suffix). The format code and the title do
// not change what is written: the file is always TIFF.
WriteResult saveImageInThisFormat(const Image& image, const QString& basePath,
                                  const QString& suffix, int format, const QString& imageTitle);

} // namespace nimbra
