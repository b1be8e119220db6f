#pragma once

#include "analysis/coefficients.h"
#include "analysis/colour_class_counts.h"
#include "analysis/joint_histogram.h"
#include "image/bitmap.h"
#include "image/geometry.h"
#include "image/image_geometry.h"

#include <cstdint>
#include <optional>

namespace nimbra {

// Everything one pass over the image region gives, all for the same pixels and pair.
struct ScatterGramPass
{
    // 256 x 256 meshed RGB, bin (x, y) at column x of row 255 - y. nullopt when the bitmap could
    // not be created; then nothing was sampled and the counts and sums are 0.
    std::optional<Bitmap> scatterGramBitmap;
    ColourClassCounts counts;
    CoefficientSums sums;
    JointHistogram histogram;
};

// How a pass spreads over threads; the results never depend on it.
struct PassTuning
{
    int threadCount = 0; // 0: one per core
    // Fewer threads are used on small images, so that each has at least this many pixels.
    std::int64_t minimumPixelsPerThread = std::int64_t{1} << 18;
};

// A new all-black scatter-gram bitmap; nullopt when it cannot be created.
std::optional<Bitmap> createScatterGramBitmap();

// The pass of the scatter gram over the pixels of region (see planRegionWalk) of the displayed
// bitmap, for the pair rgbCombo (values outside 0 to 5 count as 0). imageHeight of the geometry
// flips the rows; the samples are read with the bitmap's own layout: meshed with three or more
// samples per pixel, or planar with three or more planes (other layouts sample nothing). When
// the scatter-gram bitmap cannot be created the result has none and all counts are 0.
ScatterGramPass calculateScatterGram(const Bitmap& displayedBitmap, const ImageGeometry& geometry,
                                     const Rect& region, int rgbCombo, int threadCount = 0);
ScatterGramPass calculateScatterGram(const Bitmap& displayedBitmap, const ImageGeometry& geometry,
                                     const Rect& region, int rgbCombo, const PassTuning& tuning);

// What a pass over no pixels gives (no image loaded): a black scatter gram, zero counts.
ScatterGramPass emptyScatterGramPass(int rgbCombo = 0);

// The parts of a pass, each from the histogram alone.
JointHistogram accumulateJointHistogram(const Bitmap& displayedBitmap,
                                        const ImageGeometry& geometry, const Rect& region,
                                        int rgbCombo, const PassTuning& tuning = {});
// Paints every bin that holds a pixel into a 256 x 256 meshed bitmap of three or more samples:
// the X channel's byte x, the Y channel's byte y, the third channel's byte and alpha untouched.
void paintScatterGram(const JointHistogram& histogram, Bitmap& scatterGram);
ColourClassCounts colourClassCounts(const JointHistogram& histogram);
CoefficientSums coefficientSums(const JointHistogram& histogram);

} // namespace nimbra
