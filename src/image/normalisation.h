#pragma once

#include "image/image.h"

#include <QString>
#include <optional>

namespace nimbra {

// The resolution step: the image at 72 dpi, and the resolution it had, in single precision:
// horizontalDPI = pixels wide / points wide x 72, verticalDPI likewise, for every image.
struct ResolutionConversion
{
    // The input itself when its size in points already equals its pixels; empty only with error.
    std::optional<Image> image;
    float horizontalDPI = 0.0f;
    float verticalDPI = 0.0f;
    QString error; // the memory for the copy could not be had
};

// Brings an image to 72 dpi. An image whose size in points equals its pixels comes back unchanged,
// whatever its layout. Otherwise the pixels are copied into a new 8-bit RGB image of the same
// arrangement (planar stays planar), one point per pixel; a fourth sample is dropped.
ResolutionConversion convertNon72dpiImages(const Image& image);

// The meshing step. Not planar: no image and no error. Planar: a new meshed 8-bit RGB image with
// rows of exactly 3 x width bytes, one point per pixel; an alpha plane is not copied. Empty with
// an error when the memory cannot be had.
struct MeshedConversion
{
    std::optional<Image> image;
    QString error;
};
MeshedConversion convertPlanarImageToNonPlanar(const Image& image);

// Both steps in order, as a newly loaded or pasted image goes through them: the resolution step
// gives A, the meshing step B, and the result is B when there is one, else A.
struct NormalisedImage
{
    std::optional<Image> image; // empty only with error
    float horizontalDPI = 0.0f;
    float verticalDPI = 0.0f;
    QString error;
};
NormalisedImage normaliseImage(const Image& image);

} // namespace nimbra
