/*
 * Checks the full scatter-gram pass, which samples a region, fills a joint histogram and derives
 * from it the painted 256 by 256 bitmap, the colour class counts and the coefficient sums. The
 * parameterised engine test compares these results with the reference walk over many layouts,
 * pairs, thread counts and regions, and then recomputes each part from the histogram alone.
 * Single-pixel cases state by hand which bin is painted and which class is counted. The last tests
 * cover black images, regions outside the image and the empty pass.
 */
#include "analysis/scatter_gram.h"
#include "reference_walk.h"
#include "test_images.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace nimbra {
namespace {

using test::Layout;

// Random pixels, or one colour everywhere (so that a thread counts one bin past 65,536): red 128,
// green 218, blue 52, so that under pairs 0 and 1 the bin lies on the row where the merge splits
// the histogram between threads.
enum class Fill { random, uniform, black };

// fill comes last and has a default, so cases that leave it out use random pixels.
struct EngineCase
{
    Layout layout;
    int rgbCombo;
    int threads;
    int width;
    int height;
    Rect region; // empty: the whole image
    Fill fill = Fill::random;
};

void PrintTo(const EngineCase& c, std::ostream* os)
{
    *os << test::layoutName(c.layout) << " " << c.width << "x" << c.height << " pair " << c.rgbCombo
        << " threads " << c.threads << " region (" << c.region.origin.x << ", " << c.region.origin.y
        << ", " << c.region.size.width << ", " << c.region.size.height << ") "
        << (c.fill == Fill::random    ? "random"
            : c.fill == Fill::uniform ? "uniform"
                                      : "black");
}

// Each layout gets 27 cases, 108 in total: 16 over the pairs, 3 small or narrow shapes, 3
// fractional regions, 4 filled images and 1 with many threads.
std::vector<EngineCase> engineCases()
{
    std::vector<EngineCase> cases;
    for (Layout layout : {Layout::meshed3, Layout::meshed4, Layout::planar, Layout::planar4}) {
        for (int pair : {-1, 0, 1, 2, 3, 4, 5, 6}) {
            cases.push_back({layout, pair, 1, 37, 23, {}});
            cases.push_back({layout, pair, 4, 101, 67, {}});
        }
        cases.push_back({layout, 3, 1, 1, 1, {}});
        cases.push_back({layout, 1, 3, 300, 7, {}});
        cases.push_back({layout, 5, 2, 5, 301, {}});
        // Fractional and offset regions: the float loops repeat column 0 from origin -0.75,
        // round the bounds up, and start inside the image.
        cases.push_back({layout, 0, 1, 64, 40, makeRect(-0.75f, -0.5f, 63.0f, 39.0f)});
        // Width 30.5 from 3.5 samples columns 3 to 33, which is 31 of them, and height 11.75 from
        // 2.25 samples y from 2 to 13, which is 12.
        cases.push_back({layout, 2, 3, 64, 40, makeRect(3.5f, 2.25f, 30.5f, 11.75f)});
        // Rounding the bounds up turns 63.2 by 39.9 into 64 by 40 samples, the whole image.
        cases.push_back({layout, 4, 1, 64, 40, makeRect(0, 0, 63.2f, 39.9f)});
        // More than 65,536 pixels in one bin for one thread; the black image is too narrow for
        // whole runs of sixteen, so every black pixel is counted one by one.
        cases.push_back({layout, 1, 1, 300, 260, {}, Fill::uniform});
        // These 240,000 pixels share one bin, so with two threads at least one of them counts
        // 120,000 or more there.
        cases.push_back({layout, 0, 2, 600, 400, {}, Fill::uniform});
        cases.push_back({layout, 4, 2, 600, 400, {}, Fill::uniform});
        // 15 by 5000 is 75,000 black pixels, again past 65,536, on a single thread.
        cases.push_back({layout, 0, 1, 15, 5000, {}, Fill::black});
        // More threads than rows to go round: threads that start late take none, and the bins
        // are merged in slices of two rows.
        cases.push_back({layout, 2, 64, 300, 200, {}});
    }
    return cases;
}

class EngineAgainstReference : public testing::TestWithParam<EngineCase>
{
};

TEST_P(EngineAgainstReference, GivesTheSameScatterGramCountsAndSums)
{
    const EngineCase c = GetParam();
    Bitmap bitmap = test::randomBitmap(c.width, c.height, c.layout,
                                       static_cast<std::uint32_t>(c.width * 7919 + c.rgbCombo));
    // The fill replaces the three colour samples and leaves alpha random, so alpha must not
    // influence the result. For k = 2 the sum 128 + 180 = 308 wraps to 52 in a byte.
    if (c.fill != Fill::random)
        for (int row = 0; row < c.height; ++row)
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k < 3; ++k)
                    test::sampleAt(bitmap, x, row, k) =
                        c.fill == Fill::black ? 0 : static_cast<std::uint8_t>(128 + 90 * k);
    const ImageGeometry geometry = test::geometryOf(bitmap);
    const Rect region = isEmptyRect(c.region) ? test::wholeImage(bitmap) : c.region;

