#pragma once

#include "image/bitmap.h"
#include "image/geometry.h"
#include "image/image_geometry.h"

#include <cstdint>
#include <ostream>
#include <random>

namespace nimbra::test {

enum class Layout { meshed3, meshed4, planar, planar4 };

inline bool hasAlpha(Layout layout)
{
    return layout == Layout::meshed4 || layout == Layout::planar4;
}

inline const char* layoutName(Layout layout)
{
    switch (layout) {
    case Layout::meshed3:
        return "meshed RGB";
    case Layout::meshed4:
        return "meshed RGBA";
    case Layout::planar:
        return "planar RGB";
    case Layout::planar4:
        return "planar RGBA";
    }
    return "?";
}

inline Bitmap makeBitmap(int width, int height, Layout layout)
{
    return *Bitmap::create(width, height, hasAlpha(layout) ? 4 : 3, hasAlpha(layout),
                           layout == Layout::planar || layout == Layout::planar4);
}

inline ImageGeometry geometryOf(const Bitmap& bitmap)
{
    return imageGeometryOf(bitmap, Size{static_cast<float>(bitmap.pixelsWide()),
                                        static_cast<float>(bitmap.pixelsHigh())});
}

inline Rect wholeImage(const Bitmap& bitmap)
{
    return makeRect(0, 0, static_cast<float>(bitmap.pixelsWide()),
                    static_cast<float>(bitmap.pixelsHigh()));
}

// Sample c (0 red, 1 green, 2 blue, 3 alpha) of the pixel at column x, top-first row.
inline std::uint8_t& sampleAt(Bitmap& bitmap, int x, int row, int c)
{
    if (bitmap.isPlanar())
        return bitmap.plane(c)[row * bitmap.bytesPerRow() + x];
    return bitmap.bitmapData()[row * bitmap.bytesPerRow() + x * bitmap.samplesPerPixel() + c];
}

inline std::uint8_t sampleAt(const Bitmap& bitmap, int x, int row, int c)
{
    return sampleAt(const_cast<Bitmap&>(bitmap), x, row, c);
}

// Sets the pixel at image point (x, y), origin lower-left.
inline void setPixel(Bitmap& bitmap, int x, int y, int r, int g, int b)
{
    const int row = bitmap.pixelsHigh() - 1 - y;
    sampleAt(bitmap, x, row, 0) = static_cast<std::uint8_t>(r);
    sampleAt(bitmap, x, row, 1) = static_cast<std::uint8_t>(g);
    sampleAt(bitmap, x, row, 2) = static_cast<std::uint8_t>(b);
}

// Random pixels with stretches of black background (so whole runs of sixteen black pixels occur,
// and runs that end mid-way), channels often exactly 0 (so every colour class occurs), and a
// random alpha byte that the analysis must ignore.
inline Bitmap randomBitmap(int width, int height, Layout layout, std::uint32_t seed)
{
    Bitmap bitmap = makeBitmap(width, height, layout);
    std::mt19937 random(seed);
    auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    int blackLeft = 0;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            if (blackLeft == 0 && uniform(0, 9) < 3)
                blackLeft = uniform(1, 60);
            for (int c = 0; c < 3; ++c) {
                int v = 0;
                if (blackLeft == 0 && uniform(0, 9) >= 3)
                    v = uniform(0, 3) == 0 ? 255 : uniform(1, 255);
                sampleAt(bitmap, x, row, c) = static_cast<std::uint8_t>(v);
            }
            if (hasAlpha(layout))
                sampleAt(bitmap, x, row, 3) = static_cast<std::uint8_t>(uniform(0, 255));
            if (blackLeft > 0)
                --blackLeft;
        }
    }
    return bitmap;
}

} // namespace nimbra::test
