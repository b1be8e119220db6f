/*
 * Checks path geometry: tight bounds, point containment, the list of elements a path is built
 * from, copying, closing and conversion to QPainterPath. Two helpers turn points into paths, and
 * two table-driven suites send named cases through one check each, while single tests cover what
 * depends on the order of calls. Expected values take y as growing upwards, so bottom means the
 * smaller y.
 */
#include "geometry_printing.h"
#include "roi/bezier_path.h"

#include <QPainterPath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace nimbra {

namespace {

// Needs at least one point, because front() is read before anything is checked. Each point adds
// one element and closing adds one more, so three points make three elements open and four closed.
BezierPath polygon(const std::vector<Point>& points, bool close = true)
{
    BezierPath path;
    path.moveToPoint(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineToPoint(points[i]);
    if (close)
        path.closePath();
    return path;
}

// Takes the points in order of travel, while curveToPoint wants the end point first and the two
// controls after it.
BezierPath curve(Point from, Point control1, Point control2, Point to)
{
    BezierPath path;
    path.moveToPoint(from);
    path.curveToPoint(to, control1, control2);
    return path;
}

// One path with the bounds it must report. The default tolerance of zero demands exact floats; the
// arch and the S, whose extremes fall between curve ends, allow for rounding.
struct BoundsCase
{
    std::string name;
    BezierPath path;
    Rect expected;
    float tolerance = 0.0f;
};

void PrintTo(const BoundsCase& c, std::ostream* os)
{
    *os << c.name;
}

class BezierPathBounds : public testing::TestWithParam<BoundsCase>
{
};

TEST_P(BezierPathBounds, EnclosesTheCurveNotItsControlPoints)
{
    const BoundsCase& c = GetParam();
    const Rect b = c.path.bounds();
    EXPECT_NEAR(b.origin.x, c.expected.origin.x, c.tolerance);
    EXPECT_NEAR(b.origin.y, c.expected.origin.y, c.tolerance);
    EXPECT_NEAR(b.size.width, c.expected.size.width, c.tolerance);
    EXPECT_NEAR(b.size.height, c.expected.size.height, c.tolerance);
}

// The arch peaks at t = 1/2, where both controls weigh 3/8: 3/8 * 10 + 3/8 * 10 = 7.5. For the S,
// dx/dt is zero where 220t^2 - 220t + 40 = 0, at t of about 0.239 and 0.761, and the width is the
// distance between the x values there. Its y stays within 0 to 10.
INSTANTIATE_TEST_SUITE_P(
    Paths, BezierPathBounds,
    testing::Values(BoundsCase{"empty", BezierPath{}, Rect{}},
                    BoundsCase{"lone move", polygon({{3, 4}}, false), makeRect(3, 4, 0, 0)},
                    BoundsCase{"rectangle", BezierPath::bezierPathWithRect(makeRect(-2, 5, 10, 3)),
                               makeRect(-2, 5, 10, 3)},
                    // An arch: its top is at 3/4 of the control points' height.
                    BoundsCase{"arch", curve({0, 0}, {0, 10}, {10, 10}, {10, 0}),
                               makeRect(0, 0, 10, 7.5f), 1e-5f},
                    // An S whose x overshoots both ends: to -2.8335 and 12.8335 where dx/dt = 0.
                    BoundsCase{"s curve", curve({0, 0}, {40, 0}, {-30, 10}, {10, 10}),
                               makeRect(-2.8334945f, 0, 12.8334945f + 2.8334945f, 10), 1e-4f},
                    BoundsCase{"oval",
                               BezierPath::bezierPathWithOvalInRect(makeRect(10, 10, 20, 10)),
                               makeRect(10, 10, 20, 10)}));

TEST(BezierPath, OvalIsFourCurvesThroughTheEdgeMidpoints)
{
    const BezierPath oval = BezierPath::bezierPathWithOvalInRect(makeRect(0, 0, 40, 20));
    ASSERT_EQ(oval.elementCount(), 6);
    EXPECT_EQ(oval.elementAtIndex(0), PathElementKind::moveTo);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(oval.elementAtIndex(i), PathElementKind::curveTo);
    EXPECT_EQ(oval.elementAtIndex(5), PathElementKind::closePath);
    // points[2] is a curve's end point. The ends run top, left, bottom, right, so the oval is
    // drawn counter-clockwise and finishes at the right midpoint (40, 10).
    EXPECT_EQ(oval.element(1).points[2], (Point{20, 20}));
    EXPECT_EQ(oval.element(2).points[2], (Point{0, 10}));
    EXPECT_EQ(oval.element(3).points[2], (Point{20, 0}));
    EXPECT_EQ(oval.element(4).points[2], (Point{40, 10}));
    // The ellipse, not its bounding box: the corner is outside, a point near the rim inside.
    EXPECT_FALSE(oval.containsPoint({2, 2}));
    // 0.7071 is about cos 45 degrees, so the rim passes (34.14, 17.07). Shortening both half axes
    // by 0.1 gives (34.07, 17.00), inside; lengthening them by 0.1 gives (34.21, 17.14), outside.
    EXPECT_TRUE(oval.containsPoint({20 + 19.9f * 0.7071f, 10 + 9.9f * 0.7071f}));
    EXPECT_FALSE(oval.containsPoint({20 + 20.1f * 0.7071f, 10 + 10.1f * 0.7071f}));
}

struct ContainsCase
{
    std::string name;
    Point point;
    bool inside;
};

void PrintTo(const ContainsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SquareOutlineRule : public testing::TestWithParam<ContainsCase>
{
};

// Edges and vertices get the scan-conversion answer: left and bottom in, right and top out, in
// either direction of travel.
TEST_P(SquareOutlineRule, DecidesPointsOnTheOutline)
{
    const ContainsCase& c = GetParam();
    const BezierPath counterClockwise = BezierPath::bezierPathWithRect(makeRect(10, 10, 10, 10));
    // Goes up the left side first, opposite to the other square, so the winding number has the
    // other sign but is still not zero.
    const BezierPath clockwise = polygon({{10, 10}, {10, 20}, {20, 20}, {20, 10}});
    EXPECT_EQ(counterClockwise.containsPoint(c.point), c.inside);
    EXPECT_EQ(clockwise.containsPoint(c.point), c.inside);
}

// Taken together the cases describe the half-open square 10 <= x < 20, 10 <= y < 20. The last
// three stand 0.001 off an edge, to show that the rule concerns the edge itself and not a band
// around it.
INSTANTIATE_TEST_SUITE_P(Points, SquareOutlineRule,
                         testing::Values(ContainsCase{"centre", {15, 15}, true},
                                         ContainsCase{"left edge", {10, 15}, true},
                                         ContainsCase{"bottom edge", {15, 10}, true},
                                         ContainsCase{"right edge", {20, 15}, false},
                                         ContainsCase{"top edge", {15, 20}, false},
                                         ContainsCase{"lower left vertex", {10, 10}, true},
                                         ContainsCase{"lower right vertex", {20, 10}, false},
                                         ContainsCase{"upper left vertex", {10, 20}, false},
                                         ContainsCase{"upper right vertex", {20, 20}, false},
                                         ContainsCase{"just inside the right", {19.999f, 15}, true},
                                         ContainsCase{"left of it", {9.999f, 15}, false},
                                         ContainsCase{"below it", {15, 9.999f}, false}));

TEST(BezierPath, ContainmentOfVerticesAndWinding)
{
    // A diamond: of its vertices only the left one is in; at the bottom one the two edges
    // cross the line at the same x and cancel.
    const BezierPath diamond = polygon({{10, 0}, {20, 10}, {10, 20}, {0, 10}});
    EXPECT_FALSE(diamond.containsPoint({10, 0}));
    EXPECT_TRUE(diamond.containsPoint({0, 10}));
    EXPECT_FALSE(diamond.containsPoint({20, 10}));
    EXPECT_FALSE(diamond.containsPoint({10, 20}));
    EXPECT_TRUE(diamond.containsPoint({5, 5})); // on the lower left edge
    EXPECT_FALSE(diamond.containsPoint({15, 15}));

    // A square wound twice stays inside under the non-zero rule; two opposite loops cancel.
    BezierPath twice = BezierPath::bezierPathWithRect(makeRect(0, 0, 10, 10));
    // This loop is left open and runs the same way as the square, so (5, 5) has winding number 2.
    twice.moveToPoint({2, 2});
    twice.lineToPoint({8, 2});
    twice.lineToPoint({8, 8});
    twice.lineToPoint({2, 8});
    EXPECT_TRUE(twice.containsPoint({5, 5}));
    BezierPath hole = BezierPath::bezierPathWithRect(makeRect(0, 0, 10, 10));
    hole.moveToPoint({2, 2});
    // Up first, against the square's direction: 1 - 1 = 0 at (5, 5), while (1, 5) lies in the
    // outer loop alone and keeps 1.
    hole.lineToPoint({2, 8});
    hole.lineToPoint({8, 8});
    hole.lineToPoint({8, 2});
    EXPECT_FALSE(hole.containsPoint({5, 5}));
    EXPECT_TRUE(hole.containsPoint({1, 5}));

    // An open subpath counts as closed.
    EXPECT_TRUE(polygon({{0, 0}, {10, 0}, {10, 10}}, false).containsPoint({8, 2}));
    // Nothing has area: empty, a point, a segment there and back.
    EXPECT_FALSE(BezierPath{}.containsPoint({0, 0}));
    EXPECT_FALSE(BezierPath::bezierPathWithRect(Rect{}).containsPoint({0, 0}));
    // (1, 3) lies on the segment, which is travelled up and back down, so the crossings cancel.
    EXPECT_FALSE(polygon({{0, 0}, {3, 9}, {0, 0}}).containsPoint({1, 3}));
}

TEST(BezierPath, BuildingElements)
{
    BezierPath path;
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(path.currentPoint(), (Point{0, 0}));
    path.closePath(); // nothing to close
    EXPECT_TRUE(path.isEmpty());

    path.lineToPoint({4, 5}); // starts the path instead
    ASSERT_EQ(path.elementCount(), 1);
    EXPECT_EQ(path.elementAtIndex(0), PathElementKind::moveTo);
    path.lineToPoint({9, 5});
    path.curveToPoint({9, 9}, {10, 6}, {10, 8});
    EXPECT_EQ(path.currentPoint(), (Point{9, 9}));
    EXPECT_EQ(path.element(2),
              (PathElement{PathElementKind::curveTo, {{{10, 6}, {10, 8}, {9, 9}}}}));
    path.closePath();
    // Closing returns the current point to the start of the subpath, (4, 5), not to the curve's
    // end at (9, 9).
    EXPECT_EQ(path.currentPoint(), (Point{4, 5}));
    // After a close the next segment starts a new subpath at the closed one's start.
    path.lineToPoint({0, 0});
    // Move, line, curve and close made four; the one lineToPoint call adds both a move and a line.
    ASSERT_EQ(path.elementCount(), 6);
    EXPECT_EQ(path.element(4), (PathElement{PathElementKind::moveTo, {{{4, 5}}}}));
    EXPECT_EQ(path.elementAtIndex(5), PathElementKind::lineTo);
    // An index equal to the count is already out of range.
    EXPECT_THROW(static_cast<void>(path.elementAtIndex(6)), std::out_of_range);

    path.removeAllPoints();
    EXPECT_TRUE(path.isEmpty());
}

TEST(BezierPath, CopiesAreIndependentAndTranslateMovesEveryPoint)
{
    BezierPath original;
    original.moveToPoint({1, 2});
    original.curveToPoint({7, 8}, {3, 4}, {5, 6});
    original.closePath();
    BezierPath moved = original;
    moved.translate(5, -3);
    EXPECT_EQ(original.element(0).points[0], (Point{1, 2}));
    EXPECT_EQ(moved.element(0).points[0], (Point{6, -1}));
    // Controls shift along with the end point: (3, 4), (5, 6) and (7, 8) each move by (5, -3).
    EXPECT_EQ(moved.element(1),
              (PathElement{PathElementKind::curveTo, {{{8, 1}, {10, 3}, {12, 5}}}}));
    EXPECT_EQ(moved.elementAtIndex(2), PathElementKind::closePath);
}

TEST(BezierPath, IsClosedAndClosedPath)
{
    EXPECT_FALSE(BezierPath{}.isClosed());
    EXPECT_TRUE(BezierPath{}.closedPath().isEmpty());

    const BezierPath open = polygon({{0, 0}, {10, 0}, {10, 10}}, false);
    EXPECT_FALSE(open.isClosed());
    const BezierPath closed = open.closedPath();
    EXPECT_TRUE(closed.isClosed());
    EXPECT_EQ(closed.elementCount(), open.elementCount() + 1);
    EXPECT_EQ(open.elementCount(), 3); // the receiver is left alone

    EXPECT_EQ(closed.closedPath(), closed); // already closed: the same elements
    // Closed means the last element is a close, not that some subpath was closed.
    BezierPath reopened = closed;
    reopened.moveToPoint({50, 50});
    EXPECT_FALSE(reopened.isClosed());
}

TEST(BezierPath, QPainterPathKeepsElementsAndWindingRule)
{
    BezierPath path = BezierPath::bezierPathWithRect(makeRect(0, 0, 10, 10));
    path.moveToPoint({2, 2});
    path.curveToPoint({8, 8}, {2, 8}, {8, 2});
    const QPainterPath q = path.toQPainterPath();
    // QPainterPath starts out with the odd-even rule, so the conversion has to set this one for
    // nested loops to fill as containsPoint judges them.
    EXPECT_EQ(q.fillRule(), Qt::WindingFill);
    EXPECT_EQ(q.elementAt(0).type, QPainterPath::MoveToElement);
    EXPECT_EQ(q.elementAt(1).type, QPainterPath::LineToElement);
    EXPECT_EQ(q.boundingRect(), QRectF(0, 0, 10, 10));
    // Qt stores a cubic as three elements, a CurveToElement and two data elements, so the last
    // curve begins three from the end and the final element holds its end point.
    EXPECT_EQ(q.elementAt(q.elementCount() - 3).type, QPainterPath::CurveToElement);
    EXPECT_EQ(QPointF(q.elementAt(q.elementCount() - 1)), QPointF(8, 8));
}

} // namespace
} // namespace nimbra
