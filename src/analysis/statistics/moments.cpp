/*
 * Builds a table of exact sums over the scatter gram in which any upper-right quadrant is a single
 * lookup, and turns such sums into Pearson's r. The pixels outside a quadrant follow by
 * subtracting it from the total, with no rounding because everything stays in integers. The table
 * has to be filled from the top row downwards, since each entry reads the one above it.
 */
#include "analysis/statistics/moments.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbra {

namespace {

__extension__ typedef __int128 Int128;

} // namespace

MomentSums operator-(const MomentSums& a, const MomentSums& b)
{
    return {a.n - b.n, a.sx - b.sx, a.sy - b.sy, a.sxx - b.sxx, a.syy - b.syy, a.sxy - b.sxy};
}

double pearsonR(const MomentSums& s)
{
    // One operand is widened before each multiplication; otherwise the product would be formed in
    // 64 bits and could overflow.
    const Int128 numerator = Int128{s.n} * s.sxy - Int128{s.sx} * s.sy;
    const Int128 xSpread = Int128{s.n} * s.sxx - Int128{s.sx} * s.sx;
    const Int128 ySpread = Int128{s.n} * s.syy - Int128{s.sy} * s.sy;
    if (xSpread <= 0 || ySpread <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    // The product of the spreads can pass 128 bits; their roots cannot.
    return static_cast<double>(numerator) /
           (std::sqrt(static_cast<double>(xSpread)) * std::sqrt(static_cast<double>(ySpread)));
}

std::vector<std::int64_t> pairCounts(const JointHistogram& histogram)
{
    std::vector<std::int64_t> counts(256 * 256);
    const std::int64_t* h = histogram.data();
    // The two entries of a pair lie 65,536 apart: x = 3, y = 2 adds h[515] and h[66051].
    for (int k = 0; k < 256 * 256; ++k)
        counts[static_cast<std::size_t>(k)] = h[k] + h[k | 0x10000];
    return counts;
}

// The extra row and column at 256 stay zero, so the top row can read an entry above itself.
QuadrantMoments::QuadrantMoments(const JointHistogram& histogram)
    : rgbCombo_(histogram.rgbCombo()), table_(257 * 257)
{
    const std::vector<std::int64_t> counts = pairCounts(histogram);
    // Suffix sums from the top-right corner: each entry is its bin plus the entries to its right
    // and above, minus the one they share.
    for (int y = 255; y >= 0; --y) {
        MomentSums row; // the bins x.. 255 of this row
        for (int x = 255; x >= 0; --x) {
            const std::int64_t n = counts[static_cast<std::size_t>(y * 256 + x)];
            if (n != 0) {
                row.n += n;
                row.sx += n * x;
                row.sy += n * y;
                row.sxx += n * x * x;
                row.syy += n * y * y;
                row.sxy += n * x * y;
                maximumX_ = std::max(maximumX_, x);
                maximumY_ = std::max(maximumY_, y);
            }
            // row already holds this row's bins from x to 255, so adding the entry above completes
            // the quadrant without counting a bin twice.
            const MomentSums& above = at(x, y + 1);
            MomentSums& entry =
                table_[static_cast<std::size_t>(y) * 257 + static_cast<std::size_t>(x)];
            entry = {row.n + above.n,     row.sx + above.sx,   row.sy + above.sy,
                     row.sxx + above.sxx, row.syy + above.syy, row.sxy + above.sxy};
        }
    }
}

MomentSums QuadrantMoments::atOrAbove(int t1, int t2) const
{
    // A threshold of 256 or more selects the zero border and gives empty sums; a negative one acts
    // as 0.
    return at(std::clamp(t1, 0, 256), std::clamp(t2, 0, 256));
}

} // namespace nimbra
