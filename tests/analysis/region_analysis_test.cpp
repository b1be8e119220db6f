/*
 * Checks the counts, intensity sums and coefficients of a region chosen in the scatter-gram
 * square. The engine first turns an image into a joint histogram, then counts a region from that
 * histogram alone, by mask or by the single-colour test. The parameterised test compares both ways
 * with a reference that walks the pixels again. The remaining tests use one or two hand-picked
 * pixels, whose point, class and sums can be worked out on paper, and a histogram filled by hand.
 */
#include "analysis/number_format.h"
#include "analysis/region_analysis.h"
#include "analysis/scatter_gram.h"
#include "reference_walk.h"
#include "test_images.h"
#include "test_masks.h"

#include <gtest/gtest.h>
#include <vector>

namespace nimbra {
namespace {

using test::Layout;
using test::MaskKind;

// mouseUpHere matters only where mask is none, since the mask count is not given the point.
struct RegionCase
{
    Layout layout;
    int rgbCombo;
    MaskKind mask;
    Point mouseUpHere;
};

void PrintTo(const RegionCase& c, std::ostream* os)
{
    *os << test::layoutName(c.layout) << " pair " << c.rgbCombo << " mask "
        << test::maskName(c.mask) << " mouseUpHere (" << c.mouseUpHere.x << ", " << c.mouseUpHere.y
        << ")";
}

// Four layouts, 8 pairs and 7 mask kinds give 224 cases with the default mouse point. The last
// loop adds 3 single-colour cases whose point (5, 2) has x greater than y.
std::vector<RegionCase> regionCases()
{
    std::vector<RegionCase> cases;
    for (Layout layout : {Layout::meshed3, Layout::meshed4, Layout::planar, Layout::planar4})
        for (int pair : {-1, 0, 1, 2, 3, 4, 5, 6})
            for (MaskKind mask :
                 {MaskKind::none, MaskKind::random, MaskKind::rectangle, MaskKind::disc,
                  MaskKind::origin, MaskKind::bottomRow, MaskKind::leftColumn})
                cases.push_back({layout, pair, mask, {}});
    // The X channel is selected once the stored mouse point lies below the diagonal.
    for (int pair : {0, 3, 4})
        cases.push_back({Layout::meshed3, pair, MaskKind::none, Point{5, 2}});
    return cases;
}

class RegionAgainstReference : public testing::TestWithParam<RegionCase>
{
};

TEST_P(RegionAgainstReference, CountsTheSamePixelsAndSums)
{
    const RegionCase c = GetParam();
    Bitmap bitmap = test::randomBitmap(53, 31, c.layout, 100 + c.rgbCombo);
    const ImageGeometry geometry = test::geometryOf(bitmap);
    const Rect region = test::wholeImage(bitmap);
    const BinMask mask = test::makeMask(c.mask, static_cast<std::uint32_t>(c.rgbCombo + 9));
    const bool outline = c.mask != MaskKind::none;

    const JointHistogram histogram = accumulateJointHistogram(bitmap, geometry, region, c.rgbCombo);
    // The histogram is built the same way for both branches. Only the recount differs, and the
    // reference makes the same choice through a null mask pointer.
    const RegionPixelCount counted = outline
                                         ? calculateROIPixelCount(histogram, mask)
                                         : calculateSingleColorPixelCount(histogram, c.mouseUpHere);
    const reference::Region expected = reference::calculateROIPixelCount(
        bitmap, geometry, region, c.rgbCombo, outline ? &mask : nullptr, c.mouseUpHere);

    EXPECT_EQ(counted.counts, expected.counts);
    EXPECT_EQ(counted.sums, expected.sums);
}

INSTANTIATE_TEST_SUITE_P(RandomImages, RegionAgainstReference, testing::ValuesIn(regionCases()));

// An image of the given pixels in one row.
Bitmap rowOf(const std::vector<std::array<int, 3>>& pixels)
{
    // With a height of 1, y = 0 is the only row, so the bottom-up row order plays no part in these
    // tests.
    Bitmap bitmap = test::makeBitmap(static_cast<int>(pixels.size()), 1, Layout::meshed3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        test::setPixel(bitmap, static_cast<int>(i), 0, pixels[i][0], pixels[i][1], pixels[i][2]);
    return bitmap;
}

RegionPixelCount countIn(const Bitmap& bitmap, int rgbCombo, const BinMask& mask)
{
    const JointHistogram histogram = accumulateJointHistogram(bitmap, test::geometryOf(bitmap),
                                                              test::wholeImage(bitmap), rgbCombo);
    return calculateROIPixelCount(histogram, mask);
}

BinMask binsOf(std::initializer_list<std::pair<int, int>> bins)
{
    BinMask mask;
    for (auto [x, y] : bins)
        mask.set(x, y, true);
    return mask;
}

TEST(RegionAnalysis, WholeSquareRegionCountsLikeTheWholeImage)
{
    // A mask over the full square must lose no pixel: the class counts rebuilt from the pass's
    // histogram have to match those the pass itself reported.
    const Bitmap bitmap = test::randomBitmap(40, 30, Layout::meshed4, 3);
    const ScatterGramPass pass =
        calculateScatterGram(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 2, 1);
    const RegionPixelCount region =
        calculateROIPixelCount(pass.histogram, test::makeMask(MaskKind::everything));
    EXPECT_EQ(region.counts, pass.counts);
}

TEST(RegionAnalysis, PixelBelongsByItsPairsPoint)
{
    // The pixel is red 200, green 100, blue 50, and a point is written (x, y). Pair 0 puts green
    // on X and red on Y, giving (100, 200); pair 3 gives (50, 100), blue against green; pair 5
    // swaps those two to (100, 50). So the same mask bin holds the pixel under one pair and misses
    // it under another.
    const Bitmap bitmap = rowOf({{200, 100, 50}});
    EXPECT_EQ(getScatterGramPixelLocation((200u << 16) + (100u << 8) + 50u, 0), (Point{100, 200}));
    EXPECT_EQ(getScatterGramPixelLocation((200u << 16) + (100u << 8) + 50u, 3), (Point{50, 100}));
    EXPECT_EQ(getScatterGramPixelLocation((200u << 16) + (100u << 8) + 50u, 5), (Point{100, 50}));
    EXPECT_EQ(countIn(bitmap, 0, binsOf({{100, 200}})).counts.totalPixelCount, 1);
    EXPECT_EQ(countIn(bitmap, 0, binsOf({{50, 100}})).counts.totalPixelCount, 0);
    EXPECT_EQ(countIn(bitmap, 3, binsOf({{50, 100}})).counts.totalPixelCount, 1);
    EXPECT_EQ(countIn(bitmap, 3, binsOf({{100, 200}})).counts.totalPixelCount, 0);
}

TEST(RegionAnalysis, SumsOfSingleRegionPixels)
{
    // The colocalized sums take an intensity only when the other channel of the pair is lit too.
    // Green 100 alone adds to the plain X sum and nothing else, while red 50 with green 100 adds
    // to all four sums.
    const BinMask all = test::makeMask(MaskKind::everything);
    RegionSums greenOnly;
    greenOnly.sumROIPixelsXAxis = 100;
    EXPECT_EQ(countIn(rowOf({{0, 100, 0}}), 0, all).sums, greenOnly);

    RegionSums both;
    both.sumROIColocPixelsYAxis = 50;
    both.sumROIPixelsYAxis = 50;
    both.sumROIColocPixelsXAxis = 100;
    both.sumROIPixelsXAxis = 100;
    EXPECT_EQ(countIn(rowOf({{50, 100, 0}}), 0, all).sums, both);
}

TEST(RegionAnalysis, BluePixelAtTheOriginCountsWhenTheOriginIsInside)
{
    // Pair 0 looks at red and green only, so blue 200 still lands on (0, 0). The third channel
    // does not move the point, but it decides the colour class: blue here, not black.
    const RegionPixelCount in = countIn(rowOf({{0, 0, 200}}), 0, binsOf({{0, 0}}));
    EXPECT_EQ(in.counts.bluePixelCount, 1);
    EXPECT_EQ(in.counts.totalPixelCount, 1);
    EXPECT_EQ(countIn(rowOf({{0, 0, 200}}), 0, binsOf({{1, 0}})).counts.totalPixelCount, 0);
}

TEST(RegionAnalysis, M1AndM2FollowTheRegionSums)
{
    // M1 belongs to the Y channel and M2 to X. Two pixels of red 100 give M1 = 0 / 200 = 0, but M2
    // has a zero total and is nan. In the second image the colocalized sums equal the plain ones,
    // 265 for red and 21 for green, so both are 1. The blue 7 does not stop a pixel from
    // colocalizing.
    const BinMask all = test::makeMask(MaskKind::everything);
    // Only red lit under pair 0 (red on Y): nothing colocalizes, and no X intensity at all.
    const RegionCoefficients redOnly =
        computeRegionCoefficients(countIn(rowOf({{100, 0, 0}, {100, 0, 0}}), 0, all).sums);
    EXPECT_EQ(formatCoefficient(redOnly.colocalization_M1), "0.0000");
    EXPECT_EQ(formatCoefficient(redOnly.colocalization_M2), "nan");

    const RegionCoefficients lit =
        computeRegionCoefficients(countIn(rowOf({{10, 20, 0}, {255, 1, 7}}), 0, all).sums);
    EXPECT_EQ(formatCoefficient(lit.colocalization_M1), "1.0000");
    EXPECT_EQ(formatCoefficient(lit.colocalization_M2), "1.0000");

    const RegionCoefficients none = computeRegionCoefficients(RegionSums{});
    EXPECT_EQ(formatCoefficient(none.colocalization_M1), "nan");
}

TEST(RegionAnalysis, SingleColourTestOnPackedValues)
{
    struct Row
    {
        std::uint32_t packed;
        int rgbCombo;
        Point mouseUpHere;
        bool matched;
    };
    // Packed values hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xC80000 is
    // red 200. A match needs the selected channel lit and both others at zero. The default point
    // selects the Y channel.
    const Row rows[] = {
        {0xC80000, 0, {}, true},     // red alone, red on Y
        {0xC80100, 0, {}, false},    // and a little green
        {0xC80001, 0, {}, false},    // and a little blue (the third channel)
        {0x000000, 0, {}, false},    // black
        {0x00C800, 0, {}, false},    // green alone is the X channel
        {0x00C800, 0, {5, 2}, true}, // selected once the point is below the diagonal
        {0x00C800, 2, {}, true},     // green is the Y channel of pair 2
        {0x0000C8, 4, {}, true},     // blue on Y
        {0x0000C8, 9, {}, false},    // out of range counts as pair 0
    };
    for (const Row& r : rows) {
        // std::dec puts the stream back to decimal, otherwise the pair would be printed in hex as
        // well.
        SCOPED_TRACE(testing::Message()
                     << std::hex << r.packed << std::dec << " pair " << r.rgbCombo);
        EXPECT_EQ(roiSingleSelectedColorMatched(r.packed, r.rgbCombo, r.mouseUpHere), r.matched);
    }
}

TEST(RegionAnalysis, RecountIsIndependentOfThePixelsCounted)
{
    // A region recount reads the histogram only, so a histogram with huge counts is as good
    // as an image that large.
    JointHistogram histogram(0);
    // The bin has x = 3, y = 5 and no third channel, so under pair 0 it is red 5 with green 3,
    // which is yellow. The count 2^40 does not fit in 32 bits, and the Y sum is five times that,
    // so counts and sums both need 64 bits.
    histogram.data()[JointHistogram::key(false, 3, 5)] = std::int64_t{1} << 40;
    const RegionPixelCount region = calculateROIPixelCount(histogram, binsOf({{3, 5}}));
    EXPECT_EQ(region.counts.yellowPixelCount, std::int64_t{1} << 40);
    EXPECT_EQ(region.sums.sumROIPixelsYAxis, (std::int64_t{1} << 40) * 5);
}

} // namespace
} // namespace nimbra
