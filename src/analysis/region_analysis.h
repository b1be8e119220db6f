#pragma once

#include "analysis/bin_mask.h"
#include "analysis/coefficients.h"
#include "analysis/colour_class_counts.h"
#include "analysis/joint_histogram.h"
#include "analysis/region_selection.h"
#include "image/geometry.h"

#include <cstdint>

namespace nimbra {

// The pixels of the last pass that a scatter-gram region takes: their colour classes (the roi...
// counters; totalPixelCount is roiTotalPixelCount) and the sums behind M1 and M2.
struct RegionPixelCount
{
    ColourClassCounts counts;
    RegionSums sums;
    friend bool operator==(const RegionPixelCount&, const RegionPixelCount&) = default;
};

// From the histogram of the last pass, with that pass's pair; 2 x 65,536 bin visits whatever the
// image's size.
RegionPixelCount calculateROIPixelCount(const JointHistogram& histogram,
                                        const RegionSelection& selection);
// A drawn region: the pixels whose bin is in the mask.
RegionPixelCount calculateROIPixelCount(const JointHistogram& histogram, const BinMask& mask);
// No region drawn: the single-colour test.
RegionPixelCount calculateSingleColorPixelCount(const JointHistogram& histogram,
                                                Point mouseUpHere = {});

// The point (x, y) of a packed pixel value on the scatter gram for the pair.
Point getScatterGramPixelLocation(std::uint32_t packed, int rgbCombo);
// The single-colour test on one packed pixel value for the pair.
bool roiSingleSelectedColorMatched(std::uint32_t packed, int rgbCombo, Point mouseUpHere = {});

} // namespace nimbra
