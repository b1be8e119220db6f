/*
 * Plays presses, drags and releases at crop markers and compares the rectangle, tracking mode and
 * outline they leave. A press inside the current rectangle starts a move and a press elsewhere
 * starts a new selection anchored there, so a gesture's result depends on those before it.
 * Rectangle and oval markers go through the same table by way of one factory, since they differ in
 * the outline and not in how these gestures are read. The remaining tests call the marker's
 * operations directly, for rectangles, the square constraint and colours.
 */
#include "geometry_printing.h"
#include "marker_gestures.h"
#include "roi/crop_marker.h"
#include "roi/oval_crop_marker.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace nimbra {

namespace {

using namespace nimbra::test;
using Mode = TROI_CropMarker::TrackingMode;

// Combined with | in the cases below: shift alone constrains to a square, and adding option or
// caps lock turns that off.
constexpr std::uint32_t shift = ModifierFlags::shift;
constexpr std::uint32_t option = ModifierFlags::option;
constexpr std::uint32_t capsLock = ModifierFlags::capsLock;

enum class Shape { rectangle, oval };

// Returns the base type so that one set of checks runs on either marker; the shape is known only
// to the caller.
std::unique_ptr<TROI_CropMarker> makeMarker(Shape shape, const UserPreferences& preferences)
{
    if (shape == Shape::oval)
        return std::make_unique<TROI_OvalCropMarker>(preferences);
    return std::make_unique<TROI_CropMarker>(preferences);
}

// The rectangle (0, 0, 10, 10), drawn by a press and a release.
const std::vector<Gesture> tenSquare = {press(0, 0), release(10, 10)};

// Gestures run in order on a new marker, and the rectangle and mode are read once, after the last
// of them. A list that stops before its release therefore ends in selecting or moving, while a
// release leads back to idle.
struct GestureCase
{
    std::string name;
    Shape shape;
    std::vector<Gesture> gestures;
    Rect expected;
    Mode mode;
};

void PrintTo(const GestureCase& c, std::ostream* os)
{
    *os << c.name;
}

class RectangleGestures : public testing::TestWithParam<GestureCase>
{
};

TEST_P(RectangleGestures, GiveTheRectangle)
{
    const GestureCase& c = GetParam();
    const UserPreferences preferences;
    const auto marker = makeMarker(c.shape, preferences);
    play(*marker, c.gestures);
    EXPECT_EQ(marker->selectedRect(), c.expected);
    EXPECT_EQ(marker->trackingMode(), c.mode);
    // Both markers build their outline from the rectangle: four lines or four curves.
    const PathElementKind kind =
        c.shape == Shape::oval ? PathElementKind::curveTo : PathElementKind::lineTo;
    // Stops here on a shorter path, because elementAtIndex would throw. Element 0 is the move, so
    // element 1 is the first to tell the shapes apart. This holds for the new marker too: its zero
    // rectangle already has a closed outline.
    ASSERT_GE(marker->selectedPath().elementCount(), 2);
    EXPECT_EQ(marker->selectedPath().elementAtIndex(1), kind);
    EXPECT_TRUE(marker->selectedPath().isClosed());
}

// Shift takes the smaller of the two distances as the side and keeps each direction: from (10, 10)
// to (-5, 2) they are 15 and 8, so the corner is (2, 2); straight above, one distance is 0 and so
// is the square. Moves add up their steps: from (5, 5) the three events give (1, 2), (-2, 1) and
// (5, -6), together (4, -3). Left and bottom edges belong to the rectangle, right and top do not,
// so one without width or height contains no point and a press on it starts a new selection.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleGestures,
    testing::Values(GestureCase{"new marker", Shape::rectangle, {}, Rect{}, Mode::idle},
                    GestureCase{"drag and release while idle",
                                Shape::rectangle,
                                {drag(5, 5), release(9, 9)},
                                Rect{},
                                Mode::idle},
                    GestureCase{"click leaves a zero rectangle", Shape::rectangle, click(50, 60),
                                makeRect(50, 60, 0, 0), Mode::idle},
                    GestureCase{"press on a zero rectangle starts anew", Shape::rectangle,
                                click(50, 60) + std::vector{press(50, 60), drag(52, 63)},
                                makeRect(50, 60, 2, 3), Mode::selecting},
                    GestureCase{"release up and left",
                                Shape::rectangle,
                                {press(10, 10), release(4, 30)},
                                makeRect(4, 10, 6, 20),
                                Mode::idle},
                    GestureCase{"release down and right",
                                Shape::rectangle,
                                {press(10, 10), release(40, 2)},
                                makeRect(10, 2, 30, 8),
                                Mode::idle},
                    GestureCase{"outline stays until the first drag", Shape::rectangle,
                                tenSquare + std::vector{press(50, 50)}, makeRect(0, 0, 10, 10),
                                Mode::selecting},
                    GestureCase{"shift square up",
                                Shape::rectangle,
                                {press(10, 10), drag(20, 40, shift)},
                                makeRect(10, 10, 10, 10),
                                Mode::selecting},
                    GestureCase{"shift square up left",
                                Shape::rectangle,
                                {press(10, 10), drag(0, 40, shift)},
                                makeRect(0, 10, 10, 10),
                                Mode::selecting},
                    GestureCase{"shift square down left",
                                Shape::rectangle,
                                {press(10, 10), drag(-5, 2, shift)},
                                makeRect(2, 2, 8, 8),
                                Mode::selecting},
                    GestureCase{"shift at release",
                                Shape::rectangle,
                                {press(10, 10), release(20, 40, shift)},
                                makeRect(10, 10, 10, 10),
                                Mode::idle},
                    GestureCase{"shift straight above",
                                Shape::rectangle,
                                {press(10, 10), drag(10, 40, shift)},
                                makeRect(10, 10, 0, 0),
                                Mode::selecting},
                    GestureCase{"shift with option is no square",
                                Shape::rectangle,
                                {press(10, 10), drag(20, 40, shift | option)},
                                makeRect(10, 10, 10, 30),
                                Mode::selecting},
                    GestureCase{"shift with caps lock is no square",
                                Shape::rectangle,
                                {press(10, 10), release(20, 40, shift | capsLock)},
                                makeRect(10, 10, 10, 30),
                                Mode::idle},
                    GestureCase{"press inside moves", Shape::rectangle,
                                tenSquare + std::vector{press(5, 5), drag(8, 9)},
                                makeRect(3, 4, 10, 10), Mode::moving},
                    GestureCase{"release ends the move", Shape::rectangle,
                                tenSquare + std::vector{press(5, 5), drag(8, 9), release(8, 9)},
                                makeRect(3, 4, 10, 10), Mode::idle},
                    GestureCase{"move steps add up", Shape::rectangle,
                                tenSquare +
                                    std::vector{press(5, 5), drag(6, 7), drag(4, 8), release(9, 2)},
                                makeRect(4, -3, 10, 10), Mode::idle},
                    GestureCase{"moving ignores shift", Shape::rectangle,
                                tenSquare + std::vector{press(5, 5), drag(6, 9, shift)},
                                makeRect(1, 4, 10, 10), Mode::moving},
                    GestureCase{"press on the left edge moves", Shape::rectangle,
                                tenSquare + std::vector{press(0, 5), drag(2, 5)},
                                makeRect(2, 0, 10, 10), Mode::moving},
                    GestureCase{"press on the bottom edge moves", Shape::rectangle,
                                tenSquare + std::vector{press(5, 0), drag(5, 1)},
                                makeRect(0, 1, 10, 10), Mode::moving},
                    GestureCase{"press on the right edge starts anew", Shape::rectangle,
                                tenSquare + std::vector{press(10, 5), drag(12, 8)},
                                makeRect(10, 5, 2, 3), Mode::selecting},
                    GestureCase{"press on the top edge starts anew", Shape::rectangle,
                                tenSquare + std::vector{press(5, 10), drag(4, 12)},
                                makeRect(4, 10, 1, 2), Mode::selecting},
                    GestureCase{"press on a zero-width rectangle starts anew",
                                Shape::rectangle,
                                {press(5, 0), release(5, 10), press(5, 5), drag(7, 7)},
                                makeRect(5, 5, 2, 2),
                                Mode::selecting},
                    GestureCase{"fractions are kept",
                                Shape::rectangle,
                                {press(1.25f, 2.5f), release(3.75f, 2.75f)},
                                makeRect(1.25f, 2.5f, 2.5f, 0.25f),
                                Mode::idle},
                    GestureCase{"outside the view",
                                Shape::rectangle,
                                {press(-20, 250), release(300, 270)},
                                makeRect(-20, 250, 320, 20),
                                Mode::idle},
                    GestureCase{"new oval", Shape::oval, {}, Rect{}, Mode::idle},
                    GestureCase{"oval drawn",
                                Shape::oval,
                                {press(10, 10), release(30, 20)},
                                makeRect(10, 10, 20, 10),
                                Mode::idle},
                    // (0.5, 0.5) lies in the bounding square but outside the circle.
                    GestureCase{"oval moved from a corner", Shape::oval,
                                tenSquare + std::vector{press(0.5f, 0.5f), drag(3, 4)},
                                makeRect(2.5f, 3.5f, 10, 10), Mode::moving},
                    GestureCase{"oval shift gives a circle",
                                Shape::oval,
                                {press(10, 10), drag(20, 40, shift)},
                                makeRect(10, 10, 10, 10),
                                Mode::selecting}));

