/*
 * Checks the plan of which bitmap rows and columns a region visits. The expected answer comes from
 * plain float loops that apply the same steps sample by sample: count in float, add the origin,
 * truncate, flip the rows and drop what lies outside the bitmap. The plan stores columns as runs
 * of first and count, so the tests expand the runs before comparing. Repeated rows and columns are
 * part of the expected result, and a separate test covers their removal.
 */
#include "analysis/region_walk.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace nimbra {
namespace {

// The columns the float loop samples, in order, with the bitmap's bounds applied.
std::vector<std::int64_t> loopColumns(const Rect& r, int pixelsWide)
{
    std::vector<std::int64_t> columns;
    for (int i = 0; static_cast<float>(i) < r.size.width; ++i) {
        // The cast truncates toward zero, so both -0.75 and 0.25 become column 0 and the column is
        // sampled twice. Region values must be finite here, since casting a NaN or an infinity to
        // an integer is undefined.
        const auto column = static_cast<std::int64_t>(static_cast<float>(i) + r.origin.x);
        if (column >= 0 && column < pixelsWide)
            columns.push_back(column);
    }
    return columns;
}

std::vector<std::int64_t> loopRows(const Rect& r, float imageHeight, int pixelsHigh)
{
    std::vector<std::int64_t> rows;
    for (int j = 0; static_cast<float>(j) < r.size.height; ++j) {
        // The image height is truncated before the flip. With height 25.7 and y = 0 the row is 25
        // - 0 - 1 = 24, which a bitmap of 20 rows drops; y = 5 gives row 19, the first one kept.
        const std::int64_t row = static_cast<std::int64_t>(imageHeight) -
                                 static_cast<std::int64_t>(static_cast<float>(j) + r.origin.y) - 1;
        if (row >= 0 && row < pixelsHigh)
            rows.push_back(row);
    }
    // Rows come out descending because y grows upward, while the plan lists them ascending.
    // Sorting keeps the repeats.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::int64_t> expand(const std::vector<ColumnRun>& runs)
{
    std::vector<std::int64_t> columns;
    for (const ColumnRun& run : runs)
        for (std::int64_t k = 0; k < run.count; ++k)
            columns.push_back(run.first + k);
    return columns;
}

TEST(RegionWalk, VisitsWhatTheFloatLoopsSample)
{
    struct Case
    {
        Rect region;
        float imageHeight;
        int pixelsWide, pixelsHigh;
    };
    const Case cases[] = {
        {makeRect(0, 0, 30, 20), 20, 30, 20},
        {makeRect(0, 0, 29.5f, 19.01f), 20, 30, 20},   // bounds round up
        {makeRect(-0.75f, -0.5f, 20, 10), 20, 30, 20}, // column 0 and the bottom row twice
        {makeRect(2.5f, 3.25f, 7.5f, 4.5f), 20, 30, 20},
        {makeRect(-5, -5, 100, 100), 20, 30, 20}, // clipped to the bitmap
        {makeRect(0, 0, 30, 30), 25.7f, 30, 20},  // taller than the bitmap: rows past it dropped
        {makeRect(40, 0, 5, 5), 20, 30, 20},      // beside the bitmap
        {makeRect(0, 0, 0, 5), 20, 30, 20},
        {makeRect(0, 0, -3, 5), 20, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.region.origin.x << ", " << c.region.origin.y << ", "
                                        << c.region.size.width << ", " << c.region.size.height);
        const RegionWalk walk = planRegionWalk(c.region, c.imageHeight, c.pixelsWide, c.pixelsHigh);
        const std::vector<std::int64_t> columns = loopColumns(c.region, c.pixelsWide);
        const std::vector<std::int64_t> rows = loopRows(c.region, c.imageHeight, c.pixelsHigh);
        // Without columns or without rows no pixel is visited, so only emptiness is required, not
        // what the plan holds for the other axis.
        if (columns.empty() || rows.empty()) {
            EXPECT_TRUE(walk.empty());
            continue;
        }
        EXPECT_EQ(expand(walk.columnRuns), columns);
        EXPECT_EQ(walk.rows, rows);
        EXPECT_EQ(walk.pixelCount(), static_cast<std::int64_t>(columns.size() * rows.size()));
    }
}

// Beyond 2^24 the float counter rounds: some columns are sampled twice and some never.
TEST(RegionWalk, RepeatsAndSkipsColumnsWhereFloatsRound)
{
    // Above 2^24 = 16777216 neighbouring floats are 2 apart, and a tie goes to the even mantissa.
    // So i = 16777217 becomes 16777216 again, and i = 16777219 becomes 16777220, which leaves
    // columns 16777217 and 16777219 unsampled.
    const float width = 16777226.0f;
    const int pixelsWide = 16777300;
    const RegionWalk walk = planRegionWalk(makeRect(0, 0, width, 1), 1, pixelsWide, 1);
    ASSERT_EQ(walk.rows, std::vector<std::int64_t>{0});
    std::size_t run = 0;
    std::int64_t k = 0;
    std::int64_t sampled = 0;
    // The loop follows the runs with a cursor, run and k, so nearly 17 million columns need not be
    // stored. Ending with run equal to the number of runs proves that the plan holds no extra
    // columns.
    for (int i = 0; static_cast<float>(i) < width; ++i, ++sampled) {
        const auto column = static_cast<std::int64_t>(static_cast<float>(i) + 0.0f);
        ASSERT_LT(run, walk.columnRuns.size());
        ASSERT_EQ(walk.columnRuns[run].first + k, column) << "at i = " << i;
        if (++k == walk.columnRuns[run].count) {
            ++run;
            k = 0;
        }
    }
    EXPECT_EQ(run, walk.columnRuns.size());
    EXPECT_EQ(walk.pixelsPerRow(), sampled);
    EXPECT_GT(walk.columnRuns.size(), 1u);
}

TEST(RegionWalk, NonFiniteInputsVisitNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN or an infinite origin or image height empties the plan. An infinite size is different:
    // the bitmap's edge bounds it, hence 10 by 10 = 100 pixels in the last check.
    EXPECT_TRUE(planRegionWalk(makeRect(nan, 0, 10, 10), 10, 10, 10).empty());
    EXPECT_TRUE(planRegionWalk(makeRect(0, -inf, 10, 10), 10, 10, 10).empty());
    EXPECT_TRUE(planRegionWalk(makeRect(0, 0, nan, 10), 10, 10, 10).empty());
    EXPECT_TRUE(planRegionWalk(makeRect(0, 0, 10, 10), inf, 10, 10).empty());
    // An endless width stops at the bitmap's edge.
    EXPECT_EQ(planRegionWalk(makeRect(0, 0, inf, inf), 10, 10, 10).pixelCount(), 100);
}

TEST(RegionWalk, DistinctPixelsDropRepeats)
{
    RegionWalk walk;
    // The first three runs cover columns 0 to 3, 0, and 3 to 6. They overlap, so they merge into
    // one run of 7 from column 0, while column 9 stays apart. The 5 by 10 samples shrink to 3 by 8
    // pixels.
    walk.rows = {1, 1, 2, 5, 5};
    walk.columnRuns = {{0, 4}, {0, 1}, {3, 4}, {9, 1}};
    const RegionWalk distinct = distinctPixels(walk);
    EXPECT_EQ(distinct.rows, (std::vector<std::int64_t>{1, 2, 5}));
    EXPECT_EQ(distinct.columnRuns, (std::vector<ColumnRun>{{0, 7}, {9, 1}}));
}

} // namespace
} // namespace nimbra
