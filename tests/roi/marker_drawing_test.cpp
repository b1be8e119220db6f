/*
 * Checks what the crop markers paint, in which order and with which pen and brush. Most tests play
 * gestures into a marker and pass it to record, which lets it draw through a QPainter onto a
 * RecordingDevice. The device's engine turns each path into a DrawCall, and expectFill or
 * expectStroke compares that with the expected colour and bounds. The last test paints on a QImage
 * and reads pixels instead, because bounds alone cannot tell which area a fill covers.
 */
#include "marker_gestures.h"
#include "roi/lasso_crop_marker.h"
#include "roi/polygon_crop_marker.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace nimbra {
namespace {

using namespace nimbra::test;

// What reached the device: each path with the pen and brush in force when it was drawn.
struct DrawCall
{
    QRectF bounds;
    Qt::PenStyle penStyle;
    QColor penColor;
    bool cosmetic;
    qreal penWidth;
    Qt::BrushStyle brushStyle;
    QColor brushColor;
    bool antialiased;

    bool fills() const { return brushStyle != Qt::NoBrush; }
    bool strokes() const { return penStyle != Qt::NoPen; }
};

class RecordingEngine : public QPaintEngine
{
public:
    // Claiming all features makes QPainter hand paths and state straight to the engine instead of
    // emulating what the engine lacks.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // QPainter flags what changed since the last update, and only flagged parts are copied. The
    // members keep the rest, so drawPath sees the full state.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            pen_ = state.pen();
        if (state.state() & DirtyBrush)
            brush_ = state.brush();
        if (state.state() & DirtyHints)
            hints_ = state.renderHints();
    }
    void drawPath(const QPainterPath& path) override
    {
        calls.push_back(DrawCall{path.boundingRect(), pen_.style(), pen_.color(), pen_.isCosmetic(),
                                 pen_.widthF(), brush_.style(), brush_.color(),
                                 hints_.testFlag(QPainter::Antialiasing)});
    }
    // These two only count, so that record can fail when a marker draws by some means other than a
    // path.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++otherCalls; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++otherCalls; }

