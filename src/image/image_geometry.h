#pragma once

#include "image/bitmap.h"
#include "image/geometry.h"

#include <cstdint>

namespace nimbra {

// The layout of the displayed bitmap as the pixel readers and writers use it, with the displayed
// image's size in points (equal to its pixels once loaded).
struct ImageGeometry
{
    std::int64_t bytesPerRow = 0;
    int samplesPerPixel = 0;
    int bitsPerPixel = 0;
    std::int64_t bytesPerPlane = 0;
    int numberOfPlanes = 0;
    bool isPlanar = false;
    float imageHeight = 0.0f;
    float imageWidth = 0.0f;
    friend bool operator==(const ImageGeometry&, const ImageGeometry&) = default;
};

inline ImageGeometry imageGeometryOf(const Bitmap& bitmap, Size imageSize)
{
    return ImageGeometry{bitmap.bytesPerRow(),    bitmap.samplesPerPixel(), bitmap.bitsPerPixel(),
                         bitmap.bytesPerPlane(),  bitmap.numberOfPlanes(),  bitmap.isPlanar(),
                         imageSize.height,        imageSize.width};
}

} // namespace nimbra
