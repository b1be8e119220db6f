/*
 * Checks the texts of the pixel information panel: counts, percentages, their totals and the row
 * labels. Pixels are counted once by colour class, and the pair number then picks which classes
 * become the Y, X and mixed rows, so the same counts are read here under several pairs. Classes
 * outside the chosen pair, and white pixels, still count in the total that the percentages divide
 * by. The last test compares the whole-image route with the region route, which works from the
 * histogram.
 */
#include "analysis/pixel_information.h"
#include "analysis/region_analysis.h"
#include "analysis/scatter_gram.h"
#include "test_images.h"
#include "test_masks.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace nimbra {
namespace {

using test::Layout;

// Runs the pass with pair 0 whatever pair the caller tests later. That works because the counts
// are kept by colour, and the pair matters when the texts are made.
ColourClassCounts countsOf(const std::vector<std::array<int, 3>>& pixels)
{
    Bitmap bitmap = test::makeBitmap(static_cast<int>(pixels.size()), 1, Layout::meshed3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        test::setPixel(bitmap, static_cast<int>(i), 0, pixels[i][0], pixels[i][1], pixels[i][2]);
    return calculateScatterGram(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 0, 1)
        .counts;
}

struct TextsCase
{
    const char* name;
    ColourClassCounts counts;
    int rgbCombo;
    std::array<const char*, 8> texts; // Y, X, mixed counts; Y, X, mixed percent; sum, percent
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextsCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TextsCase& c, std::ostream* os)
{
    *os << c.name << ", pair " << c.rgbCombo;
}

class PixelInformation : public testing::TestWithParam<TextsCase>
{
};

TEST_P(PixelInformation, CountsPercentagesAndSum)
{
    const TextsCase c = GetParam();
    const PixelInformationTexts t = pixelInformationTexts(c.counts, c.rgbCombo);
    // The order must match that of TextsCase::texts, since the two arrays are compared by
    // position; the traced index tells which text differs.
    const QString shown[] = {t.yAxisPixelCountText,   t.xAxisPixelCountText,
                             t.xyAxisPixelCountText,  t.yAxisPixelPercentText,
                             t.xAxisPixelPercentText, t.xyAxisPixelPercentText,
                             t.pixelCountTotal,       t.pixelPercentTotal};
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i], QString::fromLatin1(c.texts[i]));
    }
}

ColourClassCounts regionOfTen()
{
    // 3 red, 2 green, 4 yellow and 1 white pixel.
    ColourClassCounts c;
    c.redPixelCount = 3;
    c.greenPixelCount = 2;
    c.yellowPixelCount = 4;
    // The total is one more than 3 + 2 + 4 because the white pixel belongs to no class. That is
    // why the pair 0 case expects a sum of 9 and 90.00 percent, not 100.
    c.totalPixelCount = 10;
    return c;
}

const std::vector<std::array<int, 3>> fourPixels = {
    {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {255, 255, 255}};

// Pair 1 reads red, blue and magenta, so of the four pixels it shows just the red one: 1 of 4, or
// 25.00. Pair 3 reads green, blue and cyan and finds 2 of the region's 10 pixels. Pair 8 is out of
// range and must equal pair 0. Pair 4 has red on X, so one red pixel among three appears in the X
// row as 33.33. With nothing counted, each percentage is 0 / 0 and shows as nan.
INSTANTIATE_TEST_SUITE_P(
    Examples, PixelInformation,
    testing::Values(TextsCase{"four pixels",
                              countsOf(fourPixels),
                              0,
                              {"1", "1", "1", "25.00", "25.00", "25.00", "3", "75.00"}},
                    TextsCase{"four pixels",
                              countsOf(fourPixels),
                              1,
                              {"1", "0", "0", "25.00", "0.00", "0.00", "1", "25.00"}},
                    TextsCase{"region of ten",
                              regionOfTen(),
                              0,
                              {"3", "2", "4", "30.00", "20.00", "40.00", "9", "90.00"}},
                    TextsCase{"region of ten",
                              regionOfTen(),
                              3,
                              {"2", "0", "0", "20.00", "0.00", "0.00", "2", "20.00"}},
                    TextsCase{"region of ten",
                              regionOfTen(),
                              8,
                              {"3", "2", "4", "30.00", "20.00", "40.00", "9", "90.00"}},
                    TextsCase{"one of three",
                              countsOf({{9, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
                              4,
                              {"0", "1", "0", "0.00", "33.33", "0.00", "1", "33.33"}},
                    TextsCase{"nothing counted",
                              ColourClassCounts{},
                              0,
                              {"0", "0", "0", "nan", "nan", "nan", "0", "nan"}}));

TEST(PixelInformation, LabelsFollowThePair)
{
    struct Row
    {
        int rgbCombo;
        const char* yAxis;
        const char* xAxis;
        const char* yRow;
        const char* xRow;
        const char* mixedRow;
    };
    // The last row, with pair -1, expects the labels of pair 0.
    const Row rows[] = {{0, "Red", "Green", "Red:", "Green:", "Yellow:"},
                        {1, "Red", "Blue", "Red:", "Blue:", "Magenta:"},
                        {2, "Green", "Red", "Green:", "Red:", "Yellow:"},
                        {3, "Green", "Blue", "Green:", "Blue:", "Cyan:"},
                        {4, "Blue", "Red", "Blue:", "Red:", "Magenta:"},
                        {5, "Blue", "Green", "Blue:", "Green:", "Cyan:"},
                        {-1, "Red", "Green", "Red:", "Green:", "Yellow:"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rgbCombo);
        // Empty counts are enough, as the labels must depend on the pair alone.
        const PixelInformationTexts t = pixelInformationTexts({}, r.rgbCombo);
        EXPECT_STREQ(t.yAxisColorText, r.yAxis);
        EXPECT_STREQ(t.xAxisColorText, r.xAxis);
        EXPECT_STREQ(t.yAxisPixelColorText, r.yRow);
        EXPECT_STREQ(t.xAxisPixelColorText, r.xRow);
        EXPECT_STREQ(t.xyAxisPixelColorText, r.mixedRow);
    }
}

TEST(PixelInformation, EqualCountsGiveEqualTextsInBothColumns)
{
    const Bitmap bitmap = test::randomBitmap(31, 17, Layout::planar, 8);
    const ScatterGramPass pass =
        calculateScatterGram(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 5, 1);
    // The region is counted from the histogram of the pass above, not from the bitmap. A mask that
    // takes in everything must therefore give back the 31 * 17 = 527 pixels of the image.
    const RegionPixelCount region =
        calculateROIPixelCount(pass.histogram, test::makeMask(test::MaskKind::everything));
    const PixelInformationTexts image = pixelInformationTexts(pass.counts, 5);
    const PixelInformationTexts roi = pixelInformationTexts(region.counts, 5);
    // Comparing the two results with each other, not with literals, lets the bitmap be random.
    // Percentages agree only if both the class count and the total lead to the same text.
    EXPECT_EQ(image.yAxisPixelPercentText, roi.yAxisPixelPercentText);
    EXPECT_EQ(image.pixelCountTotal, roi.pixelCountTotal);
    EXPECT_EQ(image.pixelPercentTotal, roi.pixelPercentTotal);
}

} // namespace
} // namespace nimbra
