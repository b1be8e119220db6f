#pragma once

#include "analysis/joint_histogram.h"

#include <cstdint>
#include <vector>

namespace nimbra {

// Exact sums over a set of pixels, x the X channel's value and y the Y channel's.
struct MomentSums
{
    std::int64_t n = 0;
    std::int64_t sx = 0;
    std::int64_t sy = 0;
    std::int64_t sxx = 0;
    std::int64_t syy = 0;
    std::int64_t sxy = 0;
    friend bool operator==(const MomentSums&, const MomentSums&) = default;
};

MomentSums operator-(const MomentSums& a, const MomentSums& b);

// Pearson's r of the pixels the sums cover. The products n * sxy and sx * sy are formed exactly
// (128 bits); only the final quotient is a double. NaN when a channel does not vary (or n is 0).
double pearsonR(const MomentSums& sums);

// The sums of every quadrant x >= t1 and y >= t2 of the scatter gram, over all pixels of the
// histogram (black ones included, the third channel merged), from one O(65,536) setup; each
// query after it costs O(1).
class QuadrantMoments
{
public:
    explicit QuadrantMoments(const JointHistogram& histogram);

    int rgbCombo() const { return rgbCombo_; }
    // Every pixel.
    MomentSums all() const { return at(0, 0); }
    // The pixels with x >= t1 and y >= t2; t1 and t2 are clamped to 0..256.
    MomentSums atOrAbove(int t1, int t2) const;
    // The pixels with x < t1 or y < t2.
    MomentSums below(int t1, int t2) const { return all() - atOrAbove(t1, t2); }
    // The largest value of the channel held by some pixel; -1 when there are no pixels.
    int maximumX() const { return maximumX_; }
    int maximumY() const { return maximumY_; }

private:
    const MomentSums& at(int t1, int t2) const
    {
        return table_[static_cast<std::size_t>(t2) * 257 + static_cast<std::size_t>(t1)];
    }

    int rgbCombo_ = 0;
    int maximumX_ = -1;
    int maximumY_ = -1;
    std::vector<MomentSums> table_; // 257 x 257, row t2, column t1
};

// The counts n(x, y) with the third channel merged, 65,536 entries indexed y * 256 + x.
std::vector<std::int64_t> pairCounts(const JointHistogram& histogram);

} // namespace nimbra
