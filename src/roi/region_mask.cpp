#include "roi/region_mask.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nimbra {

namespace {

constexpr int side = BinMask::side;

struct Crossing
{
    double x;
    int winding;
};

// The rows r in 0..255 with edge.y1 <= r < edge.y2, as [first, last]; first > last when none.
void rowRange(const PathEdge& edge, int& first, int& last)
{
    const double lo = std::ceil(edge.y1);
    const double hi = std::ceil(edge.y2) - 1.0;
    first = lo <= 0.0 ? 0 : lo > side ? side : static_cast<int>(lo);
    last = hi >= side - 1 ? side - 1 : hi < -1.0 ? -1 : static_cast<int>(hi);
}

} // namespace

BinMask binMaskForPath(const BezierPath& path)
{
    BinMask mask;
    const std::vector<PathEdge> edges = flattenedEdges(path);

    // Crossings grouped by row in one array: count, then fill.
    std::vector<int> rowStart(side + 1, 0);
    for (const PathEdge& edge : edges) {
        int first = 0, last = 0;
        rowRange(edge, first, last);
        for (int r = first; r <= last; ++r)
            ++rowStart[std::size_t(r) + 1];
    }
    for (int r = 0; r < side; ++r)
        rowStart[std::size_t(r) + 1] += rowStart[std::size_t(r)];
    std::vector<Crossing> crossings(static_cast<std::size_t>(rowStart[side]));
    std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
    for (const PathEdge& edge : edges) {
        int first = 0, last = 0;
        rowRange(edge, first, last);
        for (int r = first; r <= last; ++r) {
            // The same test and the same crossing arithmetic as containsPoint().
            const double y = r;
            if (!edgeCrossesLine(edge, y))
                continue;
            crossings[std::size_t(fill[std::size_t(r)]++)] =
                Crossing{edgeCrossingX(edge, y), edge.winding};
        }
    }

    for (int r = 0; r < side; ++r) {
        const auto begin = crossings.begin() + rowStart[std::size_t(r)];
        // Not-a-number crossings never satisfy x <= px: drop them before sorting.
        const auto end = std::remove_if(begin, crossings.begin() + fill[std::size_t(r)],
                                        [](const Crossing& c) { return std::isnan(c.x); });
        std::sort(begin, end, [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        std::uint8_t* row = mask.data() + std::size_t(r) * side;
        int winding = 0;
        auto next = begin;
        for (int x = 0; x < side; ++x) {
            const double px = x;
            while (next != end && next->x <= px)
                winding += (next++)->winding;
            row[x] = winding != 0 ? 1 : 0;
        }
    }
    return mask;
}

} // namespace nimbra
