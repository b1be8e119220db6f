/*
 * Tests the two steps that bring an image to 72 dpi with meshed pixels, first each alone and then
 * together through normaliseImage. makeImage gives every sample a value that tells its pixel and
 * its position, and expectRgb checks that these values arrive in order in the result. The same
 * table of layouts and sizes drives all three tests. Images that need no change must share their
 * pixels with the input or, in the meshing step, give no image at all.
 */
#include "image/normalisation.h"

#include <gtest/gtest.h>
#include <ostream>

namespace nimbra {
namespace {

// Width and height differ, so swapped axes would show in the sizes.
constexpr int width = 4;
constexpr int height = 3;

struct Layout
{
    int samples;
    bool alpha;
    bool planar;
};

// Sample s of pixel i is i x 10 + s, in either arrangement.
Image makeImage(Layout layout, Size points)
{
    // The bitmap is used without a check, so the layout must be one that create accepts. The
    // largest sample here is 11 x 10 + 4 = 114, well inside a byte.
    std::optional<Bitmap> b =
        Bitmap::create(width, height, layout.samples, layout.alpha, layout.planar);
    for (int i = 0; i < width * height; ++i)
        for (int s = 0; s < layout.samples; ++s) {
            const auto v = static_cast<std::uint8_t>(i * 10 + s);
            if (layout.planar)
                b->plane(s)[i] = v;
            else
                b->bitmapData()[i * layout.samples + s] = v;
        }
    return Image(std::move(*b), points);
}

// The red, green and blue the conversions must give: the first three samples, or the one grey
// sample three times.
std::uint8_t expectedSample(int pixel, int k, int samples)
{
    // Pixel 2 of a four-sample image gives 20, 21, 22; of a one-sample image 20, 20, 20.
    return static_cast<std::uint8_t>(pixel * 10 + (samples >= 3 ? k : 0));
}

void expectRgb(const Bitmap& b, int sourceSamples)
{
    ASSERT_EQ(b.samplesPerPixel(), 3);
    ASSERT_FALSE(b.hasAlpha());
    for (int i = 0; i < width * height; ++i)
        for (int k = 0; k < 3; ++k) {
            // The meshed index has no row stride: it relies on rows of exactly 3 x 4 = 12 bytes.
            const std::uint8_t got = b.isPlanar() ? b.plane(k)[i] : b.bitmapData()[3 * i + k];
            ASSERT_EQ(got, expectedSample(i, k, sourceSamples)) << "pixel " << i << " sample " << k;
        }
}

struct NormalisationCase
{
    const char* name;
    Layout layout;
    Size points;
    float horizontalDPI;
    float verticalDPI;
};

void PrintTo(const NormalisationCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr Size at72{width, height};
// 4 pixels at 300 dpi are 0.96 points wide and 3 pixels 0.72 points high. The float divisor keeps
// the integer products from being cut to 0.
constexpr Size at300{width * 72 / 300.0f, height * 72 / 300.0f};

class NormalisationTest : public testing::TestWithParam<NormalisationCase>
{
};

TEST_P(NormalisationTest, ResolutionStep)
{
    const NormalisationCase& c = GetParam();
    const Image input = makeImage(c.layout, c.points);
    const ResolutionConversion a = convertNon72dpiImages(input);
    ASSERT_TRUE(a.image) << a.error.toStdString();
    EXPECT_FLOAT_EQ(a.horizontalDPI, c.horizontalDPI);
    EXPECT_FLOAT_EQ(a.verticalDPI, c.verticalDPI);
    EXPECT_EQ(a.image->size(), at72);
    const bool at72Already = c.points == at72;
    // At 72 dpi the pixels must be shared, not copied; at other resolutions a new bitmap is
    // expected.
    EXPECT_EQ(a.image->sharesPixelsWith(input), at72Already);
    if (at72Already)
        return;
    // This step keeps planes as planes and leaves meshing to the other conversion.
    EXPECT_EQ(a.image->bitmap().isPlanar(), c.layout.planar);
    expectRgb(a.image->bitmap(), c.layout.samples);
}

TEST_P(NormalisationTest, MeshingStep)
{
    const NormalisationCase& c = GetParam();
    // The size of the case is ignored here, so that only the arrangement of the samples matters.
    const Image input = makeImage(c.layout, at72);
    const MeshedConversion b = convertPlanarImageToNonPlanar(input);
    EXPECT_TRUE(b.error.isEmpty());
    // No image together with an empty error means there was nothing to convert.
    ASSERT_EQ(b.image.has_value(), c.layout.planar);
    if (!b.image)
        return;
    EXPECT_FALSE(b.image->bitmap().isPlanar());
    EXPECT_EQ(b.image->bitmap().bytesPerRow(), 3 * width);
    EXPECT_EQ(b.image->size(), at72);
    expectRgb(b.image->bitmap(), c.layout.samples);
}

TEST_P(NormalisationTest, BothSteps)
{
    const NormalisationCase& c = GetParam();
    const Image input = makeImage(c.layout, c.points);
    const NormalisedImage n = normaliseImage(input);
    ASSERT_TRUE(n.image) << n.error.toStdString();
    EXPECT_FLOAT_EQ(n.horizontalDPI, c.horizontalDPI);
    EXPECT_FLOAT_EQ(n.verticalDPI, c.verticalDPI);
    EXPECT_EQ(n.image->size(), at72);
    EXPECT_FALSE(n.image->bitmap().isPlanar());
    // A meshed image already at 72 dpi keeps its layout, alpha and all.
    if (c.points == at72 && !c.layout.planar) {
        EXPECT_TRUE(n.image->sharesPixelsWith(input));
        return;
    }
    expectRgb(n.image->bitmap(), c.layout.samples);
}

constexpr Layout rgb{3, false, false};
constexpr Layout rgba{4, true, false};
// Four samples without alpha: the fourth has no meaning and must be dropped.
constexpr Layout rgbx{4, false, false};
constexpr Layout planarRgb{3, false, true};
constexpr Layout planarRgba{4, true, true};

// The resolution follows from pixels x 72 / points. A size of {3, 2.25} gives 4 x 72 / 3 = 96 and
// 3 x 72 / 2.25 = 96; {4, 1.5} gives 72 by 144; {4.5, 3} gives 64 by 72, which is below 72 dpi on
// one axis.
INSTANTIATE_TEST_SUITE_P(
    Layouts, NormalisationTest,
    testing::Values(
        NormalisationCase{"rgb at 72 dpi", rgb, at72, 72, 72},
        NormalisationCase{"rgba at 72 dpi", rgba, at72, 72, 72},
        NormalisationCase{"rgb at 300 dpi", rgb, at300, 300, 300},
        NormalisationCase{"rgba at 300 dpi", rgba, at300, 300, 300},
        NormalisationCase{"rgbx at 96 dpi", rgbx, {3, 2.25f}, 96, 96},
        NormalisationCase{"planar rgb at 72 dpi", planarRgb, at72, 72, 72},
        NormalisationCase{"planar rgb at 300 dpi", planarRgb, at300, 300, 300},
        NormalisationCase{"planar rgba at 72 dpi", planarRgba, at72, 72, 72},
        NormalisationCase{"planar rgba at 300 dpi", planarRgba, at300, 300, 300},
        NormalisationCase{"rgb at 72 by 144 dpi", rgb, {4, 1.5f}, 72, 144},
        NormalisationCase{"rgb at a fraction of a point", rgb, {4.5f, 3}, 64, 72},
        // Layouts the readers never give: nothing read past a plane, grey stays grey.
        NormalisationCase{"meshed grey at 300 dpi", {1, false, false}, at300, 300, 300},
        NormalisationCase{"meshed five samples at 300 dpi", {5, false, false}, at300, 300, 300},
        NormalisationCase{"single plane at 72 dpi", {1, false, true}, at72, 72, 72},
        NormalisationCase{"single plane at 300 dpi", {1, false, true}, at300, 300, 300}));

} // namespace
} // namespace nimbra
