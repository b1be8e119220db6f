/*
 * Checks the painting of selected pixels against a pixel-by-pixel reference walk on random images,
 * then against hand-worked pixels. The parameterised test builds image, region and mask from one
 * case and paints by two routes, one returning a new bitmap and one writing into the bitmap it is
 * given. Both results must equal the reference. Two further tests fix the exact bytes written, for
 * the origin bin and for a custom reveal colour. Image points count rows from the bottom, while
 * the sample helper counts bitmap rows from the top.
 */
#include "analysis/reflection.h"
#include "reference_walk.h"
#include "test_images.h"
#include "test_masks.h"

#include <gtest/gtest.h>
#include <vector>

namespace nimbra {
namespace {

using test::Layout;
using test::MaskKind;

// The mask kind none is not an empty mask: it switches the case to the single-colour selection.
// The kind nothing still takes the mask route.
struct ReflectionCase
{
    Layout layout;
    int rgbCombo;
    MaskKind mask;
    int threads;
    Rect region; // empty: the whole image
};

void PrintTo(const ReflectionCase& c, std::ostream* os)
{
    *os << test::layoutName(c.layout) << " pair " << c.rgbCombo << " mask "
        << test::maskName(c.mask) << " threads " << c.threads << " region (" << c.region.origin.x
        << ", " << c.region.origin.y << ", " << c.region.size.width << ", " << c.region.size.height
        << ")";
}

// Per layout, 8 pairs times 5 masks give 40 single-threaded cases, and 4 threaded ones follow, so
// 176 in total.
std::vector<ReflectionCase> reflectionCases()
{
    std::vector<ReflectionCase> cases;
    for (Layout layout : {Layout::meshed3, Layout::meshed4, Layout::planar, Layout::planar4}) {
        for (int pair : {-1, 0, 1, 2, 3, 4, 5, 6})
            for (MaskKind mask : {MaskKind::none, MaskKind::random, MaskKind::disc,
                                  MaskKind::origin, MaskKind::nothing})
                cases.push_back({layout, pair, mask, 1, {}});
        cases.push_back({layout, 0, MaskKind::random, 4, {}});
        cases.push_back({layout, 3, MaskKind::none, 3, {}});
        cases.push_back({layout, 1, MaskKind::origin, 2, {}});
        // A region of part of the image, with a repeated first column.
        cases.push_back({layout, 2, MaskKind::random, 3, makeRect(-0.5f, 3.25f, 40.5f, 20.0f)});
    }
    return cases;
}

class ReflectionAgainstReference : public testing::TestWithParam<ReflectionCase>
{
};

TEST_P(ReflectionAgainstReference, PaintsTheSamePixels)
{
    const ReflectionCase c = GetParam();
    const Bitmap bitmap = test::randomBitmap(67, 45, c.layout, 300 + c.rgbCombo);
    const ImageGeometry geometry = test::geometryOf(bitmap);
    // An empty rectangle stands for the whole image. In the partial region the width 40.5 lets i
    // run from 0 to 40, and truncating i - 0.5 gives columns 0, 0, 1 and so on up to 39.
    const Rect region = isEmptyRect(c.region) ? test::wholeImage(bitmap) : c.region;
    const BinMask mask = test::makeMask(c.mask, 17);
    // One flag drives both sides: the engine's selection here and the null mask pointer for the
    // reference below. If they disagreed, two different selections would be compared.
    const bool outline = c.mask != MaskKind::none;
    const RegionSelection selection =
        outline ? RegionSelection::fromMask(mask) : RegionSelection::singleSelectedColor();

    const Bitmap expected = reference::reflectWhitePixels(bitmap, geometry, region, c.rgbCombo,
                                                          outline ? &mask : nullptr);
    // Each route: a fresh copy painted in one go, and painting into a copy in place.
    const std::optional<Bitmap> reflected = reflectWhitePixels(
        bitmap, geometry, region, c.rgbCombo, selection, RevealColour{}, c.threads);
    ASSERT_TRUE(reflected);
    EXPECT_TRUE(*reflected == expected);

    Bitmap inPlace = *bitmap.copy();
    colorReflectedPixels(inPlace, geometry, region, c.rgbCombo, selection, RevealColour{},
                         c.threads);
    EXPECT_TRUE(inPlace == expected);
}

INSTANTIATE_TEST_SUITE_P(RandomImages, ReflectionAgainstReference,
                         testing::ValuesIn(reflectionCases()));

TEST(Reflection, OriginBinPaintsThePixelsBlackInBothChannels)
{
    for (Layout layout : {Layout::meshed3, Layout::meshed4, Layout::planar, Layout::planar4}) {
        SCOPED_TRACE(test::layoutName(layout));
        // 40 pixels wide, so the black pixels form whole runs of sixteen and a remainder.
        Bitmap bitmap = test::makeBitmap(40, 2, layout);
        // setPixel takes y from the bottom, so y = 1 fills bitmap row 0, the top row, which
        // sampleAt reads back as row 0 further down.
        for (int x = 0; x < 40; ++x)
            test::setPixel(bitmap, x, 1, 10, 20, 0);
        test::setPixel(bitmap, 7, 0, 0, 0, 90); // blue: black in both channels of pair 0
        if (test::hasAlpha(layout))
            for (int x = 0; x < 40; ++x)
                for (int row = 0; row < 2; ++row)
                    test::sampleAt(bitmap, x, row, 3) = static_cast<std::uint8_t>(x + 100);
        BinMask origin;
        origin.set(0, 0, true);

        const std::optional<Bitmap> reflected =
            reflectWhitePixels(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 0,
                               RegionSelection::fromMask(origin));
        ASSERT_TRUE(reflected);
        // sampleAt wants a non-const bitmap. The object itself is const, so only reads may go
        // through this reference.
        Bitmap& out = const_cast<Bitmap&>(*reflected);
        for (int x = 0; x < 40; ++x) {
            SCOPED_TRACE(x);
            // Bottom row (bitmap row 1) painted; the yellow top row untouched.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(test::sampleAt(out, x, 1, c), 255);
            EXPECT_EQ(test::sampleAt(out, x, 0, 0), 10);
            EXPECT_EQ(test::sampleAt(out, x, 0, 1), 20);
            if (test::hasAlpha(layout)) {
                EXPECT_EQ(test::sampleAt(out, x, 0, 3), x + 100);
                EXPECT_EQ(test::sampleAt(out, x, 1, 3), x + 100);
            }
        }
    }
}

TEST(Reflection, RevealColourIsWrittenAsGiven)
{
    // Pixel 1 is red alone, which the single-colour test accepts under pair 0. Its black neighbour
    // is rejected and must keep its zero.
    Bitmap bitmap = test::makeBitmap(3, 1, Layout::planar);
    test::setPixel(bitmap, 1, 0, 9, 0, 0);
    colorReflectedPixels(bitmap, test::geometryOf(bitmap), test::wholeImage(bitmap), 0,
                         RegionSelection::singleSelectedColor(), RevealColour{1, 2, 3});
    EXPECT_EQ(test::sampleAt(bitmap, 1, 0, 0), 1);
    EXPECT_EQ(test::sampleAt(bitmap, 1, 0, 1), 2);
    EXPECT_EQ(test::sampleAt(bitmap, 1, 0, 2), 3);
    EXPECT_EQ(test::sampleAt(bitmap, 0, 0, 0), 0);
}

} // namespace
} // namespace nimbra
