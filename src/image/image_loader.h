#pragma once

#include "image/read_result.h"

#include <QByteArray>
#include <QString>

namespace nimbra {

// Reads the image file at the path, whatever its name: TIFF content goes to libtiff, everything
// else to Qt's image readers. A missing, unreadable, empty, truncated or damaged file, one that
// is not an image, and an image over the limits come back as an error naming the reason (without
// the file's name, which the caller adds). The image is as the reader gave it, not yet
// normalised.
ReadResult readImageFile(const QString& path, const ReadLimits& limits = {});

// The same for the bytes of an image file in memory (dropped or pasted file data); the data need
// only live for the call.
ReadResult readImageData(const QByteArray& data, const ReadLimits& limits = {});

} // namespace nimbra
