#pragma once

// A plain pixel-by-pixel walk, written straight from the per-pixel algorithms with its own tables,
// against which the histogram engine is compared.

#include "analysis/bin_mask.h"
#include "analysis/coefficients.h"
#include "analysis/colour_class_counts.h"
#include "image/bitmap.h"
#include "image/geometry.h"
#include "image/image_geometry.h"

#include <cstdint>
#include <vector>

namespace nimbra::reference {

struct ScatterGram
{
    std::vector<std::uint8_t> scatterGramData = std::vector<std::uint8_t>(256 * 768, 0);
    ColourClassCounts counts;
    CoefficientSums sums;
};

struct Region
{
    ColourClassCounts counts;
    RegionSums sums;
};

std::uint32_t getPixelColorValues(const ImageGeometry& geometry, const BitmapPlanes& planes,
                                  Point point);

// Walks currentSelectedRect, columns outer, rows inner, with float bounds, handing each sampled
// value to drawPixelInScatterGram and calculateCoefficients.
ScatterGram calculateScatterGram(Bitmap& displayedBitmap, const ImageGeometry& geometry,
                                 Rect currentSelectedRect, int rgbCombo);

// The counting pass: with a mask, a pixel belongs when its scatter-gram point is in the mask;
// without one (nullptr), when the single-colour test selected by mouseUpHere passes.
Region calculateROIPixelCount(Bitmap& displayedBitmap, const ImageGeometry& geometry,
                              Rect currentSelectedRect, int rgbCombo, const BinMask* mask,
                              Point mouseUpHere = {});

// The reflection into a copy of the displayed bitmap.
Bitmap reflectWhitePixels(const Bitmap& displayedBitmap, const ImageGeometry& geometry,
                          Rect currentSelectedRect, int rgbCombo, const BinMask* mask,
                          Point mouseUpHere = {});

} // namespace nimbra::reference
