// The scatter-gram view of the main window driven by mouse events, as the user draws on it.
#include "app/notification_names.h"
#include "roi/crop_marker.h"
#include "roi/marker_gestures.h"
#include "roi/polygon_crop_marker.h"
#include "roi/scatter_gram_view.h"
#include "support/gui_fixtures.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <ostream>

namespace nimbra {

// GoogleTest finds PrintTo by the namespace of the argument type, so the overloads for Rect and
// Point stand in nimbra itself; inside the unnamed namespace below they would not be found that
// way.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << '(' << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height
        << ')';
}

void PrintTo(const Point& p, std::ostream* os)
{
    *os << '(' << p.x << ", " << p.y << ')';
}

namespace {

using test::dragOnScatterGram;
using test::LaunchedApplication;
using test::NotificationCounter;
using test::widgetPoint;

// The base class builds the controller and loads the window first, so both exist when this
// constructor body runs.
struct ScatterGramWindow : LaunchedApplication
{
    // The layout picks the side from the screen; a side given here stands for another screen.
    explicit ScatterGramWindow(int side = 0)
    {
        window->show();
        // EXPECT and not ASSERT: a failing ASSERT returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view = controller.scatterGramGraph;
        if (side)
            view->setFixedSize(side, side);
        // The bins of the tables are even, so they lie on whole widget positions at every zoom
        // the layout gives.
        const double zoom = view->zoom();
        // At zoom 1.5 the even bin 30 falls on position 45, while an odd bin such as 31 would fall
        // on 46.5 and lose its half in rounding. Coordinates added to the tables should therefore
        // be even.
        EXPECT_TRUE(zoom == 1.0 || zoom == 1.5 || zoom == 2.0) << zoom;
    }
    TROI_ScatterGramCroppingImageView* view = nullptr;
};

// Both ends are in bins and may lie outside the scatter gram; the expected region is already cut
// to 0..256 on both axes. The name only serves failure messages.
struct RectangleDrag
{
    const char* name;
    Point from;
    Point to;
    Rect expected;
};

void PrintTo(const RectangleDrag& d, std::ostream* os)
{
    *os << d.name;
}

class ScatterGramRectangle : public testing::TestWithParam<RectangleDrag>
{
};

TEST_P(ScatterGramRectangle, DragGivesTheRegionInBinsAndOneNotification)
{
    const RectangleDrag& d = GetParam();
    // Side 0 keeps the size from the layout. The others are 256 bins times 1, 1.5 and 2, and the
    // expected bins are the same for each side.
    for (const int side : {0, 256, 384, 512}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        ScatterGramWindow app(side);
        // Created after the window, so notifications posted during launching are not counted.
        NotificationCounter posted(scatterGramROISelectedNotification,
                                   static_cast<const void*>(app.view));
        dragOnScatterGram(app.view, d.from, d.to);
        // The four moves of the drag add nothing to the count, and a drag that selects nothing
        // still posts once.
        EXPECT_EQ(posted.count, 1);
        const Rect r = app.view->selectedRectSize();
        // An empty result is checked for emptiness only, which leaves its origin open.
        if (isEmptyRect(d.expected)) {
            EXPECT_TRUE(isEmptyRect(r)) << testing::PrintToString(r);
        } else {
            EXPECT_EQ(r, d.expected);
        }
    }
}

// A corner beyond the edge is cut and not shifted: from 200 to 300 leaves 256 - 200 = 56 bins,
// from 210 to 320 leaves 46. Tests are named by index because GoogleTest takes no spaces in a
// generated name.
INSTANTIATE_TEST_SUITE_P(
    Drags, ScatterGramRectangle,
    testing::Values(
        RectangleDrag{"inside", {30, 40}, {100, 120}, makeRect(30, 40, 70, 80)},
        RectangleDrag{"from the upper right", {100, 120}, {30, 40}, makeRect(30, 40, 70, 80)},
        RectangleDrag{
            "beyond the upper right corner", {200, 210}, {300, 320}, makeRect(200, 210, 56, 46)},
        RectangleDrag{
            "from below and left of the origin", {-20, -10}, {50, 60}, makeRect(0, 0, 50, 60)},
        RectangleDrag{
            "around the whole scatter gram", {-8, -8}, {270, 270}, makeRect(0, 0, 256, 256)},
        RectangleDrag{"wholly outside", {300, 300}, {350, 380}, Rect{}},
        RectangleDrag{"wholly left of it", {-60, 20}, {-10, 90}, Rect{}}),
    [](const testing::TestParamInfo<RectangleDrag>& info) { return std::to_string(info.index); });

TEST(ScatterGramView, ContinuousViewPostsAtEveryDragEvent)
{
    for (const bool continuous : {false, true})
        for (const int moves : {1, 3, 6}) {
            SCOPED_TRACE(testing::Message() << (continuous ? "continuous, " : "") << moves);
            ScatterGramWindow app;
            // The two values differ only in their lowest bit; the one with the bit set is expected
            // to make the view continuous.
            app.view->takeContinuousModeFrom(continuous ? 0x101 : 0x100);
            NotificationCounter posted(scatterGramROISelectedNotification,
                                       static_cast<const void*>(app.view));
            dragOnScatterGram(app.view, {10, 10}, {90, 70}, moves);
            // In continuous mode each move posts and so does the release, so 3 moves give 4; the
            // press posts nothing. Otherwise only the release posts.
            EXPECT_EQ(posted.count, continuous ? moves + 1 : 1);
            EXPECT_EQ(app.view->selectedRectSize(), makeRect(10, 10, 80, 60));
        }
}

TEST(ScatterGramView, ClickWithoutDragEmptiesTheRegionOutsideAndMovesNothingInside)
{
    ScatterGramWindow app;
    const Rect region = makeRect(20, 20, 60, 40);
    dragOnScatterGram(app.view, {20, 20}, {80, 60});
    ASSERT_EQ(app.view->selectedRectSize(), region);

    NotificationCounter posted(scatterGramROISelectedNotification,
                               static_cast<const void*>(app.view));
    // (50, 40) lies inside the region, which spans 20..80 by 20..60. The click posts at its
    // release although the region stays the same.
    QTest::mouseClick(app.view, Qt::LeftButton, {}, widgetPoint(app.view, {50, 40}));
    EXPECT_EQ(posted.count, 1);
    EXPECT_EQ(app.view->selectedRectSize(), region);

    // The counter is not reset between the clicks, so the second one brings it to 2.
    QTest::mouseClick(app.view, Qt::LeftButton, {}, widgetPoint(app.view, {150, 150}));
    EXPECT_EQ(posted.count, 2);
    EXPECT_TRUE(isEmptyRect(app.view->selectedRectSize()));
}

TEST(ScatterGramView, PolygonFromClicksClosesAtTheDoubleClick)
{
    ScatterGramWindow app;
    app.controller.selectionToolPopupMenu->setFocus();
    // Each Down key moves the selection by one entry, so two of them reach index 2.
    QTest::keyClick(app.controller.selectionToolPopupMenu, Qt::Key_Down);
    QTest::keyClick(app.controller.selectionToolPopupMenu, Qt::Key_Down);
    // ASSERT, since the clicks below build an outline only with the polygon marker.
    ASSERT_TRUE(dynamic_cast<const TROI_PolygonCropMarker*>(app.view->selectionMarker()));

    NotificationCounter posted(scatterGramROISelectedNotification,
                               static_cast<const void*>(app.view));
    const Point a{20, 20}, b{120, 30}, c{140, 150}, d{40, 130};
    // The drag supplies the first two vertices, its press a and its release b; each later click
    // adds one.
    dragOnScatterGram(app.view, a, b);
    QTest::mouseClick(app.view, Qt::LeftButton, {}, widgetPoint(app.view, c));
    QTest::mouseClick(app.view, Qt::LeftButton, {}, widgetPoint(app.view, d));
    QTest::mouseDClick(app.view, Qt::LeftButton, {}, widgetPoint(app.view, d));
    // The release is sent on its own after the double click and gives the fourth notification,
    // after those of the drag and the clicks at c and d.
    QTest::mouseRelease(app.view, Qt::LeftButton, {}, widgetPoint(app.view, d));

    const BezierPath& outline = app.view->currentlySelectedPath();
    // The double click adds no second d: the outline goes from d straight back to a.
    EXPECT_EQ(test::vertices(outline), (std::vector<Point>{a, b, c, d, a}));
    EXPECT_TRUE(outline.isClosed());
    // The bounds of the vertices: x from 20 to 140 and y from 20 to 150.
    EXPECT_EQ(app.view->selectedRectSize(), makeRect(20, 20, 120, 130));
    EXPECT_EQ(posted.count, 4) << "one at each release";
    EXPECT_TRUE(app.controller.calculateROIButton->isEnabled());
}

TEST(ScatterGramView, PickingAnotherToolErasesTheRegionWithoutNotification)
{
    ScatterGramWindow app;
    dragOnScatterGram(app.view, {20, 20}, {80, 60});
    ASSERT_FALSE(isEmptyRect(app.view->selectedRectSize()));
    // Created after the drag, whose own notification would otherwise be counted.
    NotificationCounter posted(scatterGramROISelectedNotification,
                               static_cast<const void*>(app.view));
    QComboBox* tools = app.controller.selectionToolPopupMenu;
    tools->setFocus();
    QTest::keyClick(tools, Qt::Key_Down);
    EXPECT_EQ(tools->currentIndex(), 1);
    EXPECT_TRUE(isEmptyRect(app.view->selectedRectSize()));
    EXPECT_EQ(posted.count, 0);
    // The results of the last region stay until the next one is drawn.
    EXPECT_TRUE(app.controller.reflectROIButton->isEnabled());
}

} // namespace
} // namespace nimbra
