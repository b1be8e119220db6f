#pragma once

#include "image/read_result.h"

#include <QByteArray>
#include <QString>

namespace nimbra {

// Reads a QuickDraw picture (version 1 or 2, with or without the 512-byte file header) that holds
// pixel images: BitsRect, BitsRgn, PackBitsRect, PackBitsRgn, DirectBitsRect and DirectBitsRgn at
// 1, 2, 4 and 8 bits per indexed pixel and at 16 and 32 bits per direct pixel. The result is 8-bit
// meshed RGB covering the picture frame on a white background, every pixel image drawn at its
// destination rectangle; the frame's pixel grid is that of the largest pixel image, so its pixels
// come through one to one. The resolution comes from the extended version 2 header, else from that
// pixel image. Every other drawing command is skipped. Returns the error text, and no image, for a
// damaged or truncated file, a picture without pixel images, or one over the limits; never reads
// outside the data.
ReadResult readPictFile(const QString& path, const ReadLimits& limits = {});
ReadResult readPictData(const QByteArray& data, const ReadLimits& limits = {});

// Whether the data start like a picture: the version opcode after the frame, at the start or after
// a 512-byte file header.
bool hasPictSignature(const QByteArray& data);

} // namespace nimbra
