#pragma once

#include "image/bitmap.h"
#include "image/read_result.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QImage;

namespace nimbra {

// Reads a JPEG, PNG, BMP, GIF or any other file that Qt's image readers decode, recognised by its
// content. The result is 8-bit meshed RGB, or RGBA when the image has an alpha channel; samples
// of 16 bits are scaled like those of TIFF files (255 / the largest colour sample). The size in
// points carries the file's resolution (72 dpi when it has none). A JPEG whose data stop before
// the end of the image is refused, not shown half grey. Images over the limits are refused before
// their pixels are allocated. Qt's process-wide allocation limit is set for each read from these
// limits and put back afterwards, so reads through Qt take turns.
ReadResult readQtImageFile(const QString& path, const ReadLimits& limits = {});

// The same for encoded bytes in memory.
ReadResult readQtImageData(const QByteArray& data, const ReadLimits& limits = {});

// The pixels of a decoded image (pasted or dropped as data) as an 8-bit meshed RGB bitmap, or RGBA
// when the image has an alpha channel; premultiplied colours are divided out. Nullopt for a null
// image or when the memory cannot be had.
std::optional<Bitmap> bitmapFromQImage(const QImage& image);

} // namespace nimbra
