#pragma once

#include "image/bitmap.h"
#include "image/geometry.h"
#include "image/image_geometry.h"

#include <cstdint>

namespace nimbra {

// The colour written into reflected pixels.
struct RevealColour
{
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
};

// The byte offset of the pixel under an image point (origin lower-left, y up): the column is x
// truncated toward zero, the row imageHeight truncated minus y truncated minus 1, each truncated
// on its own. Meshed: row * bytesPerRow + column * samplesPerPixel; planar: row * bytesPerRow +
// column, in each plane.
inline std::int64_t pixelByteIndex(const ImageGeometry& geometry, Point point)
{
    const auto column = static_cast<std::int64_t>(point.x);
    const std::int64_t row =
        static_cast<std::int64_t>(geometry.imageHeight) - static_cast<std::int64_t>(point.y) - 1;
    return geometry.isPlanar ? row * geometry.bytesPerRow + column
                             : row * geometry.bytesPerRow + column * geometry.samplesPerPixel;
}

// The packed value 0x00RRGGBB of the pixel under the point. An alpha sample is never read. The
// point must lie inside the bitmap the planes belong to; it is not checked.
inline std::uint32_t getPixelColorValues(const ImageGeometry& geometry, const BitmapPlanes& planes,
                                         Point point)
{
    const std::int64_t index = pixelByteIndex(geometry, point);
    std::uint32_t r;
    std::uint32_t g;
    std::uint32_t b;
    if (geometry.isPlanar) {
        r = planes[0][index];
        g = planes[1][index];
        b = planes[2][index];
    } else {
        r = planes[0][index];
        g = planes[0][index + 1];
        b = planes[0][index + 2];
    }
    return (r << 16) + (g << 8) + b;
}

// Writes the reveal colour into the pixel under the point, leaving an alpha sample alone. The
// point must lie inside the bitmap the planes belong to; it is not checked.
inline void colorThePixelWhite(const ImageGeometry& geometry, const BitmapPlanes& planes,
                               Point point, RevealColour colour = {})
{
    const std::int64_t index = pixelByteIndex(geometry, point);
    if (geometry.isPlanar) {
        planes[0][index] = colour.red;
        planes[1][index] = colour.green;
        planes[2][index] = colour.blue;
    } else {
        planes[0][index] = colour.red;
        planes[0][index + 1] = colour.green;
        planes[0][index + 2] = colour.blue;
    }
}

} // namespace nimbra
