/*
 * Turns an image region into the bitmap rows and column runs that a pass visits. planRegionWalk
 * steps through the region in floats, drops what falls outside the bitmap and keeps repeats, so
 * pixelCount counts a pixel once per visit. distinctPixels takes such a walk and removes the
 * repeats, for callers that paint.
 */
#include "analysis/region_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbra {

namespace {

// The loop counters are 32-bit ints.
constexpr std::int64_t loopLimit = std::numeric_limits<int>::max();

// Truncation toward zero, clamped far outside any bitmap so the conversion stays defined.
std::int64_t truncated(float value)
{
    // Below 2^63, about 9.2e18, so the cast fits in 64 bits.
    constexpr float bound = 4.0e18f;
    if (value >= bound)
        return static_cast<std::int64_t>(bound);
    if (value <= -bound)
        return -static_cast<std::int64_t>(bound);
    return static_cast<std::int64_t>(value);
}

} // namespace

std::int64_t RegionWalk::pixelsPerRow() const
{
    std::int64_t n = 0;
    for (const ColumnRun& run : columnRuns)
        n += run.count;
    return n;
}

std::int64_t RegionWalk::pixelCount() const
{
    return pixelsPerRow() * static_cast<std::int64_t>(rows.size());
}

RegionWalk planRegionWalk(const Rect& region, float imageHeight, int pixelsWide, int pixelsHigh)
{
    RegionWalk walk;
    // A NaN origin or height would pass both bound checks in truncated and reach its cast, which
    // is undefined for NaN.
    if (!std::isfinite(region.origin.x) || !std::isfinite(region.origin.y) ||
        !std::isfinite(imageHeight) || pixelsWide <= 0 || pixelsHigh <= 0)
        return walk;

    for (std::int64_t i = 0; i < loopLimit; ++i) {
        const float fi = static_cast<float>(i);
        if (!(fi < region.size.width))
            break;
        // Columns never decrease with i, so the first one past the bitmap ends the walk.
        const std::int64_t column = truncated(fi + region.origin.x);
        if (column >= pixelsWide)
            break;
        // Truncation sends x between -1 and 0 to column 0, so origin.x = -0.5 with width 2 lists
        // column 0 twice, from -0.5 and 0.5.
        if (column < 0)
            continue;
        if (!walk.columnRuns.empty()) {
            ColumnRun& last = walk.columnRuns.back();
            // A repeated column fails this test and opens a new run: columns 5, 6, 6, 7 become {5,
            // 2} and {6, 2}.
            if (last.first + last.count == column) {
                ++last.count;
                continue;
            }
        }
        walk.columnRuns.push_back({column, 1});
    }
    if (walk.columnRuns.empty())
        return walk;

    const std::int64_t top = truncated(imageHeight);
    for (std::int64_t j = 0; j < loopLimit; ++j) {
        const float fj = static_cast<float>(j);
        if (!(fj < region.size.height))
            break;
        // Rows never increase with j.
        const std::int64_t row = top - truncated(fj + region.origin.y) - 1;
        if (row < 0)
            break;
        if (row >= pixelsHigh)
            continue;
        walk.rows.push_back(row);
    }
    if (walk.rows.empty())
        walk.columnRuns.clear();
    // The loop starts at the bottom row; memory is read fastest from the top.
    std::reverse(walk.rows.begin(), walk.rows.end());
    return walk;
}

RegionWalk distinctPixels(RegionWalk walk)
{
    std::sort(walk.rows.begin(), walk.rows.end());
    walk.rows.erase(std::unique(walk.rows.begin(), walk.rows.end()), walk.rows.end());

    std::sort(walk.columnRuns.begin(), walk.columnRuns.end(),
              [](const ColumnRun& a, const ColumnRun& b) { return a.first < b.first; });
    std::vector<ColumnRun> merged;
    for (const ColumnRun& run : walk.columnRuns) {
        // Touching runs join as well as overlapping ones: {5, 2} and {6, 2} give a count of max(2,
        // 6 + 2 - 5) = 3, columns 5 to 7.
        if (!merged.empty() && run.first <= merged.back().first + merged.back().count) {
            ColumnRun& last = merged.back();
            last.count = std::max(last.count, run.first + run.count - last.first);
        } else {
            merged.push_back(run);
        }
    }
    walk.columnRuns = std::move(merged);
    return walk;
}

} // namespace nimbra