TEST(CropMarker, OvalCornerIsOutsideTheOutlineButMovesIt)
{
    const UserPreferences preferences;
    TROI_OvalCropMarker oval(preferences);
    play(oval, tenSquare);
    // (0.5, 0.5) is about 6.4 from the centre (5, 5) and the radius is 5, so the outline excludes
    // it.
    EXPECT_FALSE(oval.selectedPath().containsPoint({0.5f, 0.5f}));
    play(oval, {press(0.5f, 0.5f)});
    // The press is tested against the rectangle, not the outline; were it the outline, the mode
    // would be selecting.
    EXPECT_EQ(oval.trackingMode(), Mode::moving);
    EXPECT_EQ(oval.getLastLocation(), (Point{0.5f, 0.5f}));
}

TEST(CropMarker, RectangleOperationsRebuildTheOutline)
{
    const UserPreferences preferences;
    for (const Shape shape : {Shape::rectangle, Shape::oval}) {
        SCOPED_TRACE(shape == Shape::oval ? "oval" : "rectangle");
        const auto marker = makeMarker(shape, preferences);
        // Each call starts from the result of the one before. The size setter keeps the origin,
        // and the move and the origin setter keep the size: (1, 2, 3, 4), (1, 2, 5, 6), (11, 1, 5,
        // 6), (-3, 7, 5, 6).
        marker->setSelectedRect(makeRect(1, 2, 3, 4));
        EXPECT_EQ(marker->selectedRect(), makeRect(1, 2, 3, 4));
        marker->setSelectedRectSize({5, 6});
        EXPECT_EQ(marker->selectedRect(), makeRect(1, 2, 5, 6));
        marker->moveSelectedRectBy({10, -1});
        EXPECT_EQ(marker->selectedRect(), makeRect(11, 1, 5, 6));
        marker->setSelectedRectOrigin({-3, 7});
        EXPECT_EQ(marker->selectedRect(), makeRect(-3, 7, 5, 6));
        // The stored rectangle moved too: a press inside it now moves the marker.
        play(*marker, {press(-2, 8)});
        // (-2, 8) lies in the last rectangle and in none of the earlier ones, so a stale copy
        // would give selecting here.
        EXPECT_EQ(marker->trackingMode(), Mode::moving);
        // An oval is a move, four curves and a close; a rectangle is a move, three lines and a
        // close that draws the fourth side. After four changes the exact count shows that the
        // outline is replaced and not appended to.
        const int expectedElements = shape == Shape::oval ? 6 : 5;
        EXPECT_EQ(marker->selectedPath().elementCount(), expectedElements);
    }
}

