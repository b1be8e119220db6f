/*
 * Checks how one image point is read as a packed colour and how one point is painted. A point is
 * truncated to whole coordinates, and its y is flipped by the image height to find the bitmap row.
 * The test images store each pixel's own column and row in its samples, so a value read back tells
 * which pixel was hit. The main checks run over four layouts, meshed and planar, with and without
 * alpha.
 */
#include "analysis/sampler.h"
#include "test_images.h"

#include <gtest/gtest.h>

namespace nimbra {
namespace {

using test::Layout;

// Distinct samples everywhere: red = column, green = row, blue = 7, alpha 99.
Bitmap numbered(int width, int height, Layout layout)
{
    // Column and row are stored in bytes, so width and height may be at most 256 for the samples
    // to stay distinct. The largest use here is 200 by 240.
    Bitmap bitmap = test::makeBitmap(width, height, layout);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            test::sampleAt(bitmap, x, row, 0) = static_cast<std::uint8_t>(x);
            test::sampleAt(bitmap, x, row, 1) = static_cast<std::uint8_t>(row);
            test::sampleAt(bitmap, x, row, 2) = 7;
            if (test::hasAlpha(layout))
                test::sampleAt(bitmap, x, row, 3) = 99;
        }
    }
    return bitmap;
}

struct SampleCase
{
    Point point;
    int column;
    int row;
};

TEST(Sampler, FlipsRowsAndTruncatesEachCoordinate)
{
    // With height 240 the row is 240 - 1 - y after truncation: y = 238.99 becomes 238 and gives
    // row 1, and x = 3.5 gives column 3.
    const SampleCase cases[] = {
        {{10, 0}, 10, 239}, {{10, 239}, 10, 0},     {{10.9f, 0.9f}, 10, 239},
        {{0, 0}, 0, 239},   {{199, 120}, 199, 119}, {{3.5f, 238.99f}, 3, 1},
    };
    for (Layout layout : {Layout::meshed3, Layout::meshed4, Layout::planar, Layout::planar4}) {
        Bitmap bitmap = numbered(200, 240, layout);
        const ImageGeometry geometry = test::geometryOf(bitmap);
        const BitmapPlanes planes = bitmap.getBitmapDataPlanes();
        for (const SampleCase& c : cases) {
            SCOPED_TRACE(testing::Message() << test::layoutName(layout) << " (" << c.point.x << ", "
                                            << c.point.y << ")");
            const std::uint32_t expected = (static_cast<std::uint32_t>(c.column) << 16) +
                                           (static_cast<std::uint32_t>(c.row) << 8) + 7;
            EXPECT_EQ(getPixelColorValues(geometry, planes, c.point), expected);
        }
    }
}

TEST(Sampler, FlipsByTheImageHeightOf480)
{
    // Row numbers up to 479 do not fit in a byte, so two marked pixels take the place of the
    // numbered image.
    Bitmap bitmap = test::makeBitmap(20, 480, Layout::meshed3);
    test::sampleAt(bitmap, 10, 479, 0) = 1; // bottom row
    test::sampleAt(bitmap, 10, 0, 0) = 2;   // top row
    const ImageGeometry geometry = test::geometryOf(bitmap);
    const BitmapPlanes planes = bitmap.getBitmapDataPlanes();
    EXPECT_EQ(getPixelColorValues(geometry, planes, {10, 0}), 1u << 16);
    EXPECT_EQ(getPixelColorValues(geometry, planes, {10, 479}), 2u << 16);
}

TEST(Sampler, PaintsTheRevealColourAndKeepsAlpha)
{
    for (Layout layout : {Layout::meshed3, Layout::meshed4, Layout::planar, Layout::planar4}) {
        SCOPED_TRACE(test::layoutName(layout));
        Bitmap bitmap = numbered(5, 4, layout);
        const ImageGeometry geometry = test::geometryOf(bitmap);
        const BitmapPlanes planes = bitmap.getBitmapDataPlanes();
        // The point truncates to (2, 3), which is bitmap row 4 - 3 - 1 = 0. The neighbour to the
        // left and the one below must keep their numbers, so exactly the intended pixel was hit.
        colorThePixelWhite(geometry, planes, {2.7f, 3.2f});
        EXPECT_EQ(getPixelColorValues(geometry, planes, {2, 3}), 0xFFFFFFu);
        EXPECT_EQ(getPixelColorValues(geometry, planes, {1, 3}), (1u << 16) + 7);
        EXPECT_EQ(getPixelColorValues(geometry, planes, {2, 2}), (2u << 16) + (1u << 8) + 7);
        if (test::hasAlpha(layout)) {
            EXPECT_EQ(test::sampleAt(bitmap, 2, 0, 3), 99);
        }
        colorThePixelWhite(geometry, planes, {0, 0}, RevealColour{1, 2, 3});
        EXPECT_EQ(getPixelColorValues(geometry, planes, {0, 0}), 0x010203u);
    }
}

} // namespace
} // namespace nimbra
