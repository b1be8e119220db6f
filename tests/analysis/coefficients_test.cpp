/*
 * Checks the correlation and overlap coefficients, and the text they are shown as. Most
 * coefficient tests send a small one-row bitmap through the scatter-gram pass and hand its sums to
 * the formulas; one fills the sums by hand, and one uses a large image whose products leave the
 * 64-bit range. Undefined quotients are expected to stay NaN or infinity all the way to the text,
 * with no special value put in their place. Exact comparisons are used where the order of
 * floating-point operations matters, and tolerances where rounding may differ.
 */
#include "analysis/coefficients.h"
#include "analysis/number_format.h"
#include "analysis/scatter_gram.h"
#include "test_images.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace nimbra {
namespace {

using test::Layout;

struct Rgb
{
    int r, g, b;
};

// Lays the pixels out as a bitmap one row high and returns the coefficients of the whole row, so a
// test can state its input as a plain list of colours. The list must not be empty if the bitmap is
// to have any width.
Coefficients coefficientsOf(const std::vector<Rgb>& pixels, int rgbCombo)
{
    Bitmap bitmap = test::makeBitmap(static_cast<int>(pixels.size()), 1, Layout::meshed3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        test::setPixel(bitmap, static_cast<int>(i), 0, pixels[i].r, pixels[i].g, pixels[i].b);
    return computeCoefficients(calculateScatterGram(bitmap, test::geometryOf(bitmap),
                                                    test::wholeImage(bitmap), rgbCombo, 1)
                                   .sums);
}

TEST(Coefficients, NoPixelLitInThePairGivesNotANumberEverywhere)
{
    // The second pixel is lit in blue alone, which pair 0 has on neither axis. It must count as
    // dark, leaving all sums at 0 and each coefficient as 0 / 0.
    const Coefficients c = coefficientsOf({{0, 0, 0}, {0, 0, 90}}, 0);
    for (double v :
         {c.pearsons_Rr, c.overlap_R, c.overlap_k1, c.overlap_k2, c.overlap_m1, c.overlap_m2})
        EXPECT_TRUE(std::isnan(v));
}

TEST(Coefficients, YChannelDarkEverywhere)
{
    // Pair 0: red on Y stays 0, green on X lit.
    const Coefficients c = coefficientsOf({{0, 10, 0}, {0, 30, 0}, {0, 0, 0}}, 0);
    // The sums are Sxy = 0, Sxx = 100 + 900 = 1000 and Syy = 0. So k2 = 0 / 1000 and m2 = 0 / 40
    // are true zeros, while the quotients that divide by a Y sum are 0 / 0.
    EXPECT_EQ(c.overlap_k2, 0.0);
    EXPECT_EQ(c.overlap_m2, 0.0);
    EXPECT_TRUE(std::isnan(c.overlap_R));
    EXPECT_TRUE(std::isnan(c.overlap_k1));
    EXPECT_TRUE(std::isnan(c.overlap_m1));
    EXPECT_TRUE(std::isnan(c.pearsons_Rr));
}

TEST(Coefficients, YTwiceX)
{
    // Pair 0: y = red = 2 * green = 2x, with black pixels that take no part.
    const Coefficients c =
        coefficientsOf({{2, 1, 0}, {20, 10, 5}, {100, 50, 0}, {0, 0, 0}, {0, 0, 0}}, 0);
    // With x = 1, 10, 50 the sums are Sxy = 5202, Sxx = 2601 and Syy = 10404, so k1 = 5202 / 10404
    // = 0.5 and k2 = 5202 / 2601 = 2. The tolerance is for the two values that go through a square
    // root.
    EXPECT_NEAR(c.pearsons_Rr, 1.0, 1e-12);
    EXPECT_NEAR(c.overlap_R, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(c.overlap_k1, 0.5);
    EXPECT_DOUBLE_EQ(c.overlap_k2, 2.0);
    EXPECT_DOUBLE_EQ(c.overlap_m1, 1.0);
    EXPECT_DOUBLE_EQ(c.overlap_m2, 1.0);
}

TEST(Coefficients, BlackPixelsDoNotChangeRr)
{
    std::vector<Rgb> lit;
    for (int i = 0; i < 100; ++i)
        lit.push_back({(i * 37) % 256, (i * 11 + 5) % 256, 0});
    std::vector<Rgb> withBlack = lit;
    withBlack.resize(1000, Rgb{0, 0, 0});
    // Exact equality holds because the 900 added black pixels must change neither the integer sums
    // nor the pixel count n. If they entered n, the means would drop and Rr would move.
    EXPECT_EQ(coefficientsOf(lit, 0).pearsons_Rr, coefficientsOf(withBlack, 0).pearsons_Rr);
}

TEST(Coefficients, SwappedPairTradesK1K2AndM1M2)
{
    // The pixels include red without green and green without red, so M1 and M2 differ. Of the red
    // total 240, 230 lies where green is lit; of the green total 123, 53 lies where red is lit.
    // Pair 2 swaps the axes and so must swap these two quotients.
    const std::vector<Rgb> pixels = {{10, 0, 0}, {30, 40, 0}, {0, 70, 9}, {200, 13, 1}};
    const Coefficients a = coefficientsOf(pixels, 0);
    const Coefficients b = coefficientsOf(pixels, 2);
    EXPECT_EQ(a.pearsons_Rr, b.pearsons_Rr);
    EXPECT_EQ(a.overlap_R, b.overlap_R);
    EXPECT_EQ(a.overlap_k1, b.overlap_k2);
    EXPECT_EQ(a.overlap_k2, b.overlap_k1);
    EXPECT_EQ(a.overlap_m1, b.overlap_m2);
    EXPECT_EQ(a.overlap_m2, b.overlap_m1);
}

TEST(Coefficients, FollowTheFormulasOperationByOperation)
{
    // The sums are set by hand and need not belong to a real image. Distinct values make a
    // mixed-up field visible: k1 divides by the Y squares and k2 by the X squares, m1 uses the Y
    // sums and m2 the X sums.
    CoefficientSums s;
    s.sumPixelsXYAxis = 123456;
    s.sumPixelsXAxis = 2345;
    s.sumPixelsXSquaredAxis = 345678;
    s.sumPixelsYAxis = 3456;
    s.sumPixelsYSquaredAxis = 456789;
    s.sumPixelCount = 37;
    s.sumColocPixelsXAxis = 1999;
    s.sumColocPixelsYAxis = 2999;
    const double n = 37.0;
    const double numerator = 123456.0 - static_cast<double>(2345 * 3456) / n;
    const double a = 345678.0 - static_cast<double>(2345 * 2345) / n;
    const double b = 456789.0 - static_cast<double>(3456 * 3456) / n;
    const Coefficients c = computeCoefficients(s);
    // These comparisons are exact, so rearranging a formula into a mathematically equal one, such
    // as two square roots in place of one, can fail here through rounding alone.
    EXPECT_EQ(c.pearsons_Rr, numerator / std::sqrt(a * b));
    EXPECT_EQ(c.overlap_R, 123456.0 / std::sqrt(456789.0 * 345678.0));
    EXPECT_EQ(c.overlap_k1, 123456.0 / 456789.0);
    EXPECT_EQ(c.overlap_k2, 123456.0 / 345678.0);
    EXPECT_EQ(c.overlap_m1, 2999.0 / 3456.0);
    EXPECT_EQ(c.overlap_m2, 1999.0 / 2345.0);
}

// 4000 x 3000 bright pixels: Sx * Sy is about 9.4e18, past the 64-bit range, so products formed
// in 64 bits would wrap and give a meaningless Rr.
TEST(Coefficients, TwelveMegapixelRrMatchesAnExactReference)
{
    const int width = 4000, height = 3000;
    Bitmap bitmap = test::makeBitmap(width, height, Layout::meshed3);
    // The single running index below needs rows packed at 3 * width bytes, with no padding between
    // them.
    std::uint8_t* p = bitmap.bitmapData();
    for (std::int64_t i = 0; i < std::int64_t{width} * height; ++i) {
        // Red (Y of pair 0) and green (X) near 255 and correlated.
        p[3 * i] = static_cast<std::uint8_t>(255 - i % 4);
        p[3 * i + 1] = static_cast<std::uint8_t>(255 - (i % 4 + i % 3) / 2);
        p[3 * i + 2] = static_cast<std::uint8_t>(i % 3);
    }
    const ScatterGramPass pass =
        calculateScatterGram(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 0);
    const CoefficientSums& s = pass.sums;
    ASSERT_EQ(s.sumPixelCount, std::int64_t{width} * height);

    __extension__ typedef __int128 Int128;
    const Int128 sxsy = Int128{s.sumPixelsXAxis} * s.sumPixelsYAxis;
    // Guards the test itself: if the image were made smaller or darker, the product would fit in
    // 64 bits and the case would no longer be covered.
    ASSERT_GT(sxsy, Int128{std::numeric_limits<std::int64_t>::max()});

    using Long = long double;
    const Long n = s.sumPixelCount;
    const Long numerator = Long(s.sumPixelsXYAxis) - Long(sxsy) / n;
    // One factor is widened before the multiplication, so the product is formed in 128 bits.
    // Widening the result afterwards would be too late.
    const Long a =
        Long(s.sumPixelsXSquaredAxis) - Long(Int128{s.sumPixelsXAxis} * s.sumPixelsXAxis) / n;
    const Long b =
        Long(s.sumPixelsYSquaredAxis) - Long(Int128{s.sumPixelsYAxis} * s.sumPixelsYAxis) / n;
    const double expected = static_cast<double>(numerator / std::sqrt(a * b));

    const double rr = computeCoefficients(s).pearsons_Rr;
    EXPECT_NEAR(rr, expected, 1e-9);
    // The comparison is also false for NaN, so this rejects a NaN as well as a value beyond 1.
    EXPECT_TRUE(std::abs(rr) <= 1.0);
}

struct TextCase
{
    double value;
    const char* coefficient;
    const char* percent;
};

TEST(NumberFormat, CoefficientsAndPercentagesAsPrintfShowsThem)
{
    const TextCase cases[] = {
        {0.5, "0.5000", "0.50"},
        {-0.123456, "-0.1235", "-0.12"},
        {1.0, "1.0000", "1.00"},
        {33.33333206558228, "33.3333", "33.33"},
        {0.0, "0.0000", "0.00"},
        {std::nan(""), "nan", "nan"},
        {-std::nan(""), "nan", "nan"},
        {std::numeric_limits<double>::infinity(), "inf", "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
        {1e300, nullptr, nullptr},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.value);
        // A null text marks a value too long to spell out; its length is checked instead.
        if (!c.coefficient) {
            EXPECT_EQ(formatCoefficient(c.value).size(), 306); // 301 digits, point, 4 decimals
            continue;
        }
        EXPECT_EQ(formatCoefficient(c.value), QString::fromLatin1(c.coefficient));
        EXPECT_EQ(formatPercent(c.value), QString::fromLatin1(c.percent));
    }
    // 0/0 on this machine is the NaN with the sign bit set, which glibc prints as "-nan".
    volatile double zero = 0.0;
    // Reading zero through a volatile makes the division happen at run time. A quotient folded by
    // the compiler might carry a different sign bit and miss the case.
    const double zeroOverZero = zero / zero;
    EXPECT_EQ(formatCoefficient(zeroOverZero), QStringLiteral("nan"));
    EXPECT_EQ(formatPercent(zeroOverZero), QStringLiteral("nan"));
}

TEST(NumberFormat, PercentagesAreSinglePrecisionQuotients)
{
    struct Row
    {
        std::int64_t count, total;
        const char* text;
    };
    // A total of 0 is divided like any other: 0 of 0 gives NaN and 3 of 0 gives infinity.
    const Row rows[] = {{1, 3, "33.33"}, {1, 7, "14.29"},  {0, 0, "nan"},   {0, 5, "0.00"},
                        {3, 0, "inf"},   {9, 10, "90.00"}, {2, 2, "100.00"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.count << " of " << r.total);
        EXPECT_EQ(formatPercent(pixelPercentage(r.count, r.total)), QString::fromLatin1(r.text));
    }
    // The quotient is rounded to float first and multiplied by 100 in double. Dividing in double
    // would give a slightly different value and fail this exact comparison.
    EXPECT_EQ(pixelPercentage(1, 3), static_cast<double>(1.0f / 3.0f) * 100.0);
    EXPECT_EQ(formatCount(0), QStringLiteral("0"));
    EXPECT_EQ(formatCount(-12), QStringLiteral("-12"));
    EXPECT_EQ(formatCount(std::int64_t{1} << 33), QStringLiteral("8589934592"));
}

} // namespace
} // namespace nimbra