TEST(CropMarker, MakePointDistanceEqualUsesTheAnchor)
{
    const UserPreferences preferences;
    TROI_CropMarker marker(preferences);
    // The press sets the anchor, (10, 10), that the results below are measured from.
    play(marker, {press(10, 10)});
    // Distances 10 and 30 give side 10; the 15 and 8 of the next check give 8, towards the lower
    // left.
    EXPECT_EQ(marker.makePointDistanceEqual({20, 40}), (Point{20, 20}));
    EXPECT_EQ(marker.makePointDistanceEqual({-5, 2}), (Point{2, 2}));
    // With one distance 0 the square shrinks to the anchor, whichever axis it is.
    EXPECT_EQ(marker.makePointDistanceEqual({10, 40}), (Point{10, 10}));
    EXPECT_EQ(marker.makePointDistanceEqual({13, 10}), (Point{10, 10}));
}

struct ColorCase
{
    float opacity;
    float alpha;
};

TEST(CropMarker, FillColourCarriesTheOpacityAndStrokeIsKept)
{
    UserPreferences preferences;
    preferences.roiBorderColor = QColor(10, 20, 30, 40);
    // This alpha of 255 gives way to roiOpacity, whereas the border keeps its own 40.
    preferences.roiFillColor = QColor(200, 100, 50, 255);
    preferences.roiOpacity = 0.5f;
    TROI_CropMarker marker(preferences);
    EXPECT_EQ(marker.strokeColor(), QColor(10, 20, 30, 40));
    ASSERT_TRUE(marker.fillColor());
    // rgb() leaves alpha out, so the colour is compared here and the opacity on its own, within
    // the rounding of QColor's stored alpha.
    EXPECT_EQ(marker.fillColor()->rgb(), QColor(200, 100, 50).rgb());
    EXPECT_NEAR(marker.fillColor()->alphaF(), 0.5, 1e-4);

    // Taken at creation: later changes of the record do not reach the marker.
    preferences.roiFillColor = QColor(Qt::green);
    EXPECT_EQ(marker.fillColor()->rgb(), QColor(200, 100, 50).rgb());

    // Opacity is clamped to the range 0 to 1, and NaN, which std::clamp alone would let through,
    // counts as 0.
    const std::vector<ColorCase> cases = {{0.0f, 0.0f}, {0.2f, 0.2f},  {1.0f, 1.0f},
                                          {1.5f, 1.0f}, {-0.5f, 0.0f}, {NAN, 0.0f}};
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.opacity);
        // The fill's own alpha, 77 of 255 or about 0.30, matches none of the expected values, so
        // it would show if it survived.
        marker.setROIColor(QColor(Qt::blue), QColor(0, 0, 0, 77), c.opacity);
        EXPECT_EQ(marker.strokeColor(), QColor(Qt::blue));
        EXPECT_NEAR(marker.fillColor()->alphaF(), c.alpha, 1e-4);
    }

    marker.setROIColor(std::nullopt, std::nullopt, 0.3f);
    EXPECT_FALSE(marker.strokeColor());
    EXPECT_FALSE(marker.fillColor());
    marker.setStrokeColor(QColor(Qt::cyan));
    marker.setFillColor(QColor(Qt::magenta));
    EXPECT_EQ(marker.strokeColor(), QColor(Qt::cyan));
    // The single setters store a colour as given: magenta stays opaque although the last opacity
    // was 0.3.
    EXPECT_EQ(marker.fillColor(), QColor(Qt::magenta));
}

} // namespace
} // namespace nimbra