    PassTuning tuning;
    tuning.threadCount = c.threads;
    // A minimum of 1 keeps the small images here from falling below the requested thread count for
    // want of pixels.
    tuning.minimumPixelsPerThread = 1;
    const ScatterGramPass pass = calculateScatterGram(bitmap, geometry, region, c.rgbCombo, tuning);
    const reference::ScatterGram expected =
        reference::calculateScatterGram(bitmap, geometry, region, c.rgbCombo);

    ASSERT_TRUE(pass.scatterGramBitmap);
    const Bitmap& gram = *pass.scatterGramBitmap;
    // The sizes must agree before memcmp, which would otherwise read past the shorter buffer. Both
    // are 256 rows of 768 bytes.
    ASSERT_EQ(gram.byteCount(), expected.scatterGramData.size());
    EXPECT_EQ(std::memcmp(gram.bitmapData(), expected.scatterGramData.data(), gram.byteCount()), 0);
    EXPECT_EQ(pass.counts, expected.counts);
    EXPECT_EQ(pass.sums, expected.sums);
    // Each sample lands in exactly one bin, a repeated column included, so the bins add up to the
    // number of samples and not of distinct pixels.
    EXPECT_EQ(pass.histogram.totalCount(), expected.counts.totalPixelCount);

    // The pass sums up and paints while merging; the parts on their own must agree with it.
    EXPECT_EQ(colourClassCounts(pass.histogram), pass.counts);
    EXPECT_EQ(coefficientSums(pass.histogram), pass.sums);
    // Painting starts from a fresh black bitmap, so the comparison shows that the histogram alone
    // is enough to rebuild the pass's image.
    std::optional<Bitmap> painted = createScatterGramBitmap();
    ASSERT_TRUE(painted);
    paintScatterGram(pass.histogram, *painted);
    EXPECT_EQ(*painted, gram);
}

INSTANTIATE_TEST_SUITE_P(RandomImages, EngineAgainstReference, testing::ValuesIn(engineCases()));

TEST(ScatterGramBitmap, IsBlackMeshedRgbOf256Squared)
{
    // Three bytes per pixel without row padding give 256 * 3 = 768 bytes per row. Other tests
    // compute bin offsets from this figure.
    const std::optional<Bitmap> gram = createScatterGramBitmap();
    ASSERT_TRUE(gram);
    EXPECT_EQ(gram->pixelsWide(), 256);
    EXPECT_EQ(gram->pixelsHigh(), 256);
    EXPECT_EQ(gram->samplesPerPixel(), 3);
    EXPECT_FALSE(gram->isPlanar());
    EXPECT_FALSE(gram->hasAlpha());
    EXPECT_EQ(gram->bytesPerRow(), 768);
    EXPECT_EQ(gram->bitsPerPixel(), 24);
    const std::vector<std::uint8_t> black(gram->byteCount(), 0);
    EXPECT_EQ(std::memcmp(gram->bitmapData(), black.data(), black.size()), 0);
}

// Single pixels and their bins under pair 0 (green on X, red on Y).
struct PixelCase
{
    int r, g, b;
    int row, column;          // the bin that gets painted
    int binR, binG, binB;     // its colour afterwards
    ColourClassCounts counts; // the colour classes, total 1
};

void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class SinglePixel : public testing::TestWithParam<PixelCase>
{
};

TEST_P(SinglePixel, PaintsItsBinAndCountsItsClass)
{
    const PixelCase c = GetParam();
    Bitmap bitmap = test::makeBitmap(1, 1, Layout::meshed3);
    test::setPixel(bitmap, 0, 0, c.r, c.g, c.b);
    const ScatterGramPass pass =
        calculateScatterGram(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 0, 1);
    ASSERT_TRUE(pass.scatterGramBitmap);
    // Rows run downward, so a bin's row is 255 minus the Y value and its column is the X value.
    // Red 10 with green 5 gives row 245, column 5, at byte 245 * 768 + 5 * 3 = 188175.
    const std::uint8_t* bin = pass.scatterGramBitmap->bitmapData() + c.row * 768 + c.column * 3;
    EXPECT_EQ(bin[0], c.binR);
    EXPECT_EQ(bin[1], c.binG);
    EXPECT_EQ(bin[2], c.binB);
    int painted = 0;
    // Counting the nonzero bytes of the whole bitmap shows that no other bin was touched. The
    // number must equal the nonzero samples of the expected bin.
    for (std::size_t i = 0; i < pass.scatterGramBitmap->byteCount(); ++i)
        painted += pass.scatterGramBitmap->bitmapData()[i] != 0;
    EXPECT_EQ(painted, (c.binR != 0) + (c.binG != 0) + (c.binB != 0));
    EXPECT_EQ(pass.counts, c.counts);
}

