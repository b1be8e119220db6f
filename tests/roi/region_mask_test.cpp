/*
 * Checks that binMaskForPath agrees with the plain rule that a bin belongs to the mask when the
 * path contains its corner (x, y). The parameterised test draws random paths of many kinds and
 * compares the mask with one built by maskByContainment, naming the first bin that differs. Two
 * further tests cover rectangles whose bin counts are known in advance and an outline with
 * non-finite points.
 */
#include "roi/region_mask.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace nimbra {
namespace {

// The definition the mask must reproduce: one containment test per bin corner.
BinMask maskByContainment(const BezierPath& path)
{
    BinMask mask;
    for (int y = 0; y < BinMask::side; ++y)
        for (int x = 0; x < BinMask::side; ++x)
            mask.set(x, y, path.containsPoint(Point{float(x), float(y)}));
    return mask;
}

// Adds up the stored values, so the result is a number of bins only as long as a set bin is stored
// as 1.
int binCount(const BinMask& mask)
{
    int count = 0;
    for (int i = 0; i < BinMask::side * BinMask::side; ++i)
        count += mask.data()[i];
    return count;
}

// The first bin where the two masks differ, for the failure message.
std::string firstDifference(const BinMask& a, const BinMask& b)
{
    for (int y = 0; y < BinMask::side; ++y)
        for (int x = 0; x < BinMask::side; ++x)
            if (a.contains(x, y) != b.contains(x, y))
                return "bin (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "none";
}

using Generator = std::function<BezierPath(std::mt19937&)>;

// One kind of path and how many to try. Each sample costs the reference mask a containment test
// per bin, 256 * 256 = 65,536 in all, so samples largely decides how long a case runs.
struct MaskCase
{
    std::string name;
    Generator make;
    int samples;
};

// GoogleTest finds this by argument type and shows the name in place of the raw bytes of the
// struct.
void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.name;
}

