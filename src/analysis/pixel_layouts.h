#pragma once

// Inner loops shared by the passes over the displayed bitmap. A pixel is reduced to its bin key
// (third channel lit << 16 | y << 8 | x); every result of the analysis depends on a pixel only
// through that key. Black pixels are skipped sixteen at a time, since background often covers most
// of a fluorescence image.

#include "analysis/channel_pair.h"
#include "analysis/sampler.h"
#include "image/bitmap.h"

#include <cstdint>
#include <cstring>

namespace nimbra::detail {

constexpr int blockPixels = 16;

inline std::uint32_t binKey(unsigned x, unsigned y, unsigned third)
{
    // (third + 255) has bit 8 set exactly when third is not 0.
    return (((third + 255u) & 0x100u) << 8) | (y << 8) | x;
}

inline std::uint64_t load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Meshed pixels of Stride bytes (3, 4, or 0 for a stride known only at run time), samples red,
// green, blue at offsets 0, 1, 2. X, Y and T are the channels of the pair.
template <int Stride, int X, int Y, int T> struct MeshedLayout
{
    std::uint8_t* base = nullptr;
    std::int64_t bytesPerRow = 0;
    std::int64_t runtimeStride = Stride;

    std::int64_t stride() const { return Stride != 0 ? Stride : runtimeStride; }
    std::uint8_t* pixel(std::int64_t row, std::int64_t column) const
    {
        return base + row * bytesPerRow + column * stride();
    }
    std::uint32_t key(const std::uint8_t* p) const { return binKey(p[X], p[Y], p[T]); }
    static constexpr bool skipsBlack = Stride == 3 || Stride == 4;
    // Whether the sixteen pixels from p are black; alpha does not count.
    static bool blackBlock(const std::uint8_t* p)
    {
        if constexpr (Stride == 3) {
            return (load64(p) | load64(p + 8) | load64(p + 16) | load64(p + 24) | load64(p + 32) |
                    load64(p + 40)) == 0;
        } else {
            return ((load64(p) | load64(p + 8) | load64(p + 16) | load64(p + 24) | load64(p + 32) |
                     load64(p + 40) | load64(p + 48) | load64(p + 56)) &
                    0x00FFFFFF00FFFFFFull) == 0;
        }
    }
    std::uint8_t* offsetBy(std::uint8_t* p, int n) const { return p + n * stride(); }
    void paint(std::uint8_t* p, RevealColour c) const
    {
        p[0] = c.red;
        p[1] = c.green;
        p[2] = c.blue;
    }

    // Walks count pixels of one row from column first: onPixel(pointer, key) for each pixel,
    // onBlack(pointer) for each run of sixteen black ones (pointer to the first).
    template <class OnPixel, class OnBlack>
    void walk(std::int64_t row, std::int64_t first, std::int64_t count, OnPixel&& onPixel,
              OnBlack&& onBlack) const
    {
        std::uint8_t* p = pixel(row, first);
        const std::int64_t step = stride();
        std::int64_t i = 0;
        if constexpr (skipsBlack) {
            for (; i + blockPixels <= count; i += blockPixels, p += blockPixels * Stride) {
                if (blackBlock(p)) {
                    onBlack(p);
                    continue;
                }
#pragma GCC unroll 16
                for (int j = 0; j < blockPixels; ++j)
                    onPixel(p + j * Stride, key(p + j * Stride));
            }
        }
        for (; i < count; ++i, p += step)
            onPixel(p, key(p));
    }
};

// Planar pixels: sample k at the same index of plane k.
template <int X, int Y, int T> struct PlanarLayout
{
    std::uint8_t* planes[3] = {};
    std::int64_t bytesPerRow = 0;

    static constexpr bool skipsBlack = true;
    template <class OnPixel, class OnBlack>
    void walk(std::int64_t row, std::int64_t first, std::int64_t count, OnPixel&& onPixel,
              OnBlack&& onBlack) const
    {
        std::int64_t index = row * bytesPerRow + first;
        const std::uint8_t* r = planes[0];
        const std::uint8_t* g = planes[1];
        const std::uint8_t* b = planes[2];
        const std::uint8_t* s[3] = {r, g, b};
        std::int64_t i = 0;
        for (; i + blockPixels <= count; i += blockPixels, index += blockPixels) {
            const std::uint64_t any = load64(r + index) | load64(r + index + 8) |
                                      load64(g + index) | load64(g + index + 8) |
                                      load64(b + index) | load64(b + index + 8);
            if (any == 0) {
                onBlack(index);
                continue;
            }
#pragma GCC unroll 16
            for (int j = 0; j < blockPixels; ++j)
                onPixel(index + j, binKey(s[X][index + j], s[Y][index + j], s[T][index + j]));
        }
        for (; i < count; ++i, ++index)
            onPixel(index, binKey(s[X][index], s[Y][index], s[T][index]));
    }
    static std::int64_t offsetBy(std::int64_t index, int n)
    {
        return index + n;
    }
    void paint(std::int64_t index, RevealColour c) const
    {
        planes[0][index] = c.red;
        planes[1][index] = c.green;
        planes[2][index] = c.blue;
    }
};

// Whether the passes can read the bitmap: meshed with three or more 8-bit samples per pixel, or
// planar with three or more planes.
inline bool readableLayout(const Bitmap& bitmap)
{
    if (bitmap.bitmapData() == nullptr)
        return false;
    if (bitmap.isPlanar())
        return bitmap.numberOfPlanes() >= 3;
    return bitmap.samplesPerPixel() >= 3 && bitmap.bitsPerPixel() == 8 * bitmap.samplesPerPixel();
}

template <int X, int Y, int T, class F>
void withLayoutOf(std::uint8_t* data, const Bitmap& bitmap, F&& f)
{
    if (bitmap.isPlanar()) {
        PlanarLayout<X, Y, T> layout;
        for (int p = 0; p < 3; ++p)
            layout.planes[p] = data + p * bitmap.bytesPerPlane();
        layout.bytesPerRow = bitmap.bytesPerRow();
        f(layout);
    } else if (bitmap.samplesPerPixel() == 3) {
        f(MeshedLayout<3, X, Y, T>{data, bitmap.bytesPerRow()});
    } else if (bitmap.samplesPerPixel() == 4) {
        f(MeshedLayout<4, X, Y, T>{data, bitmap.bytesPerRow()});
    } else {
        f(MeshedLayout<0, X, Y, T>{data, bitmap.bytesPerRow(), bitmap.samplesPerPixel()});
    }
}

// Calls f(layout) with the layout of a readable bitmap whose bytes start at data, specialised
// for the pair.
template <class F> void withLayout(std::uint8_t* data, const Bitmap& bitmap, int rgbCombo, F&& f)
{
    switch (normalizedRgbCombo(rgbCombo)) {
    case 0:
        withLayoutOf<greenChannel, redChannel, blueChannel>(data, bitmap, f);
        break;
    case 1:
        withLayoutOf<blueChannel, redChannel, greenChannel>(data, bitmap, f);
        break;
    case 2:
        withLayoutOf<redChannel, greenChannel, blueChannel>(data, bitmap, f);
        break;
    case 3:
        withLayoutOf<blueChannel, greenChannel, redChannel>(data, bitmap, f);
        break;
    case 4:
        withLayoutOf<redChannel, blueChannel, greenChannel>(data, bitmap, f);
        break;
    default:
        withLayoutOf<greenChannel, blueChannel, redChannel>(data, bitmap, f);
        break;
    }
}

} // namespace nimbra::detail