// A null member pointer means that the pixel belongs to no colour class and adds to the total
// only.
ColourClassCounts oneIn(std::int64_t ColourClassCounts::*field)
{
    ColourClassCounts counts;
    if (field)
        counts.*field = 1;
    counts.totalPixelCount = 1;
    return counts;
}

// The painted bin takes the pixel's red and green, and its blue stays 0 even for a white pixel.
// The class does look at blue: (10, 5, 0) is yellow, but (10, 5, 1) has all three channels lit and
// belongs to no class. Black has no class either, and its bin stays black.
INSTANTIATE_TEST_SUITE_P(
    PairZero, SinglePixel,
    testing::Values(
        PixelCase{255, 0, 0, 0, 0, 255, 0, 0, oneIn(&ColourClassCounts::redPixelCount)},
        PixelCase{255, 255, 255, 0, 255, 255, 255, 0, oneIn(nullptr)},
        PixelCase{0, 0, 0, 255, 0, 0, 0, 0, oneIn(nullptr)},
        PixelCase{0, 0, 200, 255, 0, 0, 0, 0, oneIn(&ColourClassCounts::bluePixelCount)},
        PixelCase{10, 5, 0, 245, 5, 10, 5, 0, oneIn(&ColourClassCounts::yellowPixelCount)},
        PixelCase{10, 0, 0, 245, 0, 10, 0, 0, oneIn(&ColourClassCounts::redPixelCount)},
        PixelCase{10, 5, 1, 245, 5, 10, 5, 0, oneIn(nullptr)},
        PixelCase{0, 7, 9, 255, 7, 0, 7, 0, oneIn(&ColourClassCounts::cyanPixelCount)},
        PixelCase{3, 0, 9, 252, 0, 3, 0, 0, oneIn(&ColourClassCounts::magentaPixelCount)}));

TEST(ScatterGramPass, AllBlackImageCountsOnlyTheTotal)
{
    for (Layout layout : {Layout::meshed3, Layout::meshed4, Layout::planar, Layout::planar4}) {
        SCOPED_TRACE(test::layoutName(layout));
        // A width of 97 is six runs of sixteen and one pixel over, so each row has both whole runs
        // and a remainder. Opaque alpha must not make a black pixel count as lit.
        Bitmap bitmap = test::makeBitmap(97, 41, layout);
        if (test::hasAlpha(layout))
            for (int row = 0; row < 41; ++row)
                for (int x = 0; x < 97; ++x)
                    test::sampleAt(bitmap, x, row, 3) = 255; // opaque black
        const ScatterGramPass pass =
            calculateScatterGram(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 0, 4);
        ColourClassCounts expected;
        expected.totalPixelCount = 97 * 41;
        EXPECT_EQ(pass.counts, expected);
        EXPECT_EQ(pass.sums, CoefficientSums{});
        // Black pixels change neither the bitmap nor the sums, but all 3977 must still appear in
        // the origin bin with the third channel at zero.
        EXPECT_EQ(pass.histogram.count(false, 0, 0), 97 * 41);
        EXPECT_EQ(*pass.scatterGramBitmap, *createScatterGramBitmap());
    }
}

TEST(ScatterGramPass, RegionBeyondTheImageVisitsOnlyItsPixels)
{
    Bitmap bitmap = test::randomBitmap(30, 20, Layout::meshed3, 5);
    const ImageGeometry geometry = test::geometryOf(bitmap);
    const ScatterGramPass whole =
        calculateScatterGram(bitmap, geometry, test::wholeImage(bitmap), 0, 1);
    // The origin -10 is a whole number, so truncation repeats no column. Samples outside the
    // bitmap are dropped, and the 600 image pixels are each visited once, as in the whole pass.
    const ScatterGramPass beyond =
        calculateScatterGram(bitmap, geometry, makeRect(-10, -10, 100, 100), 0, 1);
    EXPECT_EQ(beyond.counts, whole.counts);
    EXPECT_EQ(beyond.sums, whole.sums);

    // An empty region still yields a bitmap, entirely black, and zero counts. The engine does not
    // read it as the whole image; that convention belongs to the parameterised cases.
    const ScatterGramPass none = calculateScatterGram(bitmap, geometry, Rect{}, 0, 1);
    EXPECT_EQ(none.counts, ColourClassCounts{});
    EXPECT_EQ(*none.scatterGramBitmap, *createScatterGramBitmap());
}

TEST(ScatterGramPass, EmptyPassIsBlackWithZeroCounts)
{
    // The empty pass keeps the requested pair in its histogram although nothing was counted.
    const ScatterGramPass pass = emptyScatterGramPass(3);
    ASSERT_TRUE(pass.scatterGramBitmap);
    EXPECT_EQ(*pass.scatterGramBitmap, *createScatterGramBitmap());
    EXPECT_EQ(pass.counts, ColourClassCounts{});
    EXPECT_EQ(pass.sums, CoefficientSums{});
    EXPECT_EQ(pass.histogram.rgbCombo(), 3);
    EXPECT_EQ(pass.histogram.totalCount(), 0);
}

} // namespace
} // namespace nimbra
