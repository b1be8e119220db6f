/*
 * Measures how two channels or two lists of numbers rise and fall together, by rank order or by
 * the side of the mean they lie on. The list version ranks both lists with averageRanks() and
 * correlates the ranks in floating point. The histogram versions take a 256 x 256 table from
 * pairCounts(), indexed y * 256 + x, and work on integer sums until the last division. Nothing is
 * kept between calls, and input that gives no defined answer returns NaN.
 */
#include "analysis/statistics/rank_statistics.h"

#include "analysis/statistics/moments.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

namespace nimbra {

namespace {

// The products of a count and two centred ranks need more than 64 bits: ten million pixels can
// give terms near 10^21.
__extension__ typedef __int128 Int128;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

std::vector<double> averageRanks(std::span<const double> values)
{
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indexes, so each rank can be written back to its value's own place. For 1, 5, 5, 2 the
    // order is 0, 3, 1, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    // Each turn handles one run of equal values and jumps to its end. In the example the run of
    // fives has first = 2 and last = 4, so both get (3 + 4) / 2 = 3.5.
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first + 1;
        while (last < order.size() && values[order[last]] == values[order[first]])
            ++last;
        // Ranks first + 1 .. last share their mean.
        const double rank = (static_cast<double>(first + 1) + static_cast<double>(last)) / 2.0;
        for (std::size_t k = first; k < last; ++k)
            ranks[order[k]] = rank;
        first = last;
    }
    return ranks;
}

double spearmanRho(std::span<const double> x, std::span<const double> y)
{
    if (x.size() != y.size() || x.size() < 2)
        return notANumber;
    const std::vector<double> rx = averageRanks(x);
    const std::vector<double> ry = averageRanks(y);
    // Every rank list of n values has the mean (n + 1) / 2.
    const double mean = (static_cast<double>(x.size()) + 1.0) / 2.0;
    double sxy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    for (std::size_t i = 0; i < rx.size(); ++i) {
        const double dx = rx[i] - mean;
        const double dy = ry[i] - mean;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    // Ranks and mean are multiples of one half, so a list of equal values gives exactly 0 here and
    // an exact comparison is enough.
    if (sxx == 0.0 || syy == 0.0)
        return notANumber;
    return sxy / std::sqrt(sxx * syy);
}

double spearmanRho(const JointHistogram& histogram)
{
    const std::vector<std::int64_t> counts = pairCounts(histogram);
    std::int64_t xCounts[256] = {};
    std::int64_t yCounts[256] = {};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const std::int64_t n = counts[static_cast<std::size_t>(y * 256 + x)];
            xCounts[x] += n;
            yCounts[y] += n;
        }
    const std::int64_t total =
        std::accumulate(std::begin(xCounts), std::end(xCounts), std::int64_t{0});
    if (total < 2)
        return notANumber;

    // The value v held by c pixels, after b pixels of smaller values, has the average rank
    // b + (c + 1) / 2; twice that minus twice the mean rank (N + 1) is 2 b + c - N.
    const auto centredRanks = [total](const std::int64_t(&marginal)[256], std::int64_t(&out)[256],
                                      Int128& spread) {
        std::int64_t before = 0;
        spread = 0;
        for (int v = 0; v < 256; ++v) {
            // With 1 pixel of a low value and 3 of a higher one, total is 4 and the results are 0
            // + 1 - 4 = -3 and 2 + 3 - 4 = 1. Weighted by their counts they add up to 0. Values
            // without pixels get a number too, but their count of 0 removes it from the sums.
            out[v] = 2 * before + marginal[v] - total;
            spread += Int128{marginal[v]} * out[v] * out[v];
            before += marginal[v];
        }
    };
    std::int64_t rx[256];
    std::int64_t ry[256];
    Int128 xSpread;
    Int128 ySpread;
    centredRanks(xCounts, rx, xSpread);
    centredRanks(yCounts, ry, ySpread);
    if (xSpread == 0 || ySpread == 0)
        return notANumber;

    Int128 product = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const std::int64_t n = counts[static_cast<std::size_t>(y * 256 + x)];
            if (n != 0)
                product += Int128{n} * rx[x] * ry[y];
        }
    // Both rank scales are doubled, which puts a factor 4 above and below the line, so it cancels.
    return static_cast<double>(product) /
           (std::sqrt(static_cast<double>(xSpread)) * std::sqrt(static_cast<double>(ySpread)));
}

double intensityCorrelationQuotient(const JointHistogram& histogram)
{
    const std::vector<std::int64_t> counts = pairCounts(histogram);
    std::int64_t total = 0;
    std::int64_t sx = 0;
    std::int64_t sy = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const std::int64_t n = counts[static_cast<std::size_t>(y * 256 + x)];
            total += n;
            sx += n * x;
            sy += n * y;
        }
    if (total == 0)
        return notANumber;
    // The sign of each factor; a factor of 0 makes the product 0, which counts.
    const auto sign = [](Int128 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    int xSign[256];
    int ySign[256];
    for (int v = 0; v < 256; ++v) {
        // Compares v with the mean without dividing. With 4 pixels and a sum of 10, v = 2 gives 8
        // - 10, so -1, and v = 3 gives 12 - 10, so 1.
        xSign[v] = sign(Int128{total} * v - sx);
        ySign[v] = sign(Int128{total} * v - sy);
    }
    // If one channel is constant, its factor is 0 for every pixel, so all count and the result is
    // 0.5, not NaN.
    std::int64_t notNegative = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (xSign[x] * ySign[y] >= 0)
                notNegative += counts[static_cast<std::size_t>(y * 256 + x)];
    return static_cast<double>(notNegative) / static_cast<double>(total) - 0.5;
}

} // namespace nimbra
