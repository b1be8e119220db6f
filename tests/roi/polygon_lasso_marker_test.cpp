/*
 * Drives the polygon and lasso markers with gestures and checks outline, rectangle and tracking
 * mode along the way. A polygon begins with a dragged edge, gains a vertex at each later release
 * and closes on a double-click; a lasso is drawn in one drag and closes on release. Once an
 * outline is closed, a press inside moves it and a press outside discards it. The polygon also
 * keeps some values per class, which its fixture resets before each test.
 */
#include "geometry_printing.h"
#include "marker_gestures.h"
#include "roi/lasso_crop_marker.h"
#include "roi/polygon_crop_marker.h"

#include <gtest/gtest.h>

namespace nimbra {

namespace {

using namespace nimbra::test;
using Mode = TROI_CropMarker::TrackingMode;
using Points = std::vector<Point>;

// The class-wide values start as at launch in every test.
class PolygonMarker : public testing::Test
{
protected:
    PolygonMarker()
    {
        TROI_PolygonCropMarker::polygonFirstPoint = {};
        TROI_PolygonCropMarker::polygonLastPoint = {};
        TROI_PolygonCropMarker::polygonClosed = false;
    }

    // Has to stand before marker, which is built from it: members are initialised in the order
    // they are declared.
    UserPreferences preferences;
    TROI_PolygonCropMarker marker{preferences};
};

// A-B-C-D: press at A, drag and release at B, click at C, double-click at D.
const std::vector<Gesture> square =
    std::vector{press(0, 0), drag(50, 0), drag(100, 0), release(100, 0)} + click(100, 100) +
    click(0, 100, 1) + click(0, 100, 2);
// Closing leads back to A, so A appears twice. D appears once although it is clicked twice,
// because the second click closes the polygon instead of adding a vertex.
const Points squareVertices = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};

TEST_F(PolygonMarker, DrawsAndClosesTheSquare)
{
    play(marker, square);
    EXPECT_EQ(vertices(marker.selectedPath()), squareVertices);
    EXPECT_TRUE(marker.selectedPath().isClosed());
    EXPECT_EQ(marker.selectedRect(), makeRect(0, 0, 100, 100));
    EXPECT_EQ(marker.trackingMode(), Mode::idle);
    EXPECT_FALSE(marker.polygonStarted());
    EXPECT_TRUE(TROI_PolygonCropMarker::polygonClosed);
    // Closing moves the last location to the first vertex, not to D where the pointer is.
    EXPECT_EQ(marker.getLastLocation(), (Point{0, 0}));
    // The rubber band keeps its last segment, on the edge C-D.
    EXPECT_EQ(vertices(marker.tempPath()), (Points{{100, 100}, {0, 100}}));
}

TEST_F(PolygonMarker, StepsOfTheFirstEdgeAndTheRubberBand)
{
    play(marker, {press(0, 0)});
    EXPECT_EQ(marker.trackingMode(), Mode::selecting);
    EXPECT_TRUE(marker.polygonStarted());
    EXPECT_EQ(TROI_PolygonCropMarker::polygonFirstPoint, (Point{0, 0}));
    play(marker, {drag(30, 5), drag(100, 0)});
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{0, 0}, {100, 0}})); // follows the pointer
    play(marker, {release(100, 0)});
    // The first release fixes B but leaves the mode at selecting; placingVertex shows up once the
    // next vertex is being dragged.
    EXPECT_EQ(marker.trackingMode(), Mode::selecting);
    EXPECT_TRUE(marker.polygonStarted());

    // Pressing at C and dragging to C' commits C'.
    play(marker, {press(100, 100), drag(120, 90)});
    EXPECT_EQ(marker.trackingMode(), Mode::placingVertex);
    EXPECT_EQ(vertices(marker.tempPath()), (Points{{100, 0}, {120, 90}}));
    // The outline does not change while the rubber band moves; the vertex is added only on
    // release.
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{0, 0}, {100, 0}}));
    play(marker, {release(120, 90)});
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{0, 0}, {100, 0}, {120, 90}}));
    EXPECT_EQ(TROI_PolygonCropMarker::polygonLastPoint, (Point{120, 90}));
    EXPECT_EQ(marker.trackingMode(), Mode::placingVertex);
}

