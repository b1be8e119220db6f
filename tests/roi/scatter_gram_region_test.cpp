/*
 * Checks how a marker's rectangle is clipped to the 256 by 256 square and which marker class a
 * style number yields. Both tests walk a table of cases, and the second also runs each new
 * marker's rectangle through the clipping to confirm that nothing is selected yet.
 */
#include "roi/crop_marker.h"
#include "roi/lasso_crop_marker.h"
#include "roi/oval_crop_marker.h"
#include "roi/polygon_crop_marker.h"
#include "roi/scatter_gram_region.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace nimbra {
namespace {

struct ClipCase
{
    Rect marker;
    Rect clipped;
};

TEST(ScatterGramRegion, SelectedRectSizeClipsToTheSquare)
{
    // The second case loses 10 on the left, leaving a width of 90, and stops at 256 on top,
    // leaving a height of 56. Rectangles without area inside the square become Rect{} and do not
    // keep their origin.
    const std::vector<ClipCase> cases = {
        {makeRect(10, 20, 30, 40), makeRect(10, 20, 30, 40)},
        {makeRect(-10, 200, 100, 100), makeRect(0, 200, 90, 56)},
        {makeRect(-5, -5, 300, 300), makeRect(0, 0, 256, 256)},
        {makeRect(300, 10, 20, 20), Rect{}},
        {makeRect(256, 0, 5, 5), Rect{}},   // touching the right side only
        {makeRect(10, -30, 5, 30), Rect{}}, // touching the bottom only
        {makeRect(50, 60, 0, 0), Rect{}},
        {makeRect(50, 60, 0, 10), Rect{}},
        {Rect{}, Rect{}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marker.origin.x << ", " << c.marker.origin.y << ", "
                                        << c.marker.size.width << ", " << c.marker.size.height);
        EXPECT_EQ(selectedRectSize(c.marker), c.clipped);
    }
}

TEST(ScatterGramRegion, MarkerForStyle)
{
    const UserPreferences preferences;
    // Numbers outside 0 to 3, negative or huge, fall back to the plain marker.
    const std::vector<std::pair<int, const std::type_info*>> cases = {
        {0, &typeid(TROI_CropMarker)},        {1, &typeid(TROI_OvalCropMarker)},
        {2, &typeid(TROI_PolygonCropMarker)}, {3, &typeid(TROI_LassoCropMarker)},
        {4, &typeid(TROI_CropMarker)},        {-1, &typeid(TROI_CropMarker)},
        {1 << 30, &typeid(TROI_CropMarker)},
    };
    for (const auto& [style, type] : cases) {
        SCOPED_TRACE(style);
        const std::unique_ptr<TROI_CropMarker> marker = cropMarkerForStyle(style, preferences);
        ASSERT_NE(marker, nullptr);
        // typeid compares the exact class; a cast to TROI_CropMarker would succeed for the derived
        // markers too.
        EXPECT_EQ(typeid(*marker), *type);
        EXPECT_EQ(marker->selectedRect(), Rect{});
        EXPECT_TRUE(isEmptyRect(selectedRectSize(marker->selectedRect())));
    }
}

} // namespace
} // namespace nimbra