    std::vector<DrawCall> calls;
    int otherCalls = 0;

private:
    QPen pen_;
    QBrush brush_;
    QPainter::RenderHints hints_;
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const yet has to return a pointer through which QPainter
    // changes the engine.
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 256;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        // Qt reads this ratio as a scaled integer, so a ratio of 1 is the scale factor itself.
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

std::vector<DrawCall> record(const TROI_CropMarker& marker, QPen pen = QPen(),
                             QBrush brush = QBrush())
{
    RecordingDevice device;
    {
        // The inner block ends the painter before the calls are read and before the device it
        // paints on is destroyed.
        QPainter painter(&device);
        painter.setPen(pen);
        painter.setBrush(brush);
        marker.drawCropMarker(painter);
    }
    EXPECT_EQ(device.engine.otherCalls, 0);
    return device.engine.calls;
}

// A fill has to arrive without a pen; otherwise one call would both fill and outline, and the
// order of the two could not be checked. The bounds are those of the path, so pen width plays no
// part.
void expectFill(const DrawCall& call, const QColor& color, const QRectF& bounds)
{
    EXPECT_TRUE(call.fills());
    EXPECT_FALSE(call.strokes());
    EXPECT_EQ(call.brushColor, color);
    EXPECT_EQ(call.bounds, bounds);
}

// A cosmetic pen of width 1 stays one pixel wide under any host transform, so the outline does not
// thicken when the host scales its view.
void expectStroke(const DrawCall& call, const QColor& color, const QRectF& bounds)
{
    EXPECT_TRUE(call.strokes());
    EXPECT_FALSE(call.fills());
    EXPECT_EQ(call.penStyle, Qt::SolidLine);
    EXPECT_EQ(call.penColor, color);
    EXPECT_TRUE(call.cosmetic);
    EXPECT_EQ(call.penWidth, 1.0);
    EXPECT_FALSE(call.antialiased);
    EXPECT_EQ(call.bounds, bounds);
}

QColor fillAtOpacity(QColor color, float opacity)
{
    // QColor stores alpha as a rounded integer, so the expected colour goes through setAlphaF
    // rather than being compared with the opacity as a float.
    color.setAlphaF(opacity);
    return color;
}

TEST(MarkerDrawing, FillsThenStrokesOrStrokesOnlyWhenFillIsOff)
{
    UserPreferences preferences; // red outline, white fill at 0.2
    TROI_CropMarker marker(preferences);
    play(marker, {press(10, 20), release(40, 60)});
    const QRectF bounds(10, 20, 30, 40);

    std::vector<DrawCall> calls = record(marker);
    ASSERT_EQ(calls.size(), 2u);
    // The fill comes first so that the outline lies on top of it.
    expectFill(calls[0], fillAtOpacity(Qt::white, 0.2f), bounds);
    expectStroke(calls[1], Qt::red, bounds);

    // Read at every draw.
    preferences.enableFillROI = false;
    calls = record(marker);
    ASSERT_EQ(calls.size(), 1u);
    expectStroke(calls[0], Qt::red, bounds);
}

TEST(MarkerDrawing, AbsentColoursLeaveThePaintersOwn)
{
    UserPreferences preferences;
    preferences.roiBorderColor.reset();
    preferences.roiFillColor.reset();
    TROI_CropMarker marker(preferences);
    play(marker, {press(0, 0), release(5, 5)});
    const std::vector<DrawCall> calls = record(marker, QPen(Qt::green), QBrush(Qt::blue));
    ASSERT_EQ(calls.size(), 2u);
    // The blue arrives opaque: the preference's opacity goes with its own fill colour and is not
    // applied to the painter's brush.
    expectFill(calls[0], Qt::blue, QRectF(0, 0, 5, 5));
    expectStroke(calls[1], Qt::green, QRectF(0, 0, 5, 5));
}

TEST(MarkerDrawing, PolygonDrawsOutlineThenAnUnfilledRubberBand)
{
    // This value belongs to the class, not to a marker, so whatever an earlier test left has to be
    // cleared.
    TROI_PolygonCropMarker::polygonClosed = false;
    UserPreferences preferences;
    TROI_PolygonCropMarker marker(preferences);
    play(marker, std::vector{press(0, 0), drag(100, 0), release(100, 0)} + click(100, 100) +
                     std::vector{press(0, 100), drag(0, 90)});
    const std::vector<DrawCall> calls = record(marker);
    ASSERT_EQ(calls.size(), 3u);
    expectFill(calls[0], fillAtOpacity(Qt::white, 0.2f), QRectF(0, 0, 100, 100));
    expectStroke(calls[1], Qt::red, QRectF(0, 0, 100, 100));
    // The rubber band runs from the last committed vertex (100, 100) to the pointer at (0, 90), so
    // its bounds are 100 wide and 10 high. The pending point is not part of the fill or the
    // outline above.
    expectStroke(calls[2], Qt::red, QRectF(0, 90, 100, 10));
}

TEST(MarkerDrawing, LassoDrawsItsOutline)
{
    UserPreferences preferences;
    TROI_LassoCropMarker marker(preferences);
    play(marker, {press(0, 0), drag(20, 0), release(20, 20)});
    const std::vector<DrawCall> calls = record(marker);
    ASSERT_EQ(calls.size(), 2u);
    expectFill(calls[0], fillAtOpacity(Qt::white, 0.2f), QRectF(0, 0, 20, 20));
    expectStroke(calls[1], Qt::red, QRectF(0, 0, 20, 20));

    // An empty outline produces no calls at all, not even a fill without area.
    marker.setSelectedPath(BezierPath{});
    EXPECT_TRUE(record(marker).empty());
}

// The real raster engine, through a host transform with y upward: the fill covers the open
// polygon's area, the rubber band covers none.
TEST(MarkerDrawing, RasterFillOfAPolygonBeingDrawn)
{
    UserPreferences preferences;
    preferences.roiFillColor = QColor(Qt::white);
    // Full opacity lets the pixels be compared with pure white instead of a blend with the black
    // background.
    preferences.roiOpacity = 1.0f;
    TROI_PolygonCropMarker marker(preferences);
    // Edges (0,0)-(40,0)-(40,40); the rubber band runs from (40,40) to (0,40).
    play(marker, std::vector{press(0, 0), drag(40, 0), release(40, 0)} + click(40, 40) +
                     std::vector{press(0, 40), drag(0, 40)});

    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setTransform(QTransform(1, 0, 0, -1, 4, 44)); // bin (x, y) -> pixel (4 + x, 44 - y)
        marker.drawCropMarker(painter);
    }
    // Applies the same mapping as the painter's transform, so (35, 10) reads pixel (39, 34). The
    // sampled points keep clear of the edges, where the red outline would be hit.
    const auto pixel = [&](float x, float y) { return image.pixelColor(int(4 + x), int(44 - y)); };
    EXPECT_EQ(pixel(35, 10), QColor(Qt::white)); // inside the triangle below the diagonal
    // If the pointer's position were taken as a vertex, the fill would reach (0, 40) and this
    // point would be white.
    EXPECT_EQ(pixel(10, 35), QColor(Qt::black)); // between the diagonal and the rubber band
    EXPECT_EQ(pixel(42, 20), QColor(Qt::black)); // outside
}

} // namespace
} // namespace nimbra
