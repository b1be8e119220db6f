#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace nimbra {

// The layout of a bitmap as the pixel code reads it. Sizes that grow with the image are 64-bit so
// that images of several gigabytes index without overflow.
struct BitmapGeometry
{
    int pixelsWide = 0;
    int pixelsHigh = 0;
    int samplesPerPixel = 0;
    bool hasAlpha = false;
    bool isPlanar = false;
    std::int64_t bytesPerRow = 0; // per plane when planar
    int bitsPerPixel = 0;         // 8 when planar, 8 x samples when meshed
    std::int64_t bytesPerPlane = 0;
    int numberOfPlanes = 0; // 1 when meshed, one per sample when planar
    friend bool operator==(const BitmapGeometry&, const BitmapGeometry&) = default;
};

// Plane pointers as the analysis reads them: plane 0 only for a meshed bitmap; planes 0, 1, 2 (and 3
// for alpha) for a planar one; the other entries are null.
using BitmapPlanes = std::array<std::uint8_t*, 5>;

// Pixels with 8-bit unsigned samples, rows stored top row first, bytesPerRow apart. Meshed: a
// pixel is samplesPerPixel consecutive bytes red, green, blue (then alpha). Planar: sample k of a
// pixel is at the same index of plane k. The bitmap owns its bytes; copies are explicit.
class Bitmap
{
public:
    // A zero-filled bitmap of the given size, rows without padding. Returns nullopt when the size
    // is not positive or the memory cannot be had.
    static std::optional<Bitmap> create(int pixelsWide, int pixelsHigh, int samplesPerPixel,
                                        bool hasAlpha, bool isPlanar);

    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // An independent bitmap with the same geometry and its own copy of the pixels. Returns nullopt
    // when the memory cannot be had.
    std::optional<Bitmap> copy() const;

    const BitmapGeometry& geometry() const { return geometry_; }
    int pixelsWide() const { return geometry_.pixelsWide; }
    int pixelsHigh() const { return geometry_.pixelsHigh; }
    int samplesPerPixel() const { return geometry_.samplesPerPixel; }
    bool hasAlpha() const { return geometry_.hasAlpha; }
    bool isPlanar() const { return geometry_.isPlanar; }
    std::int64_t bytesPerRow() const { return geometry_.bytesPerRow; }
    int bitsPerPixel() const { return geometry_.bitsPerPixel; }
    std::int64_t bytesPerPlane() const { return geometry_.bytesPerPlane; }
    int numberOfPlanes() const { return geometry_.numberOfPlanes; }

    std::uint8_t* plane(int index) { return data_.get() + index * geometry_.bytesPerPlane; }
    const std::uint8_t* plane(int index) const
    {
        return data_.get() + index * geometry_.bytesPerPlane;
    }
    std::uint8_t* bitmapData() { return data_.get(); }
    const std::uint8_t* bitmapData() const { return data_.get(); }
    std::size_t byteCount() const
    {
        return static_cast<std::size_t>(geometry_.bytesPerPlane) *
               static_cast<std::size_t>(geometry_.numberOfPlanes);
    }

    // The plane pointers; writable in place while the bitmap lives.
    BitmapPlanes getBitmapDataPlanes();

    friend bool operator==(const Bitmap& a, const Bitmap& b);

private:
    struct Free
    {
        void operator()(std::uint8_t* p) const;
    };
    Bitmap(BitmapGeometry geometry, std::unique_ptr<std::uint8_t[], Free> data);

    BitmapGeometry geometry_;
    std::unique_ptr<std::uint8_t[], Free> data_;
};

// The geometry of a bitmap of the given size with rows without padding; all zero when the size is
// not positive or would overflow.
BitmapGeometry makeBitmapGeometry(int pixelsWide, int pixelsHigh, int samplesPerPixel,
                                  bool hasAlpha, bool isPlanar);

} // namespace nimbra
