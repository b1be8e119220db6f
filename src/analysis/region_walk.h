#pragma once

#include "image/geometry.h"

#include <cstdint>
#include <vector>

namespace nimbra {

// A stretch of consecutive bitmap columns.
struct ColumnRun
{
    std::int64_t first = 0;
    std::int64_t count = 0;
    friend bool operator==(const ColumnRun&, const ColumnRun&) = default;
};

// The pixels a pass over an image region samples: every visited column (as runs) with every
// visited row. The pass walks i = 0, 1, ... while float(i) < width with x = float(i) + origin.x,
// and rows likewise, and samples column trunc(x), row trunc(imageHeight) - trunc(y) - 1. Beyond
// 2^24 float steps repeat or skip columns; a repeated column or row is listed again, so the walk
// counts a pixel as often as the loops sample it. Points outside the bitmap are left out.
struct RegionWalk
{
    std::vector<std::int64_t> rows; // bitmap rows, ascending (top row first)
    std::vector<ColumnRun> columnRuns;

    std::int64_t pixelsPerRow() const;
    std::int64_t pixelCount() const;
    bool empty() const { return rows.empty() || columnRuns.empty(); }
};

RegionWalk planRegionWalk(const Rect& region, float imageHeight, int pixelsWide, int pixelsHigh);

// The same pixels, each once: rows unique, runs disjoint. For passes that change pixels, where a
// second visit changes nothing.
RegionWalk distinctPixels(RegionWalk walk);

} // namespace nimbra
