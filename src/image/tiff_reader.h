#pragma once

#include "image/read_result.h"

#include <QByteArray>
#include <QString>

namespace nimbra {

// Reads the first image of a TIFF file with libtiff.
//
// 8-bit RGB, RGBA and RGBX come back as they are stored, meshed or planar. Every other layout
// (grey, palette, 1 to 32 bits or floating-point samples, CMYK, YCbCr, more than four samples) is
// converted to 8-bit meshed RGB, or RGBA when the file has an alpha sample: grey gives R = G = B;
// samples wider than 8 bits are scaled with one factor for all colour channels, 255 / the largest
// colour sample of the image, rounded. The image's size in points carries the resolution tags
// (72 dpi when there are none).
//
// On failure the result holds no image and an error naming the reason, with libtiff's own messages;
// an image over the limits is refused before its pixels are allocated. Never a partial image.
ReadResult readTiffFile(const QString& path, const ReadLimits& limits = {});

// The same for TIFF bytes in memory; the data need only live for the call.
ReadResult readTiffData(const QByteArray& data, const ReadLimits& limits = {});

} // namespace nimbra
