/*
 * Allocates, copies and compares the pixel storage of a bitmap. A requested size first goes
 * through makeBitmapGeometry, which signals refusal by an all-zero geometry; create turns that
 * into nullopt before it allocates. Both create and copy hand their bytes to a unique_ptr that
 * releases them through Free, so the memory must come from malloc or calloc, not from new[].
 */
#include "image/bitmap.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace nimbra {

void Bitmap::Free::operator()(std::uint8_t* p) const
{
    std::free(p);
}

Bitmap::Bitmap(BitmapGeometry geometry, std::unique_ptr<std::uint8_t[], Free> data)
    : geometry_(geometry), data_(std::move(data))
{
}

BitmapGeometry makeBitmapGeometry(int pixelsWide, int pixelsHigh, int samplesPerPixel,
                                  bool hasAlpha, bool isPlanar)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0 || samplesPerPixel <= 0 || samplesPerPixel > 5)
        return {};
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 8;
    // Two positive ints multiply to less than 2^62, so this product fits; dividing the limit
    // below, instead of multiplying pixels, keeps the test itself from overflowing.
    const std::int64_t pixels = std::int64_t{pixelsWide} * pixelsHigh;
    if (pixels > limit / samplesPerPixel)
        return {};
    BitmapGeometry g;
    g.pixelsWide = pixelsWide;
    g.pixelsHigh = pixelsHigh;
    g.samplesPerPixel = samplesPerPixel;
    g.hasAlpha = hasAlpha;
    g.isPlanar = isPlanar;
    g.bytesPerRow = isPlanar ? std::int64_t{pixelsWide} : std::int64_t{pixelsWide} * samplesPerPixel;
    g.bitsPerPixel = isPlanar ? 8 : 8 * samplesPerPixel;
    // For 4 x 2 pixels with 3 samples, meshed gives rows of 12 bytes and one plane of 24; planar
    // gives rows of 4 and three planes of 8.
    g.bytesPerPlane = g.bytesPerRow * pixelsHigh;
    g.numberOfPlanes = isPlanar ? samplesPerPixel : 1;
    return g;
}

std::optional<Bitmap> Bitmap::create(int pixelsWide, int pixelsHigh, int samplesPerPixel,
                                     bool hasAlpha, bool isPlanar)
{
    const BitmapGeometry g =
        makeBitmapGeometry(pixelsWide, pixelsHigh, samplesPerPixel, hasAlpha, isPlanar);
    if (g.bytesPerPlane == 0)
        return std::nullopt;
    const auto bytes = static_cast<std::size_t>(g.bytesPerPlane) * g.numberOfPlanes;
    // calloc hands out fresh zero pages for large sizes, so zeroing costs nothing up front.
    auto* p = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (!p)
        return std::nullopt;
    return Bitmap(g, std::unique_ptr<std::uint8_t[], Free>(p));
}

std::optional<Bitmap> Bitmap::copy() const
{
    const std::size_t bytes = byteCount();
    auto* p = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (!p)
        return std::nullopt;
    std::memcpy(p, data_.get(), bytes);
    return Bitmap(geometry_, std::unique_ptr<std::uint8_t[], Free>(p));
}

BitmapPlanes Bitmap::getBitmapDataPlanes()
{
    BitmapPlanes planes{};
    for (int i = 0; i < geometry_.numberOfPlanes && i < static_cast<int>(planes.size()); ++i)
        planes[i] = plane(i);
    return planes;
}

bool operator==(const Bitmap& a, const Bitmap& b)
{
    // The geometries must be compared first: once they agree, a's byte count holds for b too and
    // memcmp stays inside both buffers.
    return a.geometry_ == b.geometry_ &&
           std::memcmp(a.data_.get(), b.data_.get(), a.byteCount()) == 0;
}

} // namespace nimbra
