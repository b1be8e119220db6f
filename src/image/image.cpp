/*
 * Wraps bitmaps as shared immutable images and converts bitmaps to QImage. Both constructors move
 * their bitmap into one const block that copies of the image then share, while fromBitmap() copies
 * the pixels first and leaves the caller's bitmap alone. toQImage() accepts planar and meshed
 * layouts and writes interleaved rows.
 */
#include "image/image.h"

#include <QImage>

#include <cstring>

namespace nimbra {

Image::Image(Bitmap bitmap)
{
    // Read the dimensions before the next statement moves the bitmap away.
    const Size pixels{static_cast<float>(bitmap.pixelsWide()),
                      static_cast<float>(bitmap.pixelsHigh())};
    d_ = std::make_shared<const Data>(Data{std::move(bitmap), pixels});
}

Image::Image(Bitmap bitmap, Size sizeInPoints)
    : d_(std::make_shared<const Data>(Data{std::move(bitmap), sizeInPoints}))
{
}

std::optional<Image> Image::fromBitmap(const Bitmap& bitmap)
{
    std::optional<Bitmap> copy = bitmap.copy();
    if (!copy)
        return std::nullopt;
    return Image(std::move(*copy));
}

QImage toQImage(const Bitmap& bitmap)
{
    const int w = bitmap.pixelsWide();
    const int h = bitmap.pixelsHigh();
    const bool alpha = bitmap.hasAlpha() && bitmap.samplesPerPixel() >= 4;
    QImage out(w, h, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (out.isNull())
        return out;
    const int outSamples = alpha ? 4 : 3;
    const int spp = bitmap.samplesPerPixel();
    for (int row = 0; row < h; ++row) {
        // QImage pads its rows to a multiple of four bytes: three RGB pixels take 9 bytes but the
        // row takes 12. Hence each row is addressed through scanLine().
        std::uint8_t* dst = out.scanLine(row);
        if (bitmap.isPlanar()) {
            const std::int64_t base = row * bitmap.bytesPerRow();
            for (int c = 0; c < w; ++c)
                for (int s = 0; s < outSamples; ++s)
                    dst[c * outSamples + s] =
                        s < bitmap.numberOfPlanes() ? bitmap.plane(s)[base + c] : 0;
        } else {
            const std::uint8_t* src = bitmap.bitmapData() + row * bitmap.bytesPerRow();
            // With equal sample counts the row is copied without its padding; otherwise surplus
            // samples are dropped, as with four samples and no alpha.
            if (spp == outSamples) {
                std::memcpy(dst, src, static_cast<std::size_t>(w) * outSamples);
            } else {
                for (int c = 0; c < w; ++c)
                    for (int s = 0; s < outSamples; ++s)
                        dst[c * outSamples + s] = s < spp ? src[c * spp + s] : 0;
            }
        }
    }
    return out;
}

} // namespace nimbra
