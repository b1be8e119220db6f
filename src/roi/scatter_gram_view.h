#pragma once

#include "analysis/joint_histogram.h"
#include "analysis/statistics/density_map.h"
#include "app/user_preferences.h"
#include "image/geometry.h"
#include "image/image.h"
#include "roi/bezier_path.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class TROI_CropMarker;

namespace nimbra {
struct MarkerEvent;
}

// Shows the 256 x 256 scatter gram and lets the user outline a region on it with one marker at a
// time. Its coordinates are bin coordinates: origin at the lower-left corner of the scatter gram,
// one unit per bin, y upward; the point (x, y) is the lower-left corner of bin (x, y). Every change
// of the region is announced with "ScatterGramROISelected".
class TROI_ScatterGramCroppingImageView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int binsPerSide = 256;

    // The preferences give new markers their colours; they must outlive the view.
    explicit TROI_ScatterGramCroppingImageView(const nimbra::UserPreferences& preferences,
                                               QWidget* parent = nullptr);
    ~TROI_ScatterGramCroppingImageView() override;

    // The painted scatter gram: what is saved and what a region is read against. Replacing it
    // (after every pass) rebuilds the density picture, forgets the statistics overlay and emits
    // scatterGramReplaced().
    void setImage(std::optional<nimbra::Image> image);
    const std::optional<nimbra::Image>& image() const { return image_; }

    // The density view shows, in place of the painted scatter gram, every bin coloured by its
    // pixel count on a log scale, from the histogram the source returns (null: none, and the
    // painted scatter gram shows). The source is asked whenever the picture is rebuilt.
    void setDensitySource(std::function<const nimbra::JointHistogram*()> source);
    void setDensityView(bool on);
    bool isDensityView() const { return densityView_; }
    // The picture the density view shows; null while the view is off or has no histogram.
    const QImage& densityPicture() const { return density_; }
    // The regression line and the threshold lines drawn on the density view.
    void setStatisticsOverlay(std::optional<nimbra::ScatterGramOverlay> overlay);
    const std::optional<nimbra::ScatterGramOverlay>& statisticsOverlay() const { return overlay_; }

    // Replaces the marker by a new, empty one of the style (0 rectangle, 1 oval, 2 polygon,
    // 3 lasso, anything else rectangle). No notification follows.
    void selectionMarkerStyle(int style);
    void setSelectionMarker(std::unique_ptr<TROI_CropMarker> marker);
    const TROI_CropMarker* selectionMarker() const { return selectionMarker_.get(); }

    // The region as the analysis reads it, in bin coordinates.
    nimbra::Rect imageRectSize() const;
    nimbra::Rect selectedRectSize() const;
    const nimbra::BezierPath& currentlySelectedPath() const;
    nimbra::Point getLastLocation() const;

    void setROIColors(const std::optional<QColor>& stroke, const std::optional<QColor>& fill,
                      float opacity);
    void takeSelectionColorFrom(const QColor& color);
    void takeAntiAliasModeFrom(int value);
    void takeContinuousModeFrom(int value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }
    bool shouldAntiAlias() const { return shouldAntiAlias_; }

    void selectionChanged() { update(); }
    void postSelectionChangedNotification();

    // Marker events in bin coordinates; the mouse handlers feed them.
    void mouseDown(const nimbra::MarkerEvent& event);
    void mouseDragged(const nimbra::MarkerEvent& event);
    void mouseUp(const nimbra::MarkerEvent& event);

    // Widget pixels per bin, and the conversions between widget positions and bin coordinates.
    double zoom() const;
    QRectF scatterGramRect() const;
    nimbra::Point binPointFromWidget(QPointF widgetPoint) const;
    QPointF widgetPointFromBin(nimbra::Point binPoint) const;

    QSize sizeHint() const override { return {2 * binsPerSide, 2 * binsPerSide}; }
    QSize minimumSizeHint() const override { return {binsPerSide, binsPerSide}; }

signals:
    void scatterGramReplaced();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    nimbra::MarkerEvent markerEvent(const QMouseEvent& event, int clickCount) const;
    int countClick(QPointF position);
    void rebuildDensityPicture();
    void drawOverlay(QPainter& painter) const;

    const nimbra::UserPreferences& preferences_;
    std::unique_ptr<TROI_CropMarker> selectionMarker_;
    std::optional<nimbra::Image> image_;
    QImage shown_;
    std::function<const nimbra::JointHistogram*()> densitySource_;
    bool densityView_ = false;
    QImage density_;
    std::optional<nimbra::ScatterGramOverlay> overlay_;
    bool continuous_ = false;
    bool shouldAntiAlias_ = false;
    bool tracking_ = false;
    // Qt reports double clicks but not triple ones, so presses are counted here.
    QElapsedTimer lastPress_;
    QPointF lastPressPosition_;
    int clickCount_ = 0;
};
