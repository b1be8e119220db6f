/*
 * Allocates zeroed bins for a valid pair and totals them.
 */
#include "analysis/joint_histogram.h"

#include "analysis/channel_pair.h"

#include <numeric>

namespace nimbra {

JointHistogram::JointHistogram(int rgbCombo)
    : rgbCombo_(normalizedRgbCombo(rgbCombo)), counts_(binCount, 0)
{}

std::int64_t JointHistogram::totalCount() const
{
    // A plain 0 would sum in int.
    return std::accumulate(counts_.begin(), counts_.end(), std::int64_t{0});
}

} // namespace nimbra
