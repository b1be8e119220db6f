#include "image/normalisation.h"

#include "app/localization.h"

#include <algorithm>
#include <cstring>

namespace nimbra {

namespace {

QString noMemory()
{
    return localized("There is not enough memory to convert the image.");
}

// Plane k of a planar source as red, green and blue; a source of fewer than three planes is grey.
const std::uint8_t* sourcePlane(const Bitmap& source, int k)
{
    return source.plane(source.numberOfPlanes() >= 3 ? k : 0);
}

// Copies planar planes 0, 1, 2 into a new planar bitmap of the same size.
void copyPlanar(const Bitmap& source, Bitmap& dest)
{
    const auto bytes =
        static_cast<std::size_t>(std::min(source.bytesPerPlane(), dest.bytesPerPlane()));
    for (int k = 0; k < 3; ++k)
        std::memcpy(dest.plane(k), sourcePlane(source, k), bytes);
}

// Copies a meshed source into a new meshed 3-sample bitmap of the same size: one to one when the
// source has three bytes a pixel and no padding, else the first three bytes of each pixel.
void copyMeshed(const Bitmap& source, Bitmap& dest)
{
    const std::int64_t sourceBytes = source.bytesPerPlane();
    const std::int64_t destBytes = dest.bytesPerPlane();
    const std::uint8_t* src = source.bitmapData();
    std::uint8_t* dst = dest.bitmapData();
    if (destBytes == sourceBytes) {
        std::memcpy(dst, src, static_cast<std::size_t>(destBytes));
        return;
    }
    const int stride = source.samplesPerPixel();
    if (stride >= 3) {
        // Four bytes a pixel for RGBA and RGBX, the fourth dropped.
        for (std::int64_t j = 0, i = 0; j + 2 < sourceBytes && i + 2 < destBytes;
             j += stride, i += 3) {
            dst[i] = src[j];
            dst[i + 1] = src[j + 1];
            dst[i + 2] = src[j + 2];
        }
        return;
    }
    // One or two samples a pixel: grey, the first sample as red, green and blue.
    for (std::int64_t j = 0, i = 0; j < sourceBytes && i + 2 < destBytes; j += stride, i += 3)
        dst[i] = dst[i + 1] = dst[i + 2] = src[j];
}

// The planes and the destination never overlap; saying so lets the compiler vectorise the loop.
void interleave(const std::uint8_t* __restrict red, const std::uint8_t* __restrict green,
                const std::uint8_t* __restrict blue, std::uint8_t* __restrict dst,
                std::int64_t pixels)
{
    for (std::int64_t i = 0; i < pixels; ++i) {
        dst[3 * i] = red[i];
        dst[3 * i + 1] = green[i];
        dst[3 * i + 2] = blue[i];
    }
}

} // namespace

ResolutionConversion convertNon72dpiImages(const Image& image)
{
    const Bitmap& source = image.bitmap();
    const int w = source.pixelsWide();
    const int h = source.pixelsHigh();
    const Size points = image.size();
    ResolutionConversion result;
    result.horizontalDPI = static_cast<float>(w) / points.width * 72.0f;
    result.verticalDPI = static_cast<float>(h) / points.height * 72.0f;
    if (static_cast<float>(w) == points.width && static_cast<float>(h) == points.height) {
        result.image = image;
        return result;
    }
    std::optional<Bitmap> dest = Bitmap::create(w, h, 3, false, source.isPlanar());
    if (!dest) {
        result.error = noMemory();
        return result;
    }
    if (source.isPlanar())
        copyPlanar(source, *dest);
    else
        copyMeshed(source, *dest);
    result.image = Image(std::move(*dest));
    return result;
}

MeshedConversion convertPlanarImageToNonPlanar(const Image& image)
{
    const Bitmap& source = image.bitmap();
    if (!source.isPlanar())
        return {};
    std::optional<Bitmap> dest =
        Bitmap::create(source.pixelsWide(), source.pixelsHigh(), 3, false, false);
    if (!dest)
        return MeshedConversion{std::nullopt, noMemory()};
    interleave(sourcePlane(source, 0), sourcePlane(source, 1), sourcePlane(source, 2),
               dest->bitmapData(), std::min(source.bytesPerPlane(), dest->bytesPerPlane() / 3));
    return MeshedConversion{Image(std::move(*dest)), QString()};
}

NormalisedImage normaliseImage(const Image& image)
{
    ResolutionConversion a = convertNon72dpiImages(image);
    NormalisedImage result{std::nullopt, a.horizontalDPI, a.verticalDPI, a.error};
    if (!a.image)
        return result;
    MeshedConversion b = convertPlanarImageToNonPlanar(*a.image);
    if (!b.error.isEmpty()) {
        result.error = b.error;
        return result;
    }
    result.image = b.image ? std::move(b.image) : std::move(a.image);
    return result;
}

} // namespace nimbra
