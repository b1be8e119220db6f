/*
 * Derives the coefficients from integer sums gathered beforehand, without looking at pixels. Sums
 * become doubles only here, and products of two sums are formed exactly first. Empty input is not
 * caught, so zero denominators carry through as nan or infinity.
 */
#include "analysis/coefficients.h"

#include <cmath>

namespace nimbra {

namespace {

__extension__ typedef __int128 Int128;

double exactProduct(std::int64_t a, std::int64_t b)
{
    // Both operands are widened before multiplying: 4e9 * 4e9 = 1.6e19 would already overflow 64
    // bits.
    return static_cast<double>(static_cast<Int128>(a) * static_cast<Int128>(b));
}

} // namespace

Coefficients computeCoefficients(const CoefficientSums& s)
{
    const double sxy = static_cast<double>(s.sumPixelsXYAxis);
    const double sxx = static_cast<double>(s.sumPixelsXSquaredAxis);
    const double syy = static_cast<double>(s.sumPixelsYSquaredAxis);
    const double sx = static_cast<double>(s.sumPixelsXAxis);
    const double sy = static_cast<double>(s.sumPixelsYAxis);
    const double n = static_cast<double>(s.sumPixelCount);
    const double cx = static_cast<double>(s.sumColocPixelsXAxis);
    const double cy = static_cast<double>(s.sumColocPixelsYAxis);

    // For pixels (1, 2) and (3, 4): numerator 14 - 4 * 6 / 2 = 2, a = 10 - 8 = 2, b = 20 - 18 = 2,
    // so Rr is 1.
    const double numerator = sxy - exactProduct(s.sumPixelsXAxis, s.sumPixelsYAxis) / n;
    const double a = sxx - exactProduct(s.sumPixelsXAxis, s.sumPixelsXAxis) / n;
    const double b = syy - exactProduct(s.sumPixelsYAxis, s.sumPixelsYAxis) / n;

    Coefficients c;
    c.pearsons_Rr = numerator / std::sqrt(a * b);
    c.overlap_R = sxy / std::sqrt(syy * sxx);
    c.overlap_k1 = sxy / syy;
    c.overlap_k2 = sxy / sxx;
    c.overlap_m1 = cy / sy;
    c.overlap_m2 = cx / sx;
    return c;
}

RegionCoefficients computeRegionCoefficients(const RegionSums& s)
{
    return {
        static_cast<double>(s.sumROIColocPixelsYAxis) / static_cast<double>(s.sumROIPixelsYAxis),
        static_cast<double>(s.sumROIColocPixelsXAxis) / static_cast<double>(s.sumROIPixelsXAxis)};
}

} // namespace nimbra
