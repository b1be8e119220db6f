#pragma once

#include "image/normalisation.h"
#include "image/read_result.h"

#include <QByteArray>
#include <QString>

namespace nimbra {

// Reads the image file at the path, whatever its name: TIFF content goes to libtiff, everything
// else to Qt's image readers. A missing, unreadable, empty, truncated or damaged file, one that
// is not an image, and an image over the limits come back as an error naming the reason (without
// the file's name, which the caller adds). The image is as the reader gave it, not yet
// normalised. A TIFF file whose pages or samples are the channels of one image comes back merged,
// its channels 1, 2 and 3 as red, green and blue, of its first slice and frame
// (readMultichannelTiff() reads any other choice).
ReadResult readImageFile(const QString& path, const ReadLimits& limits = {});

// Reads the file and normalises its image, as every way of opening a file does: empty with the
// reason of whichever step failed.
NormalisedImage readNormalisedImageFile(const QString& path, const ReadLimits& limits = {});
// The same for the bytes of an image file in memory (dropped or pasted file data); the data need
// only live for the call.
ReadResult readImageData(const QByteArray& data, const ReadLimits& limits = {});

} // namespace nimbra
