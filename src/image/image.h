#pragma once

#include "image/bitmap.h"
#include "image/geometry.h"

#include <memory>
#include <optional>

class QImage;

namespace nimbra {

// An immutable picture: a bitmap and its size in points. Copies of an Image share the same
// pixels, which is safe because nothing changes an image once it is made; anything that wants to
// change pixels takes an independent bitmap with bitmapCopy().
class Image
{
public:
    // The size in points equals the bitmap's size in pixels (72 dpi).
    explicit Image(Bitmap bitmap);
    Image(Bitmap bitmap, Size sizeInPoints);

    // An image holding its own copy of the bitmap's pixels; nullopt when the memory cannot be had.
    static std::optional<Image> fromBitmap(const Bitmap& bitmap);

    Size size() const { return d_->size; }
    const Bitmap& bitmap() const { return d_->bitmap; }
    int pixelsWide() const { return d_->bitmap.pixelsWide(); }
    int pixelsHigh() const { return d_->bitmap.pixelsHigh(); }

    // An independent bitmap with the image's pixels; nullopt when the memory cannot be had.
    std::optional<Bitmap> bitmapCopy() const { return d_->bitmap.copy(); }

    // Whether both hold the very same pixels object (not merely equal pixels).
    bool sharesPixelsWith(const Image& other) const { return d_ == other.d_; }

private:
    struct Data
    {
        Bitmap bitmap;
        Size size;
    };
    std::shared_ptr<const Data> d_;
};

// The bitmap as a QImage for display and encoding (RGB888, or RGBA8888 when it has alpha); planar
// bitmaps are meshed on the way. A null QImage when the memory cannot be had.
QImage toQImage(const Bitmap& bitmap);

} // namespace nimbra
