#pragma once

#include "analysis/joint_histogram.h"
#include "analysis/statistics/moments.h"

#include <vector>

namespace nimbra {

// How the automatic threshold is searched along the walked channel (see costesThresholds).
enum class ThresholdSearch { stepwise, bisection };

// r of the pixels below the thresholds counts as having reached 0 below this.
constexpr double costesRLimit = 0.0001;

// One evaluation of the search: the walked value and the thresholds it gives, with r of the
// pixels below them (x < T1 or y < T2).
struct CostesStep
{
    int T = 0;
    int T1 = 0;
    int T2 = 0;
    double rBelow = 0.0;
};

// English keys for nimbra::localized(), one per condition the result can be subject to.
inline constexpr char costesNoPixelsWarning[] = "There are no pixels to analyse";
inline constexpr char costesNoRegressionWarning[] =
    "The channels do not vary together: there is no regression line and no automatic threshold";
inline constexpr char costesInterceptWarning[] = "The regression does not pass close to the origin";
inline constexpr char costesT1AboveMeanWarning[] = "Costes T1 is above the mean of the X channel";
inline constexpr char costesT2AboveMeanWarning[] = "Costes T2 is above the mean of the Y channel";

// The automatic thresholds of the pair over every pixel the histogram holds, black ones included.
//
// The regression is the orthogonal one of Y on X: with the variances and the covariance of n - 1
// (the covariance as (var(x + y) - var x - var y) / 2), slope m = (var y - var x + sqrt((var y -
// var x)^2 + 4 cov^2)) / (2 cov), intercept b = mean y - m mean x. All sums are exact integers.
//
// With |m| < 1 the search walks T along X (T1 = T, T2 = round(m T + b)), otherwise along Y
// (T2 = T, T1 = round((T - b) / m)); thresholds are rounded half away from zero and clamped to
// 0..255. r "has reached 0" when it is not >= costesRLimit (NaN, no spread below the thresholds,
// counts as reached).
// - stepwise: T starts at the walked channel's largest value and falls by 1; the walk stops at
//   the first T whose r has reached 0, or whose r is above the previous step's, or when T would
//   fall below 1. The thresholds of that last step are the result.
// - bisection: when r at the largest value has reached 0, that value is the result; otherwise
//   lo = 1 and hi = the largest value. When r at lo has not reached 0 either, lo is the result.
//   Else, while hi - lo > 1, mid = lo + (hi - lo) / 2 replaces lo when r at mid has reached 0 and
//   hi otherwise; lo is the result: the largest T found whose r has reached 0.
struct CostesThresholds
{
    // False when there are no pixels or no regression line (covariance 0); then only the
    // warnings (and the pixel count) are meaningful and every number is NaN.
    bool found = false;
    ThresholdSearch search = ThresholdSearch::stepwise;
    std::int64_t pixelCount = 0;
    double meanX = 0.0;
    double meanY = 0.0;
    double slope = 0.0;
    double intercept = 0.0;
    bool walksY = false; // |slope| >= 1: T runs along the Y channel
    int T1 = 0;
    int T2 = 0;
    double rBelow = 0.0; // pixels with x < T1 or y < T2
    double rAbove = 0.0; // pixels with x >= T1 and y >= T2
    // tM1 = sum of y over the pixels with x >= T1 and x > 0 / sum of y over all pixels;
    // tM2 = sum of x over the pixels with y >= T2 and y > 0 / sum of x over all pixels.
    double tM1 = 0.0;
    double tM2 = 0.0;
    // Every evaluation in the order made.
    std::vector<CostesStep> steps;
    std::vector<const char*> warnings;
};

CostesThresholds costesThresholds(const QuadrantMoments& moments,
                                  ThresholdSearch search = ThresholdSearch::stepwise);
CostesThresholds costesThresholds(const JointHistogram& histogram,
                                  ThresholdSearch search = ThresholdSearch::stepwise);

// A threshold as the search uses it: rounded half away from zero and clamped to 0..255 (NaN
// gives 0).
int roundedThreshold(double value);

} // namespace nimbra