TEST_F(PolygonMarker, ClickInsideWhileDrawingAddsAVertex)
{
    // (60, 20) lies inside the triangle made so far, yet the click must not move it, since the
    // polygon is still open.
    play(marker,
         std::vector{press(0, 0), drag(100, 0), release(100, 0)} + click(100, 100) + click(60, 20));
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{0, 0}, {100, 0}, {100, 100}, {60, 20}}));
    EXPECT_EQ(marker.trackingMode(), Mode::placingVertex);
}

TEST_F(PolygonMarker, ClickOutsideAClosedPolygonErasesItAndStartsNothing)
{
    play(marker, square + click(200, 200));
    // The press that erases the polygon leaves a lone point where it landed. It takes another
    // press, as below, to start a new polygon.
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{200, 200}}));
    EXPECT_FALSE(marker.polygonStarted());
    EXPECT_EQ(marker.trackingMode(), Mode::idle);
    EXPECT_EQ(marker.selectedRect(), makeRect(200, 200, 0, 0));
    EXPECT_TRUE(marker.tempPath().isEmpty());

    play(marker, {press(150, 150)});
    EXPECT_TRUE(marker.polygonStarted());
    EXPECT_EQ(marker.trackingMode(), Mode::selecting);
    EXPECT_EQ(TROI_PolygonCropMarker::polygonFirstPoint, (Point{150, 150}));
}

TEST_F(PolygonMarker, DoubleClickAsFirstGestureStartsNoPolygon)
{
    play(marker, click(10, 10, 1) + click(10, 10, 2));
    EXPECT_FALSE(marker.polygonStarted());
    EXPECT_EQ(marker.trackingMode(), Mode::idle);
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{10, 10}}));
    // A lone point encloses nothing, not even itself, once its path is closed.
    EXPECT_FALSE(marker.selectedPath().closedPath().containsPoint({10, 10}));
}

TEST_F(PolygonMarker, TripleClickAfterClosingStartsAnAbandonedPolygon)
{
    // The third press falls on corner D, which does not count as inside the square, so it replaces
    // the outline instead of moving it.
    play(marker, square + std::vector{press(0, 100, 3)});
    EXPECT_TRUE(marker.polygonStarted());
    EXPECT_EQ(marker.trackingMode(), Mode::selecting);
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{0, 100}}));
    EXPECT_TRUE(TROI_PolygonCropMarker::polygonClosed); // left as it was
    // Without a drag there is no first edge, so the release gives the polygon up.
    play(marker, {release(0, 100, 0, 3)});
    EXPECT_FALSE(marker.polygonStarted());
    EXPECT_EQ(marker.trackingMode(), Mode::idle);
}

TEST_F(PolygonMarker, PressInsideTheClosedPolygonMovesIt)
{
    play(marker, square + std::vector{press(50, 50), drag(52, 49), drag(55, 47)});
    EXPECT_EQ(marker.trackingMode(), Mode::moving);
    Points moved;
    // The drags go from (50, 50) by (2, -1) and then (3, -2), so every vertex should shift by
    // their sum, (5, -3).
    for (const Point& p : squareVertices)
        moved.push_back({p.x + 5, p.y - 3});
    EXPECT_EQ(vertices(marker.selectedPath()), moved);
    EXPECT_EQ(marker.selectedRect(), makeRect(5, -3, 100, 100));
    EXPECT_EQ(vertices(marker.tempPath()), (Points{{100, 100}, {0, 100}})); // not moved
    play(marker, {release(55, 47)});
    EXPECT_EQ(marker.trackingMode(), Mode::moving); // until the next press
    EXPECT_EQ(vertices(marker.selectedPath()), moved);
}

TEST_F(PolygonMarker, DragAfterPressInsideAnUnclosedPolygonPlacesAVertex)
{
    // An outline that encloses the press but was not closed by this marker's gestures.
    marker.setSelectedPath(BezierPath::bezierPathWithRect(makeRect(0, 0, 10, 10)));
    TROI_PolygonCropMarker::polygonClosed = false;
    play(marker, {press(5, 5)});
    // The press lies inside the outline, so it first counts as a move. Because polygonClosed is
    // false, the drag then switches to placing a vertex at (6, 6) and leaves the outline where it
    // was.
    EXPECT_EQ(marker.trackingMode(), Mode::moving);
    play(marker, {drag(6, 6)});
    EXPECT_EQ(marker.trackingMode(), Mode::placingVertex);
    EXPECT_EQ(TROI_PolygonCropMarker::polygonLastPoint, (Point{6, 6}));
    EXPECT_EQ(marker.selectedRect(), makeRect(0, 0, 10, 10));
}

