/*
 * Fits a regression line to the pixel pairs, then moves a pair of thresholds along it, looking for
 * the point where the pixels below them stop correlating. The sums come from QuadrantMoments, so
 * each step costs the same whatever the image's size. Slope, intercept and walksY must be set
 * before the search starts, because Search reads them from the same result to which it appends its
 * steps. The thresholds of the step it returns then give the correlation above them and both tM
 * coefficients.
 */
#include "analysis/statistics/costes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbra {

namespace {

__extension__ typedef __int128 Int128;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

bool reachedZero(double r)
{
    // Negated because comparisons with NaN are false: r < costesRLimit would let the walk run on
    // when r is NaN.
    return !(r >= costesRLimit);
}

struct Search
{
    const QuadrantMoments& moments;
    CostesThresholds& result;

    CostesStep evaluate(int T) const
    {
        // Both thresholds start as T, then the one not walked is replaced by the line's value.
        // With slope 0.5 and intercept 10, T = 100 gives T1 = 100 and T2 = 60.
        CostesStep step{T, T, T, 0.0};
        if (result.walksY)
            step.T1 = roundedThreshold((T - result.intercept) / result.slope);
        else
            step.T2 = roundedThreshold(result.slope * T + result.intercept);
        step.rBelow = pearsonR(moments.below(step.T1, step.T2));
        result.steps.push_back(step);
        return step;
    }

    CostesStep stepwise(int start) const
    {
        CostesStep last = evaluate(start);
        for (int T = start - 1; T >= 1 && !reachedZero(last.rBelow); --T) {
            const CostesStep step = evaluate(T);
            const bool rose = step.rBelow > last.rBelow;
            // Stored before the break, so the step whose r rose is itself the result, not the one
            // before it.
            last = step;
            if (rose)
                break;
        }
        return last;
    }

    CostesStep bisection(int start) const
    {
        const CostesStep top = evaluate(start);
        if (reachedZero(top.rBelow) || start <= 1)
            return top;
        CostesStep lo = evaluate(1);
        if (!reachedZero(lo.rBelow))
            return lo;
        int hi = start;
        // At lo r has reached 0 and at hi it has not; each turn keeps this while halving the gap.
        // From 1 and 255 that takes at most 8 evaluations.
        while (hi - lo.T > 1) {
            const CostesStep mid = evaluate(lo.T + (hi - lo.T) / 2);
            if (reachedZero(mid.rBelow))
                lo = mid;
            else
                hi = mid.T;
        }
        return lo;
    }
};

} // namespace

int roundedThreshold(double value)
{
    // Converting NaN to int is undefined, and std::clamp would pass it through.
    if (std::isnan(value))
        return 0;
    // Clamped while still a double, since a nearly flat or steep line can give values beyond the
    // range of int.
    return static_cast<int>(std::clamp(std::round(value), 0.0, 255.0));
}

CostesThresholds costesThresholds(const JointHistogram& histogram, ThresholdSearch search)
{
    return costesThresholds(QuadrantMoments(histogram), search);
}

CostesThresholds costesThresholds(const QuadrantMoments& moments, ThresholdSearch search)
{
    CostesThresholds result;
    result.search = search;
    // The fields default to 0, so they are set to NaN before the early returns below can leave
    // them unfilled.
    for (double* value : {&result.meanX, &result.meanY, &result.slope, &result.intercept,
                          &result.rBelow, &result.rAbove, &result.tM1, &result.tM2})
        *value = notANumber;

    const MomentSums all = moments.all();
    result.pixelCount = all.n;
    if (all.n == 0) {
        result.warnings.push_back(costesNoPixelsWarning);
        return result;
    }
    result.meanX = static_cast<double>(all.sx) / static_cast<double>(all.n);
    result.meanY = static_cast<double>(all.sy) / static_cast<double>(all.n);

    // n (n - 1) times the variances and the covariance, exactly. n (n - 1) var(x + y) equals
    // xx + yy + 2 xy, so the covariance's numerator is xy itself; the common factor cancels in
    // the slope.
    const Int128 xx = Int128{all.n} * all.sxx - Int128{all.sx} * all.sx;
    const Int128 yy = Int128{all.n} * all.syy - Int128{all.sy} * all.sy;
    const Int128 xy = Int128{all.n} * all.sxy - Int128{all.sx} * all.sy;
    // An exact integer test, which also catches a single pixel or a constant channel. Past it, the
    // slope's divisors are not 0, and neither channel is all zero, so meanY and the tM divisors
    // are above 0.
    if (xy == 0) {
        result.warnings.push_back(costesNoRegressionWarning);
        return result;
    }
    const double d = static_cast<double>(yy - xx);
    const double c = static_cast<double>(xy);
    // With c = 2, d = 3 gives root 5 and slope 8 / 4 = 2, while d = -3 gives 4 / 8 = 0.5.
    const double root = std::hypot(d, 2.0 * c);
    // Both forms are the same quotient; each avoids cancelling the root against d.
    result.slope = d >= 0.0 ? (d + root) / (2.0 * c) : (2.0 * c) / (root - d);
    result.intercept = result.meanY - result.slope * result.meanX;
    result.walksY = !(std::abs(result.slope) < 1.0);

    const Search walk{moments, result};
    const int start = result.walksY ? moments.maximumY() : moments.maximumX();
    const CostesStep last =
        search == ThresholdSearch::bisection ? walk.bisection(start) : walk.stepwise(start);
    result.found = true;
    result.T1 = last.T1;
    result.T2 = last.T2;
    result.rBelow = last.rBelow;
    result.rAbove = pearsonR(moments.atOrAbove(result.T1, result.T2));
    // The lower bound of 1 leaves out pixels with x = 0 even when T1 is 0.
    result.tM1 = static_cast<double>(moments.atOrAbove(std::max(result.T1, 1), 0).sy) /
                 static_cast<double>(all.sy);
    result.tM2 = static_cast<double>(moments.atOrAbove(0, std::max(result.T2, 1)).sx) /
                 static_cast<double>(all.sx);

    if (std::abs(result.intercept / result.meanY) > 0.01)
        result.warnings.push_back(costesInterceptWarning);
    if (result.T1 > result.meanX)
        result.warnings.push_back(costesT1AboveMeanWarning);
    if (result.T2 > result.meanY)
        result.warnings.push_back(costesT2AboveMeanWarning);
    return result;
}

} // namespace nimbra
