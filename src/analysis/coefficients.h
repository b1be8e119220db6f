#pragma once

#include <cstdint>

namespace nimbra {

// Exact integer sums over the sampled pixels, x and y the pair's values: the first six over the
// pixels lit in at least one channel of the pair, sumColocPixelsXAxis (x) where y > 0 and
// sumColocPixelsYAxis (y) where x > 0.
struct CoefficientSums
{
    std::int64_t sumPixelsXYAxis = 0;
    std::int64_t sumPixelsXAxis = 0;
    std::int64_t sumPixelsXSquaredAxis = 0;
    std::int64_t sumPixelsYAxis = 0;
    std::int64_t sumPixelsYSquaredAxis = 0;
    std::int64_t sumPixelCount = 0;
    std::int64_t sumColocPixelsXAxis = 0;
    std::int64_t sumColocPixelsYAxis = 0;
    friend bool operator==(const CoefficientSums&, const CoefficientSums&) = default;
};

struct Coefficients
{
    double pearsons_Rr = 0.0;
    double overlap_R = 0.0;
    double overlap_k1 = 0.0;
    double overlap_k2 = 0.0;
    double overlap_m1 = 0.0;
    double overlap_m2 = 0.0;
};

// Sums over the pixels of a scatter-gram region: y and x where both are lit, y where y > 0, x
// where x > 0.
struct RegionSums
{
    std::int64_t sumROIColocPixelsYAxis = 0;
    std::int64_t sumROIColocPixelsXAxis = 0;
    std::int64_t sumROIPixelsYAxis = 0;
    std::int64_t sumROIPixelsXAxis = 0;
    friend bool operator==(const RegionSums&, const RegionSums&) = default;
};

struct RegionCoefficients
{
    double colocalization_M1 = 0.0;
    double colocalization_M2 = 0.0;
};

// Rr, R, k1, k2, m1, m2 from the sums. No denominator is guarded: 0/0 is not a number, x/0 an
// infinity. The products Sx*Sy, Sx*Sx and Sy*Sy are exact (128-bit) before they become doubles,
// so images beyond 11,909,805 pixels do not wrap.
Coefficients computeCoefficients(const CoefficientSums& sums);

// M1 = sumROIColocPixelsYAxis / sumROIPixelsYAxis, M2 = sumROIColocPixelsXAxis /
// sumROIPixelsXAxis, unguarded.
RegionCoefficients computeRegionCoefficients(const RegionSums& sums);

} // namespace nimbra
