#pragma once

#include "analysis/joint_histogram.h"

#include <span>
#include <vector>

namespace nimbra {

// The 1-based ranks of the values in ascending order, in the values' order; tied values all get
// the mean of the ranks they span (1, 5, 5, 2 gives 1, 3.5, 3.5, 2). NaN values are not allowed.
std::vector<double> averageRanks(std::span<const double> values);

// Spearman's rank correlation: Pearson's r of the two lists' average ranks. The lists must be
// equally long; NaN when a list has fewer than two distinct values.
double spearmanRho(std::span<const double> x, std::span<const double> y);

// The same over every pixel of the histogram (black ones included, the third channel merged),
// from its marginal counts and its bins in O(65,536), with exact integer sums: each value's doubled
// average rank, centred, is an integer.
double spearmanRho(const JointHistogram& histogram);

// Li's intensity correlation quotient: the share of the pixels whose (x - mean x)(y - mean y) is
// not negative, minus 0.5, so from -0.5 to +0.5. The sign is decided in integers, on
// (N x - sum x)(N y - sum y) >= 0. NaN when there are no pixels.
double intensityCorrelationQuotient(const JointHistogram& histogram);

} // namespace nimbra
