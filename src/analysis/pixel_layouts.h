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
// green, blue at offsets 0, 1, 2. X, Y and T are the channels of the pair. A cursor is a pointer
// to a pixel.
template <int Stride, int X, int Y, int T> struct MeshedLayout
{
    using Cursor = std::uint8_t*;
    static constexpr bool skipsBlack = Stride == 3 || Stride == 4;

    std::uint8_t* base = nullptr;
    std::int64_t bytesPerRow = 0;
    std::int64_t runtimeStride = Stride;

    std::int64_t stride() const { return Stride != 0 ? Stride : runtimeStride; }
    Cursor at(std::int64_t row, std::int64_t column) const
    {
        return base + row * bytesPerRow + column * stride();
    }
    Cursor next(Cursor c, std::int64_t n) const { return c + n * stride(); }
    std::uint32_t key(Cursor c) const { return binKey(c[X], c[Y], c[T]); }
    // Whether the sixteen pixels from c are black; alpha does not count.
    static bool blackBlock(Cursor c)
    {
        if constexpr (Stride == 3) {
            return (load64(c) | load64(c + 8) | load64(c + 16) | load64(c + 24) | load64(c + 32) |
                    load64(c + 40)) == 0;
        } else {
            return ((load64(c) | load64(c + 8) | load64(c + 16) | load64(c + 24) | load64(c + 32) |
                     load64(c + 40) | load64(c + 48) | load64(c + 56)) &
                    0x00FFFFFF00FFFFFFull) == 0;
        }
    }
    static void paint(Cursor c, RevealColour colour)
    {
        c[0] = colour.red;
        c[1] = colour.green;
        c[2] = colour.blue;
    }
};

// Planar pixels: sample k at the same index of plane k. A cursor is that index.
template <int X, int Y, int T> struct PlanarLayout
{
    using Cursor = std::int64_t;
    static constexpr bool skipsBlack = true;

    std::uint8_t* planes[3] = {};
    std::int64_t bytesPerRow = 0;

    Cursor at(std::int64_t row, std::int64_t column) const { return row * bytesPerRow + column; }
    static Cursor next(Cursor c, std::int64_t n) { return c + n; }
    std::uint32_t key(Cursor c) const { return binKey(planes[X][c], planes[Y][c], planes[T][c]); }
    bool blackBlock(Cursor c) const
    {
        return (load64(planes[0] + c) | load64(planes[0] + c + 8) | load64(planes[1] + c) |
                load64(planes[1] + c + 8) | load64(planes[2] + c) | load64(planes[2] + c + 8)) == 0;
    }
    void paint(Cursor c, RevealColour colour) const
    {
        planes[0][c] = colour.red;
        planes[1][c] = colour.green;
        planes[2][c] = colour.blue;
    }
};

// Walks count pixels of one row from column first: onKey(key) for each pixel, except that each
// run of sixteen black pixels gives one onBlackBlock().
template <class Layout, class OnKey, class OnBlackBlock>
void countKeys(const Layout& layout, std::int64_t row, std::int64_t first, std::int64_t count,
               OnKey&& onKey, OnBlackBlock&& onBlackBlock)
{
    typename Layout::Cursor c = layout.at(row, first);
    std::int64_t i = 0;
    if constexpr (Layout::skipsBlack) {
        for (; i + blockPixels <= count; i += blockPixels, c = layout.next(c, blockPixels)) {
            if (layout.blackBlock(c)) {
                onBlackBlock();
                continue;
            }
#pragma GCC unroll 16
            for (int j = 0; j < blockPixels; ++j)
                onKey(layout.key(layout.next(c, j)));
        }
    }
    for (; i < count; ++i, c = layout.next(c, 1))
        onKey(layout.key(c));
}

// Paints the pixels of one row whose key isMember(key) accepts. Membership is gathered sixteen
// pixels at a time into a bit mask before anything is painted, because whether a pixel is a
// member is often as good as random and a branch per pixel would mostly mispredict.
template <class Layout, class IsMember>
void paintMembers(const Layout& layout, std::int64_t row, std::int64_t first, std::int64_t count,
                  IsMember&& isMember, RevealColour colour)
{
    const bool blackIsMember = isMember(0u);
    typename Layout::Cursor c = layout.at(row, first);
    std::int64_t i = 0;
    for (; i + blockPixels <= count; i += blockPixels, c = layout.next(c, blockPixels)) {
        std::uint32_t members;
        if (Layout::skipsBlack && layout.blackBlock(c)) {
            if (!blackIsMember)
                continue;
            members = 0xFFFFu;
        } else {
            members = 0;
#pragma GCC unroll 16
            for (int j = 0; j < blockPixels; ++j)
                members |= static_cast<std::uint32_t>(isMember(layout.key(layout.next(c, j)))) << j;
        }
        while (members != 0) {
            layout.paint(layout.next(c, __builtin_ctz(members)), colour);
            members &= members - 1;
        }
    }
    for (; i < count; ++i, c = layout.next(c, 1))
        if (isMember(layout.key(c)))
            layout.paint(c, colour);
}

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
