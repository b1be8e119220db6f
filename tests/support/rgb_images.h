#pragma once

// Tiny RGB images built in code, and their pixels read back.

#include "image/bitmap.h"
#include "image/image.h"

#include <QString>
#include <cstdint>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace nimbra::test {

struct Rgb
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline void PrintTo(const Rgb& c, std::ostream* os)
{
    *os << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ')';
}

// A meshed 8-bit RGB image; the pixels row by row, top row first.
inline Image rgbImage(int width, int height, const std::vector<Rgb>& pixels)
{
    Bitmap bitmap = *Bitmap::create(width, height, 3, false, false);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels.at(std::size_t(row * width + x));
            std::uint8_t* sample = bitmap.bitmapData() + row * bitmap.bytesPerRow() + x * 3;
            sample[0] = p.r;
            sample[1] = p.g;
            sample[2] = p.b;
        }
    return Image(std::move(bitmap));
}

inline Image uniformImage(int width, int height, Rgb colour)
{
    return rgbImage(width, height, std::vector<Rgb>(std::size_t(width * height), colour));
}

// The pixel at column x of the top-first row of a meshed or planar bitmap.
inline Rgb pixelAt(const Bitmap& bitmap, int x, int row)
{
    if (bitmap.isPlanar()) {
        const std::int64_t i = row * bitmap.bytesPerRow() + x;
        return {bitmap.plane(0)[i], bitmap.plane(1)[i], bitmap.plane(2)[i]};
    }
    const std::uint8_t* s =
        bitmap.bitmapData() + row * bitmap.bytesPerRow() + x * bitmap.samplesPerPixel();
    return {s[0], s[1], s[2]};
}

// Every pixel, top row first.
inline std::vector<Rgb> pixelsOf(const Bitmap& bitmap)
{
    std::vector<Rgb> pixels;
    for (int row = 0; row < bitmap.pixelsHigh(); ++row)
        for (int x = 0; x < bitmap.pixelsWide(); ++x)
            pixels.push_back(pixelAt(bitmap, x, row));
    return pixels;
}

} // namespace nimbra::test