TEST_F(PolygonMarker, NewMarkerHoldsAZeroRectangleThatContainsNothing)
{
    EXPECT_EQ(marker.selectedRect(), Rect{});
    EXPECT_TRUE(marker.selectedPath().isClosed());
    EXPECT_FALSE(marker.polygonStarted());
    play(marker, {drag(4, 4), release(4, 4)}); // ignored while idle
    EXPECT_EQ(marker.selectedRect(), Rect{});
    // The initial rectangle has its corner at (0, 0) but no area, so even a press there starts a
    // selection instead of a move.
    play(marker, {press(0, 0)});
    EXPECT_EQ(marker.trackingMode(), Mode::selecting);
}

class LassoMarker : public testing::Test
{
protected:
    UserPreferences preferences;
    TROI_LassoCropMarker marker{preferences};
};

TEST_F(LassoMarker, OneVertexPerDragEventThenClosed)
{
    std::vector<Gesture> gestures = {press(10, 10)};
    for (int i = 1; i <= 50; ++i)
        gestures.push_back(drag(10.0f + i, 10.0f + (i % 7)));
    gestures.push_back(release(5, 30));
    // It is never released, so the next press has to drop its points; otherwise the counts below
    // would be too high.
    play(marker, {press(10, 10), drag(11, 11)}); // this first lasso is discarded
    play(marker, gestures);
    const BezierPath& outline = marker.selectedPath();
    // One move, 50 drag lines, one line to the release point and the close element make 53. The
    // close element has no vertex, which leaves 52.
    ASSERT_EQ(outline.elementCount(), 53);
    EXPECT_EQ(vertices(outline).size(), 52u);
    EXPECT_EQ(vertices(outline).front(), (Point{10, 10}));
    EXPECT_EQ(vertices(outline).back(), (Point{5, 30}));
    EXPECT_TRUE(outline.isClosed());
    EXPECT_EQ(marker.trackingMode(), Mode::idle);
    // x runs from the release at 5 to the last drag at 60, a width of 55. y runs from 10 to the
    // release at 30, a height of 20.
    EXPECT_EQ(marker.selectedRect(), makeRect(5, 10, 55, 20));
}

TEST_F(LassoMarker, ClickLeavesAOnePointOutline)
{
    play(marker, click(30, 40));
    // The press and the release each add the point, even when they coincide.
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{30, 40}, {30, 40}}));
    EXPECT_TRUE(marker.selectedPath().isClosed());
    EXPECT_EQ(marker.selectedRect(), makeRect(30, 40, 0, 0));
    play(marker, {press(30, 40)});
    EXPECT_EQ(marker.trackingMode(), Mode::selecting);
}

TEST_F(LassoMarker, PressInsideMovesAndPressOutsideStartsAnew)
{
    play(marker, {press(0, 0), drag(100, 0), drag(100, 100), release(0, 100)});
    play(marker, {press(50, 50), drag(51, 51), drag(55, 47)});
    EXPECT_EQ(marker.trackingMode(), Mode::moving);
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{5, -3}, {105, -3}, {105, 97}, {5, 97}}));
    play(marker, {release(56, 47)});
    EXPECT_EQ(marker.trackingMode(), Mode::idle);
    // The release is part of the move: its last step from 55 to 56 shifts the outline from x = 5
    // to 6. Unlike the polygon marker, the lasso is idle again straight after it.
    EXPECT_EQ(marker.selectedRect(), makeRect(6, -3, 100, 100));

    play(marker, {press(300, 300)});
    EXPECT_EQ(marker.trackingMode(), Mode::selecting);
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{300, 300}}));
}

TEST_F(LassoMarker, NewMarkerStartsAtTheFirstPressAndIgnoresIdleEvents)
{
    EXPECT_EQ(marker.selectedRect(), Rect{});
    play(marker, {drag(4, 4), release(4, 4)});
    EXPECT_EQ(marker.selectedRect(), Rect{});
    play(marker, {press(0, 0), drag(20, 0, ModifierFlags::shift), release(20, 20)});
    // The earlier idle drag and release leave no points behind, and shift does not alter the
    // dragged point.
    EXPECT_EQ(vertices(marker.selectedPath()), (Points{{0, 0}, {20, 0}, {20, 20}}));
}

} // namespace
} // namespace nimbra
