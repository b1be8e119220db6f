#pragma once

#include "analysis/region_selection.h"
#include "analysis/sampler.h"
#include "image/bitmap.h"
#include "image/geometry.h"
#include "image/image_geometry.h"

#include <optional>

namespace nimbra {

// Paints the reveal colour into every pixel of region (walked as the scatter-gram pass walks it)
// that the selection takes, deciding by the pixel's own values before it is painted. bitmap is
// the working copy of the displayed bitmap; an alpha sample is never touched. rgbCombo is the
// pair whose bins the selection names. Layouts the pass cannot read are left unchanged.
void colorReflectedPixels(Bitmap& bitmap, const ImageGeometry& geometry, const Rect& region,
                          int rgbCombo, const RegionSelection& selection, RevealColour colour = {},
                          int threadCount = 0);

// A fresh copy of the displayed bitmap with the region's pixels painted; nullopt when the copy
// cannot be made.
std::optional<Bitmap> reflectWhitePixels(const Bitmap& displayedBitmap,
                                         const ImageGeometry& geometry, const Rect& region,
                                         int rgbCombo, const RegionSelection& selection,
                                         RevealColour colour = {}, int threadCount = 0);

} // namespace nimbra
