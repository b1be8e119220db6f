/*
 * Feeds small or random pixel lists, turned into joint histograms by histogramOf(), through the
 * colocalization statistics and compares the results with plain sums, rank correlations of value
 * lists or fixed numbers. Moments feed the Costes threshold search, and its thresholds go on to
 * the text report and to the background levels that correct a bitmap. Histogram bins are split by
 * whether the third channel is lit, and the statistics have to merge both halves. The last test
 * joins the chain to a pass over a random bitmap.
 */
#include "analysis/channel_pair.h"
#include "analysis/scatter_gram.h"
#include "analysis/statistics/colocalization_statistics.h"
#include "analysis/statistics/costes.h"
#include "analysis/statistics/density_map.h"
#include "analysis/statistics/moments.h"
#include "analysis/statistics/rank_statistics.h"
#include "test_images.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace nimbra {
namespace {

using Pixels = std::vector<std::pair<int, int>>;

// Pixels (x, y); every third one has its third channel lit, which no statistic may notice.
JointHistogram histogramOf(const Pixels& pixels, int rgbCombo = 0)
{
    JointHistogram histogram(rgbCombo);
    // Indices 2, 5, 8 and so on go into the bins with the third channel flag set. A statistic that
    // read one half only would miss about a third or two thirds of the pixels.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        ++histogram.data()[JointHistogram::key(i % 3 == 2, pixels[i].first, pixels[i].second)];
    return histogram;
}

void expectSameDouble(double actual, double expected)
{
    // NaN equals nothing, itself included, so EXPECT_NEAR could never accept it.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else
        EXPECT_NEAR(actual, expected, 1e-12);
}

// Sums straight from the pixels.
MomentSums directSums(const Pixels& pixels, int t1, int t2)
{
    MomentSums s;
    for (const auto& [x, y] : pixels) {
        // A pixel has to reach both thresholds to count. The opposite set, which below() covers,
        // is therefore an L shape: everything under t1 or under t2, not just the lower left
        // corner.
        if (x < t1 || y < t2)
            continue;
        ++s.n;
        s.sx += x;
        s.sy += y;
        s.sxx += x * x;
        s.syy += y * y;
        s.sxy += x * y;
    }
    return s;
}

TEST(QuadrantMoments, EveryQuadrantMatchesTheSumsOfItsPixels)
{
    std::mt19937 random(11);
    Pixels pixels;
    for (int i = 0; i < 3000; ++i)
        pixels.emplace_back(random() % 256, random() % 256);
    pixels.emplace_back(255, 255);
    pixels.emplace_back(0, 0);
    const QuadrantMoments moments(histogramOf(pixels));
    EXPECT_EQ(moments.all(), directSums(pixels, 0, 0));
    EXPECT_EQ(moments.maximumX(), 255);
    for (int t1 : {0, 1, 17, 128, 255, 256})
        for (int t2 : {0, 1, 99, 254, 255, 256}) {
            SCOPED_TRACE(testing::Message() << t1 << ", " << t2);
            EXPECT_EQ(moments.atOrAbove(t1, t2), directSums(pixels, t1, t2));
            EXPECT_EQ(moments.below(t1, t2).n, moments.all().n - directSums(pixels, t1, t2).n);
        }
    // Thresholds out of range count as the nearest of 0 and 256: -5 keeps all pixels, 300 keeps
    // none.
    EXPECT_EQ(moments.atOrAbove(-5, 300), moments.atOrAbove(0, 256));

    const QuadrantMoments empty{JointHistogram(0)};
    EXPECT_EQ(empty.maximumX(), -1);
    EXPECT_EQ(empty.all(), MomentSums{});
}

TEST(PearsonR, ExactWhereSixtyFourBitProductsWouldWrap)
{
    // 2^36 pixels at (0, 0) and as many at (255, 255): n * sxy is near 2^89.
    JointHistogram histogram(0);
    const std::int64_t n = std::int64_t{1} << 36;
    histogram.data()[JointHistogram::key(false, 0, 0)] = n;
    histogram.data()[JointHistogram::key(true, 255, 255)] = n;
    // One stray pixel off the diagonal. Its weight, 1 in about 2^37 or 7e-12, is far below the
    // tolerances used here.
    histogram.data()[JointHistogram::key(false, 255, 0)] = 1;
    const QuadrantMoments moments(histogram);
    EXPECT_NEAR(pearsonR(moments.all()), 1.0, 1e-9);
    EXPECT_NEAR(spearmanRho(histogram), 1.0, 1e-9);
    EXPECT_NEAR(intensityCorrelationQuotient(histogram), 0.5, 1e-9);
    const CostesThresholds costes = costesThresholds(moments);
    ASSERT_TRUE(costes.found);
    EXPECT_NEAR(costes.slope, 1.0, 1e-6);
}

TEST(PearsonR, NotANumberWithoutSpread)
{
    EXPECT_TRUE(std::isnan(pearsonR(MomentSums{})));
    EXPECT_TRUE(std::isnan(pearsonR(directSums({{3, 1}, {3, 7}}, 0, 0))));
    EXPECT_DOUBLE_EQ(pearsonR(directSums({{1, 3}, {2, 1}}, 0, 0)), -1.0);
}

// Expected values from an independent walk over the pixels in exact fractions.
struct CostesCase
{
    const char* name;
    Pixels pixels;
    // True when the search steps the Y threshold and derives T1 from the line. In the cases below
    // that goes with a slope of 1 or more; flatter lines step T1 instead, so one step moves the
    // derived threshold by no more than about one.
    bool walksY;
    double slope;
    double intercept;
    // stepwise
    int T1;
    int T2;
    double rBelow;
    double rAbove;
    // Share of the Y total in pixels with x at or above T1; tM2 is the share of the X total in
    // pixels with y at or above T2. In the first case these are (7 + 8) / 21 and (9 + 7) / 25.
    double tM1;
    double tM2;
    // Every threshold tried on the walked channel, from its largest value down by one.
    std::vector<int> stepTs;
    // bisection
    int bisectionT1;
    int bisectionT2;
    // The largest value and 1 are tried first, then midpoints. 9, 1, 5, 7, 8 closes in on 7, where
    // r has reached the limit while at 8 it has not. If 1 itself does not reach it, there is
    // nothing to close in on and the list ends there.
    std::vector<int> bisectionTs;
};

// GoogleTest finds this through the argument's namespace; without it a failing case would be shown
// as raw bytes.
void PrintTo(const CostesCase& c, std::ostream* os)
{
    *os << c.name;
}

const double nan = std::numeric_limits<double>::quiet_NaN();

class CostesSearch : public testing::TestWithParam<CostesCase>
{
};

TEST_P(CostesSearch, ThresholdsAndStopRule)
{
    const CostesCase& c = GetParam();
    const CostesThresholds t = costesThresholds(histogramOf(c.pixels, 2));
    ASSERT_TRUE(t.found);
    EXPECT_EQ(t.walksY, c.walksY);
    expectSameDouble(t.slope, c.slope);
    expectSameDouble(t.intercept, c.intercept);
    EXPECT_EQ(t.T1, c.T1);
    EXPECT_EQ(t.T2, c.T2);
    expectSameDouble(t.rBelow, c.rBelow);
    expectSameDouble(t.rAbove, c.rAbove);
    expectSameDouble(t.tM1, c.tM1);
    expectSameDouble(t.tM2, c.tM2);
    std::vector<int> Ts;
    for (const CostesStep& step : t.steps)
        Ts.push_back(step.T);
    EXPECT_EQ(Ts, c.stepTs);
    ASSERT_FALSE(t.steps.empty());
    // The walk returns its last step, also when that is the one where r rose. Not so for
    // bisection, where the last probe can be 8 and the answer 7.
    EXPECT_EQ(t.steps.back().T1, t.T1);
    EXPECT_EQ(t.steps.back().T2, t.T2);

    const CostesThresholds b = costesThresholds(histogramOf(c.pixels), ThresholdSearch::bisection);
    EXPECT_EQ(b.search, ThresholdSearch::bisection);
    EXPECT_EQ(b.T1, c.bisectionT1);
    EXPECT_EQ(b.T2, c.bisectionT2);
    Ts.clear();
    for (const CostesStep& step : b.steps)
        Ts.push_back(step.T);
    EXPECT_EQ(Ts, c.bisectionTs);
}

// The first case, traced: T1 starts at the largest x, 9. At 8 the line gives T2 = 7 and r below is
// still positive. At 7 it gives round(0.905 * 7 - 0.325) = 6, which leaves (3, 4), (0, 2) and (6,
// 0) below with r = -0.5, so the walk stops.
INSTANTIATE_TEST_SUITE_P(
    Cases, CostesSearch,
    testing::Values(
        // r falls below the limit: stops on the step where it does.
        CostesCase{"along X, r reaches the limit",
                   {{9, 7}, {3, 4}, {0, 2}, {6, 0}, {7, 8}},
                   false,
                   0.9049875621120889,
                   -0.3249378105604439,
                   7,
                   6,
                   -0.5,
                   -1.0,
                   0.7142857142857143,
                   0.64,
                   {9, 8, 7},
                   7,
                   6,
                   {9, 1, 5, 7, 8}},
        // Equal variances give slope exactly 1, which walks along Y.
        CostesCase{"along Y at slope 1, r reaches the limit",
                   {{1, 6}, {7, 2}, {1, 0}, {5, 6}, {8, 8}},
                   true,
                   1.0,
                   0.0,
                   5,
                   5,
                   -0.18898223650461363,
                   1.0,
                   0.7272727272727273,
                   0.6363636363636364,
                   {8, 7, 6, 5},
                   5,
                   5,
                   {8, 1, 4, 6, 5}},
        // No spread below the thresholds: NaN counts as having reached the limit.
        CostesCase{"along X, nothing left to correlate",
                   {{2, 5}, {2, 5}, {9, 5}, {5, 8}, {9, 7}},
                   false,
                   0.14266691523737643,
                   5.229598657718167,
                   5,
                   6,
                   nan,
                   -1.0,
                   0.6666666666666666,
                   0.5185185185185185,
                   {9, 8, 7, 6, 5},
                   5,
                   6,
                   {9, 1, 5, 7, 6}},
        CostesCase{"along Y, nothing left to correlate",
                   {{2, 0}, {3, 6}, {8, 9}, {2, 3}, {5, 3}},
                   true,
                   1.456804346494904,
                   -1.6272173859796162,
                   3,
                   3,
                   nan,
                   0.5960395606792697,
                   0.8571428571428571,
                   0.9,
                   {9, 8, 7, 6, 5, 4, 3},
                   3,
                   3,
                   {9, 1, 5, 3, 4}},
        // r rises: the walk stops on the step that rose and keeps its thresholds.
        CostesCase{"along X, r rises",
                   {{8, 2}, {0, 1}, {5, 3}, {9, 4}, {5, 1}},
                   false,
                   0.2747389852336973,
                   0.7164094797380347,
                   6,
                   2,
                   0.5,
                   1.0,
                   0.5454545454545454,
                   0.8148148148148148,
                   {9, 8, 7, 6},
                   5,
                   2,
                   {9, 1, 5, 7, 6}},
        CostesCase{"along Y, r rises",
                   {{0, 1}, {1, 5}, {2, 5}, {5, 4}, {4, 7}},
                   true,
                   1.1028335666916829,
                   1.7531994399399617,
                   2,
                   4,
                   1.0,
                   -0.14285714285714285,
                   0.7272727272727273,
                   1.0,
                   {7, 6, 5, 4},
                   1,
                   3,
                   {7, 1, 4, 2, 3}},
        // r never reaches the limit: the walk ends at T = 1, and so does the bisection.
        CostesCase{"along X to T = 1",
                   {{0, 6}, {0, 2}, {8, 4}, {1, 9}, {1, 1}},
                   false,
                   -0.3620499351813309,
                   5.124099870362662,
                   1,
                   5,
                   0.14596164113133842,
                   nan,
                   0.6363636363636364,
                   0.1,
                   {8, 7, 6, 5, 4, 3, 2, 1},
                   1,
                   5,
                   {8, 1}},
        CostesCase{"along Y to T = 1",
                   {{4, 9}, {3, 0}, {2, 4}, {6, 2}, {0, 0}, {6, 5}},
                   true,
                   2.405327189108212,
                   -5.085311828545407,
                   3,
                   1,
                   0.1889822365046136,
                   -0.904194430179465,
                   0.8,
                   0.8571428571428571,
                   {9, 8, 7, 6, 5, 4, 3, 2, 1},
                   3,
                   1,
                   {9, 1}}),
    [](const testing::TestParamInfo<CostesCase>& info) {
        // GoogleTest wants letters, digits and underscores in these names, and no two alike.
        // "along X, r rises" becomes along_X__r_rises, so two cases that differ in punctuation
        // alone would clash.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(CostesThresholds, Warnings)
{
    // Intercept -0.32 against a mean of 4.2; T1 = 7 and T2 = 6 lie above the means 5 and 4.2.
    const CostesThresholds t =
        costesThresholds(histogramOf({{9, 7}, {3, 4}, {0, 2}, {6, 0}, {7, 8}}));
    // The vectors compare pointers, not text, so the search has to return these very constants, in
    // this order.
    EXPECT_EQ(t.warnings,
              (std::vector<const char*>{costesInterceptWarning, costesT1AboveMeanWarning,
                                        costesT2AboveMeanWarning}));
    // Through the origin, thresholds below the means.
    Pixels line;
    // 101 pixels on the diagonal. The two added after them mirror each other across it, so the
    // fitted line stays on the diagonal while r below the thresholds can drop under 1.
    for (int v = 0; v <= 200; v += 2)
        line.emplace_back(v, v);
    line.emplace_back(3, 0); // something below the thresholds to correlate
    line.emplace_back(0, 3);
    const CostesThresholds clean = costesThresholds(histogramOf(line));
    ASSERT_TRUE(clean.found);
    EXPECT_LT(clean.T1, clean.meanX);
    // The streamed message is evaluated only when the check fails, and then front() has an element
    // to return.
    EXPECT_TRUE(clean.warnings.empty()) << clean.warnings.front();
}

TEST(CostesThresholds, NoPixelsOrNoRegression)
{
    const CostesThresholds none = costesThresholds(JointHistogram(0));
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.warnings, std::vector<const char*>{costesNoPixelsWarning});
    // A constant channel, and two channels that vary independently: covariance 0.
    for (const Pixels& pixels :
         {Pixels{{4, 1}, {4, 9}, {4, 3}}, Pixels{{0, 0}, {2, 0}, {0, 2}, {2, 2}}}) {
        // The four corner pixels have products +1, -1, -1 and +1 about their means of 1:
        // covariance 0 with equal variances, so no direction fits better than another. The pixel
        // count is filled in all the same.
        const CostesThresholds t = costesThresholds(histogramOf(pixels));
        EXPECT_FALSE(t.found);
        EXPECT_EQ(t.pixelCount, static_cast<std::int64_t>(pixels.size()));
        EXPECT_EQ(t.warnings, std::vector<const char*>{costesNoRegressionWarning});
        EXPECT_TRUE(std::isnan(t.tM1));
    }
}

TEST(CostesThresholds, ThresholdMandersLeaveOutDarkPixelsAtThresholdZero)
{
    // A falling slope walked along Y: T2 = 9 gives T1 = round(0.285) = 0. Pixels with x = 0 still
    // add nothing to tM1: (2 + 6 + 3) / 20, not 20 / 20.
    const CostesThresholds t = costesThresholds(histogramOf({{7, 2}, {4, 6}, {0, 9}, {5, 3}}));
    ASSERT_TRUE(t.found);
    EXPECT_TRUE(t.walksY);
    EXPECT_EQ(t.T1, 0);
    EXPECT_EQ(t.T2, 9);
    EXPECT_DOUBLE_EQ(t.tM1, 0.55);
    // The X total is 16, but the one pixel at or above T2 = 9 has x = 0.
    EXPECT_DOUBLE_EQ(t.tM2, 0.0);
}

TEST(CostesThresholds, RoundedThreshold)
{
    // Halves round up, not to even, so 2.5 gives 3 and 0.5 gives 1. Results are held to 0..255,
    // and NaN becomes 0.
    const std::pair<double, int> cases[] = {{2.5, 3},     {2.4999, 2}, {-0.5, 0}, {-7.0, 0},
                                            {254.5, 255}, {1e9, 255},  {nan, 0},  {0.5, 1}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(roundedThreshold(value), expected) << value;
}

TEST(Spearman, AverageRanksOfTies)
{
    const std::vector<double> values = {1, 5, 5, 2, 5, 0};
    // Ranks start at 1. The three fives take places 4, 5 and 6 and share their average, 5.
    EXPECT_EQ(averageRanks(values), (std::vector<double>{2, 5, 5, 3, 5, 1}));
    EXPECT_TRUE(averageRanks({}).empty());
}

// X repeats values and Y does not. Both stay within 0..255 so that the histogram test can use them
// as pixels.
const std::vector<double> tiesX = {1, 2, 3, 6, 5, 8, 4, 0, 6, 4, 7, 3, 2, 9, 3};
const std::vector<double> tiesY = {113, 43, 11, 86, 59, 47, 92, 152, 23, 9, 33, 69, 75, 135, 30};

TEST(Spearman, ValueListsWithTies)
{
    EXPECT_NEAR(spearmanRho(tiesX, tiesY), -0.1743, 5e-5);
    EXPECT_NEAR(spearmanRho(tiesX, tiesY), -0.17430713116565313, 1e-12);
    // Ranks only: any rising transform gives the same rho.
    std::vector<double> cubed;
    for (double v : tiesY)
        cubed.push_back(v * v * v + 4);
    EXPECT_NEAR(spearmanRho(tiesX, cubed), spearmanRho(tiesX, tiesY), 1e-12);
    EXPECT_TRUE(
        std::isnan(spearmanRho(std::vector<double>{1, 1, 1}, std::vector<double>{1, 2, 3})));
    EXPECT_TRUE(std::isnan(spearmanRho(std::vector<double>{1}, std::vector<double>{2})));
}

TEST(Spearman, HistogramAgreesWithTheValueLists)
{
    Pixels pixels;
    for (std::size_t i = 0; i < tiesX.size(); ++i)
        pixels.emplace_back(static_cast<int>(tiesX[i]), static_cast<int>(tiesY[i]));
    EXPECT_NEAR(spearmanRho(histogramOf(pixels)), -0.17430713116565313, 1e-12);

    // Many ties in every bin, black pixels included.
    std::mt19937 random(3);
    pixels.clear();
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < 5000; ++i) {
        // A little over a quarter of the pixels get a = 0, a large tie group at black that would
        // shift the ranks if it were skipped. b tends to rise with a, so the two lists are clearly
        // correlated.
        const int a = random() % 4 == 0 ? 0 : static_cast<int>(random() % 40);
        const int b = std::min(255, a * 3 + static_cast<int>(random() % 90));
        pixels.emplace_back(a, b);
        x.push_back(a);
        y.push_back(b);
    }
    EXPECT_NEAR(spearmanRho(histogramOf(pixels)), spearmanRho(x, y), 1e-12);
    EXPECT_TRUE(std::isnan(spearmanRho(histogramOf({{3, 4}}))));
    EXPECT_TRUE(std::isnan(spearmanRho(histogramOf({{3, 4}, {3, 9}}))));
}

TEST(ICQ, ShareOfPixelsVaryingTogether)
{
    struct Case
    {
        const char* name;
        Pixels pixels;
        double expected;
    };
    // The result is the share of pixels whose product of deviations is not negative, less 0.5. A
    // product of 0 counts as together: in the first case (1, 3) gives N x - sum x = 3 * 1 - 3 = 0.
    // In integers that zero is exact, while a rounded mean could turn it into a tiny value of
    // either sign.
    const Case cases[] = {
        // Means (1, 5/3): every product is positive or 0 ((1, 3) lies on the X mean).
        {"all together", {{0, 0}, {2, 2}, {1, 3}}, 0.5},
        {"all apart", {{0, 4}, {4, 0}}, -0.5},
        // Means (2, 2): (0, 0) and (4, 4) together, (1, 3) and (3, 1) apart, (2, 2) on both.
        {"mixed", {{0, 0}, {4, 4}, {1, 3}, {3, 1}, {2, 2}}, 3.0 / 5.0 - 0.5},
        // Means (1/3, 1/3): the exact zero of N x - sum x never appears, the signs decide.
        {"fractional means", {{0, 1}, {1, 0}, {0, 0}}, 1.0 / 3.0 - 0.5},
        {"no pixels", {}, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameDouble(intensityCorrelationQuotient(histogramOf(c.pixels)), c.expected);
    }
}

TEST(StatisticsText, NamesValuesAndWarningsOneALine)
{
    ColocalizationStatistics s =
        calculateStatistics(histogramOf({{9, 7}, {3, 4}, {0, 2}, {6, 0}, {7, 8}}, 3));
    const QByteArray text = statisticsText(s);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_TRUE(text.endsWith('\n'));
    // One name, a tab and one value per line, in a fixed order. The text ends in a newline, so
    // splitting adds the empty last entry.
    const QList<QByteArray> expectedStart = {
        "X channel\tBlue",
        "Y channel\tGreen",
        "Pixels\t5",
        "Threshold search\tstepwise",
        "Costes T1\t7",
        "Costes T2\t6",
        "Slope\t" + statisticsNumber(s.costes.slope),
        "Intercept\t" + statisticsNumber(s.costes.intercept),
        "r below thresholds\t-0.5",
        "r above thresholds\t-1",
        "tM1\t" + statisticsNumber(5.0 / 7.0),
        "tM2\t0.64",
        "Spearman rho\t" + statisticsNumber(s.spearmanRho),
        "ICQ\t" + statisticsNumber(s.icq),
        "Warning\tThe regression does not pass close to the origin",
        "Warning\tCostes T1 is above the mean of the X channel",
        "Warning\tCostes T2 is above the mean of the Y channel",
        "",
    };
    EXPECT_EQ(lines, expectedStart);
    // Full precision: the text reads back as the very same double.
    EXPECT_EQ(statisticsNumber(s.costes.slope).toDouble(), s.costes.slope);
    EXPECT_EQ(statisticsNumber(0.1), "0.1");
    EXPECT_EQ(statisticsNumber(-nan), "NaN");

    // A completed test adds its lines after tM2; a cancelled one adds nothing.
    SignificanceResult test;
    test.status = SignificanceStatus::cancelled;
    s.significance = test;
    EXPECT_EQ(statisticsText(s), text);
    test.status = SignificanceStatus::completed;
    test.P = 0.97;
    test.observedR = 0.25;
    test.settings.randomisations = 200;
    test.settings.blockSize = 4;
    test.pixelsLeftOut = 12;
    s.significance = test;
    const QList<QByteArray> tested = statisticsText(s).split('\n');
    const QList<QByteArray> expectedTest = {
        "Costes P\t0.97", "Observed r\t0.25", "Randomisations\t200",
        "Block size\t4",  "Seed\t1",          "Pixels left out\t12"};
    // Twelve lines, X channel to tM2, come before the six of the test. The seed was not set above
    // and shows its default, 1.
    EXPECT_EQ(tested.mid(12, 6), expectedTest);

    const QList<QByteArray> empty =
        statisticsText(calculateStatistics(JointHistogram(0))).split('\n');
    // T1 is an integer, but without a regression there is no threshold, and the text must not show
    // a number for it.
    EXPECT_TRUE(empty.contains("Costes T1\tNaN"));
    EXPECT_TRUE(empty.contains("Warning\tThere are no pixels to analyse"));
    EXPECT_EQ(statisticsPath(QStringLiteral("/tmp/cells.xls")),
              QStringLiteral("/tmp/cells.xls_Statistics.txt"));
}

TEST(BackgroundLevels, ThresholdsGoToTheirChannels)
{
    CostesThresholds t;
    t.found = true;
    t.T1 = 40;
    t.T2 = 90;
    for (int combo = 0; combo < 6; ++combo) {
        SCOPED_TRACE(combo);
        const BackgroundLevels levels = backgroundLevelsForThresholds(t, combo);
        const int byChannel[3] = {levels.redBackgroundLevel, levels.greenBackgroundLevel,
                                  levels.blueBackgroundLevel};
        const ChannelPair& pair = channelPair(combo);
        // A level is the highest value that is removed, so threshold 40 becomes level 39 and 40
        // itself survives. Level -1 removes nothing, which is how the third channel is left alone.
        EXPECT_EQ(byChannel[pair.xChannel], 39);
        EXPECT_EQ(byChannel[pair.yChannel], 89);
        EXPECT_EQ(byChannel[pair.thirdChannel], -1);
        EXPECT_EQ(levels.backgroundChannel, 3);
    }
    t.found = false;
    // T1 and T2 still hold 40 and 90 here; found alone decides that they are not used.
    EXPECT_EQ(backgroundLevelsForThresholds(t, 0), (BackgroundLevels{-1, -1, -1, 3}));
}

TEST(BackgroundLevels, CorrectionKeepsExactlyThePixelsAtOrAboveTheThresholds)
{
    Bitmap bitmap = test::makeBitmap(256, 1, test::Layout::meshed3);
    // Every value from 0 to 255 occurs once in red and once in green, so both sides of each
    // threshold are covered. Each channel is cut by itself: at x = 50 red goes to 0 while green
    // keeps 205.
    for (int x = 0; x < 256; ++x)
        test::setPixel(bitmap, x, 0, x, 255 - x, 77); // pair 2: X red, Y green
    CostesThresholds t;
    t.found = true;
    t.T1 = 100;
    t.T2 = 30;
    removeBackground(bitmap, backgroundLevelsForThresholds(t, 2));
    for (int x = 0; x < 256; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(test::sampleAt(bitmap, x, 0, 0), x >= 100 ? x : 0);
        EXPECT_EQ(test::sampleAt(bitmap, x, 0, 1), 255 - x >= 30 ? 255 - x : 0);
        EXPECT_EQ(test::sampleAt(bitmap, x, 0, 2), 77);
    }
}

TEST(DensityMap, LevelsRiseWithTheLogarithmOfTheCount)
{
    const struct
    {
        std::int64_t count;
        std::int64_t maximum;
        int level;
    } cases[] = {{0, 100, 0},    {1, 1, 255},      {1, 100, 1}, {100, 100, 255},
                 {10, 100, 128}, {1000, 100, 255}, {-3, 5, 0}};
    // The values fit 1 + 254 * log(count) / log(maximum): 10 of 100 lies halfway, at 128. With a
    // maximum of 1 the logarithm is 0 and cannot divide, yet a lone pixel must show at 255. Counts
    // above the maximum stay at 255, those at or below zero at 0.
    for (const auto& c : cases)
        EXPECT_EQ(densityLevel(c.count, c.maximum), c.level) << c.count << " of " << c.maximum;
}

TEST(DensityMap, BinsAtTheirPlacesInRisingLightness)
{
    JointHistogram histogram(0);
    histogram.data()[JointHistogram::key(false, 3, 0)] = 1;
    histogram.data()[JointHistogram::key(true, 200, 250)] = 600;
    histogram.data()[JointHistogram::key(false, 200, 250)] = 400; // merged: 1000, the fullest
    histogram.data()[JointHistogram::key(false, 0, 0)] = 31;
    const QImage image = densityImage(histogram);
    ASSERT_EQ(image.size(), QSize(256, 256));
    // Y grows upwards while image rows grow downwards, so bin (x, y) sits in row 255 - y: y = 0 in
    // row 255 and y = 250 in row 5.
    EXPECT_EQ(image.pixel(3, 255), densityColour(1));
    EXPECT_EQ(image.pixel(200, 5), densityColour(255));
    EXPECT_EQ(image.pixel(0, 255), densityColour(densityLevel(31, 1000)));
    EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 0));
    // A bin with a single pixel must stand out from an empty one.
    EXPECT_NE(densityColour(1), qRgb(0, 0, 0));

    // Luma rises with the level, so the map reads the same in grey.
    double previous = -1.0;
    for (int level = 0; level < 256; level += 5) {
        const QRgb c = densityColour(level);
        const double luma = 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c);
        EXPECT_GT(luma, previous) << level;
        previous = luma;
    }
}

TEST(Statistics, FromAPassOverAnImage)
{
    // The statistics of a pass are those of its pixels, black ones included.
    Bitmap bitmap = test::randomBitmap(40, 30, test::Layout::planar, 5);
    const ScatterGramPass pass =
        calculateScatterGram(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 4);
    // Pair 4 takes channel 0 as X and channel 2 as Y. The samples are read directly as the
    // reference; their order does not matter to the ranks, only that x and y stay paired.
    std::vector<double> x;
    std::vector<double> y;
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 40; ++column) {
            x.push_back(test::sampleAt(bitmap, column, row, 0));
            y.push_back(test::sampleAt(bitmap, column, row, 2));
        }
    const ColocalizationStatistics s = calculateStatistics(pass.histogram);
    EXPECT_EQ(s.rgbCombo, 4);
    EXPECT_EQ(s.costes.pixelCount, 1200);
    EXPECT_NEAR(s.spearmanRho, spearmanRho(x, y), 1e-12);
}

} // namespace
} // namespace nimbra
