#include "roi/region_mask.h"

#include <cmath>
#include <vector>

namespace nimbra {

namespace {

constexpr int side = BinMask::side;

// The rows r in 0..255 with edge.y1 <= r < edge.y2, as [first, last]; first > last when none.
void rowRange(const PathEdge& edge, int& first, int& last)
{
    const double lo = std::ceil(edge.y1);
    const double hi = std::ceil(edge.y2) - 1.0;
    first = lo <= 0.0 ? 0 : lo > side ? side : static_cast<int>(lo);
    last = hi >= side - 1 ? side - 1 : hi < -1.0 ? -1 : static_cast<int>(hi);
}

} // namespace

// For an integer x, a crossing at xc counts when xc <= x, that is when ceil(xc) <= x. So each
// crossing's winding is added at column ceil(xc) (0 for any crossing left of the square, none
// for one right of it) and a running sum along the row gives every bin's winding number: a
// counting sort of the crossings, with exactly containsPoint's comparisons.
BinMask binMaskForPath(const BezierPath& path)
{
    std::vector<int> windingSteps(std::size_t(side) * side, 0);
    for (const PathEdge& edge : flattenedEdges(path)) {
        int first = 0, last = 0;
        rowRange(edge, first, last);
        for (int r = first; r <= last; ++r) {
            const double y = r;
            if (!edgeCrossesLine(edge, y))
                continue;
            const double x = edgeCrossingX(edge, y);
            if (!(x <= side - 1)) // right of every bin corner, or not a number
                continue;
            const int column = x <= 0.0 ? 0 : static_cast<int>(std::ceil(x));
            windingSteps[std::size_t(r) * side + std::size_t(column)] += edge.winding;
        }
    }

    BinMask mask;
    std::uint8_t* bins = mask.data();
    for (int r = 0; r < side; ++r) {
        const int* steps = windingSteps.data() + std::size_t(r) * side;
        std::uint8_t* row = bins + std::size_t(r) * side;
        int winding = 0;
        for (int x = 0; x < side; ++x) {
            winding += steps[x];
            row[x] = winding != 0 ? 1 : 0;
        }
    }
    return mask;
}

} // namespace nimbra