float uniform(std::mt19937& rng, float lo, float hi)
{
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// Both ends are included here, whereas uniform leaves out hi; a range of 0 to 255 can therefore
// hit the first and the last bin.
float whole(std::mt19937& rng, int lo, int hi)
{
    return float(std::uniform_int_distribution<int>(lo, hi)(rng));
}

BezierPath randomPolygon(std::mt19937& rng, int vertices, bool wholeNumbers, float lo, float hi)
{
    BezierPath path;
    for (int i = 0; i < vertices; ++i) {
        // Whole coordinates put vertices exactly on bin corners, where the mask and containsPoint
        // have to settle ties on an edge in the same way.
        const Point p = wholeNumbers
                            ? Point{whole(rng, int(lo), int(hi)), whole(rng, int(lo), int(hi))}
                            : Point{uniform(rng, lo, hi), uniform(rng, lo, hi)};
        if (i == 0)
            path.moveToPoint(p);
        else
            path.lineToPoint(p);
    }
    // With two vertices, closing only runs back along the same segment, which gives the case of an
    // outline without area.
    path.closePath();
    return path;
}

// A free-hand drag: small steps in a wandering direction, crossing itself, left open.
BezierPath randomLasso(std::mt19937& rng, int vertices)
{
    BezierPath path;
    Point p{uniform(rng, 60, 196), uniform(rng, 60, 196)};
    path.moveToPoint(p);
    float heading = uniform(rng, 0, 6.283f);
    for (int i = 1; i < vertices; ++i) {
        // The heading turns by at most 0.4 radians a step, so the line bends gradually and loops
        // over itself instead of jumping about.
        heading += uniform(rng, -0.4f, 0.4f);
        const float step = uniform(rng, 0.2f, 4.0f);
        p = Point{p.x + step * std::cos(heading), p.y + step * std::sin(heading)};
        path.lineToPoint(p);
    }
    return path;
}

BezierPath randomCurves(std::mt19937& rng)
{
    BezierPath path;
    path.moveToPoint({uniform(rng, -20, 276), uniform(rng, -20, 276)});
    for (int i = 0; i < 4; ++i) {
        // The points may lie up to 60 outside the square on each side, so curves also leave it and
        // come back in.
        const auto q = [&] { return Point{uniform(rng, -60, 316), uniform(rng, -60, 316)}; };
        path.curveToPoint(q(), q(), q());
    }
    return path;
}

class RegionMaskMatchesContainment : public testing::TestWithParam<MaskCase>
{
};

TEST_P(RegionMaskMatchesContainment, AtEveryBinCorner)
{
    const MaskCase& c = GetParam();
    // Every case starts again from the same seed, so adding or reordering cases does not change
    // the paths of the others. Within a case the samples share the generator, so each one depends
    // on those before it.
    std::mt19937 rng(20240611);
    for (int i = 0; i < c.samples; ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        const BezierPath path = c.make(rng);
        const BinMask fast = binMaskForPath(path);
        const BinMask reference = maskByContainment(path);
        // Comparing inside EXPECT_TRUE avoids printing whole masks, and firstDifference runs only
        // when the check fails.
        EXPECT_TRUE(fast == reference)
            << "first difference at " << firstDifference(fast, reference);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RegionMaskMatchesContainment,
    testing::Values(
        MaskCase{"empty", [](std::mt19937&) { return BezierPath{}; }, 1},
        MaskCase{"polygons with whole vertices",
                 [](std::mt19937& rng) { return randomPolygon(rng, 7, true, 0, 255); }, 8},
        MaskCase{"polygons with fractional vertices",
                 [](std::mt19937& rng) { return randomPolygon(rng, 9, false, 0, 256); }, 8},
        MaskCase{"polygons partly outside the square",
                 [](std::mt19937& rng) { return randomPolygon(rng, 6, false, -200, 456); }, 6},
        MaskCase{"self-crossing lassos", [](std::mt19937& rng) { return randomLasso(rng, 400); },
                 4},
        MaskCase{"ovals",
                 [](std::mt19937& rng) {
                     return BezierPath::bezierPathWithOvalInRect(
                         makeRect(uniform(rng, -40, 200), uniform(rng, -40, 200),
                                  uniform(rng, 0, 300), uniform(rng, 0, 300)));
                 },
                 3},
        MaskCase{"ovals with whole corners",
                 [](std::mt19937& rng) {
                     // A corner of at most 100 plus a size of at most 156 stays within 256, so
                     // these ovals are never clipped.
                     return BezierPath::bezierPathWithOvalInRect(
                         makeRect(whole(rng, 0, 100), whole(rng, 0, 100), whole(rng, 0, 156),
                                  whole(rng, 0, 156)));
                 },
                 2},
        MaskCase{"curves", randomCurves, 2},
        MaskCase{"rectangles with fractional corners",
                 [](std::mt19937& rng) {
                     return BezierPath::bezierPathWithRect(
                         makeRect(uniform(rng, -20, 250), uniform(rng, -20, 250),
                                  uniform(rng, 0, 200), uniform(rng, 0, 200)));
                 },
                 6},
        MaskCase{"lone points and segments",
                 [](std::mt19937& rng) { return randomPolygon(rng, 2, true, 0, 255); }, 3}));

struct RectCountCase
{
    Rect rect;
    int bins;
};

TEST(RegionMask, RectangleWithWholeCornersHoldsWidthTimesHeightBins)
{
    // The left and bottom edges count and the right and top edges do not, so a whole-numbered
    // rectangle holds exactly width times height bins. The one at (-10, -10) with size 20 by 30
    // keeps columns 0 to 9 and rows 0 to 19, and the one starting at 250 keeps columns 250 to 255.
    const std::vector<RectCountCase> cases = {
        {makeRect(10, 20, 30, 40), 30 * 40},
        {makeRect(0, 0, 256, 256), 256 * 256},
        {makeRect(0, 0, 1, 1), 1},
        {makeRect(255, 255, 1, 1), 1},
        {makeRect(-10, -10, 20, 5), 10 * 0},   // wholly below the square
        {makeRect(-10, -10, 20, 30), 10 * 20}, // clipped on two sides
        {makeRect(250, 100, 50, 3), 6 * 3},
        {makeRect(-100, -100, 500, 500), 256 * 256},
        {makeRect(40, 40, 0, 10), 0},
        {makeRect(40.5f, 40, 2, 1), 2},    // columns 41 and 42
        {makeRect(40.5f, 40, 1.5f, 1), 1}, // column 41 only: 42 is on the right edge
    };
    for (const RectCountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.origin.x << ", " << c.rect.origin.y << ", "
                                        << c.rect.size.width << ", " << c.rect.size.height);
        const BinMask mask = binMaskForPath(BezierPath::bezierPathWithRect(c.rect));
        EXPECT_EQ(binCount(mask), c.bins);
    }
    const BinMask mask = binMaskForPath(BezierPath::bezierPathWithRect(makeRect(10, 20, 30, 40)));
    EXPECT_TRUE(mask.contains(10, 20));
    // The last bin inside: 10 + 30 - 1 = 39 and 20 + 40 - 1 = 59. The next two checks step onto
    // the right and top edges.
    EXPECT_TRUE(mask.contains(39, 59));
    EXPECT_FALSE(mask.contains(40, 30));
    EXPECT_FALSE(mask.contains(20, 60));
}

TEST(RegionMask, NonFiniteCoordinatesCountNowhere)
{
    BezierPath path;
    path.moveToPoint({10, 10});
    path.lineToPoint({NAN, 50});
    path.lineToPoint({INFINITY, 80});
    path.lineToPoint({100, -INFINITY});
    path.lineToPoint({100, 100});
    // The expectation is whatever containsPoint answers for this outline, so the test demands
    // agreement between the two and states no bin count.
    EXPECT_TRUE(binMaskForPath(path) == maskByContainment(path));
}

} // namespace
} // namespace nimbra
