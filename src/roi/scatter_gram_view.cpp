/*
 * Shows the scatter gram or its density picture and turns Qt mouse input into marker events. The
 * Qt handlers convert widget positions to bin coordinates and call mouseDown, mouseDragged and
 * mouseUp, which feed the marker; drags and releases also repaint and may post the selection
 * notification. The density picture is a cache, rebuilt when the image, the source or the density
 * switch changes. Painting maps the painter to bin coordinates, so the marker and the overlay draw
 * in their own units.
 */
#include "roi/scatter_gram_view.h"

#include "app/notification_center.h"
#include "app/notification_names.h"
#include "roi/crop_marker.h"
#include "roi/scatter_gram_region.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

TROI_ScatterGramCroppingImageView::TROI_ScatterGramCroppingImageView(
    const nimbra::UserPreferences& preferences, QWidget* parent)
    : QWidget(parent)
    , preferences_(preferences)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::CrossCursor);
}

// Defined here, where TROI_CropMarker is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete the marker.
TROI_ScatterGramCroppingImageView::~TROI_ScatterGramCroppingImageView() = default;

void TROI_ScatterGramCroppingImageView::setImage(std::optional<nimbra::Image> image)
{
    image_ = std::move(image);
    // Reads the stored image, because the argument has just been moved from.
    shown_ = image_ ? nimbra::toQImage(image_->bitmap()) : QImage();
    overlay_.reset();
    rebuildDensityPicture();
    update();
    // Emitted last, so that a slot finds the new image and density picture in place and can set a
    // fresh overlay without it being reset.
    emit scatterGramReplaced();
}

void TROI_ScatterGramCroppingImageView::setDensitySource(
    std::function<const nimbra::JointHistogram*()> source)
{
    densitySource_ = std::move(source);
    rebuildDensityPicture();
    update();
}

void TROI_ScatterGramCroppingImageView::setDensityView(bool on)
{
    densityView_ = on;
    rebuildDensityPicture();
    update();
}

void TROI_ScatterGramCroppingImageView::rebuildDensityPicture()
{
    // The source is not called while the density view is off. A null picture makes paintEvent fall
    // back to the painted scatter gram.
    const nimbra::JointHistogram* histogram =
        densityView_ && densitySource_ ? densitySource_() : nullptr;
    density_ = histogram ? nimbra::densityImage(*histogram) : QImage();
}

void TROI_ScatterGramCroppingImageView::setStatisticsOverlay(
    std::optional<nimbra::ScatterGramOverlay> overlay)
{
    overlay_ = overlay;
    update();
}

void TROI_ScatterGramCroppingImageView::selectionMarkerStyle(int style)
{
    setSelectionMarker(nimbra::cropMarkerForStyle(style, preferences_));
    update();
}

void TROI_ScatterGramCroppingImageView::setSelectionMarker(std::unique_ptr<TROI_CropMarker> marker)
{
    selectionMarker_ = std::move(marker);
    // Ends any drag in progress: the moves and the release that still follow are ignored, so the
    // new marker gets no drag without a press of its own.
    tracking_ = false;
}

nimbra::Rect TROI_ScatterGramCroppingImageView::imageRectSize() const
{
    return nimbra::scatterGramSquare;
}

nimbra::Rect TROI_ScatterGramCroppingImageView::selectedRectSize() const
{
    return selectionMarker_ ? nimbra::selectedRectSize(selectionMarker_->selectedRect())
                            : nimbra::Rect{};
}

const nimbra::BezierPath& TROI_ScatterGramCroppingImageView::currentlySelectedPath() const
{
    // Static, because the function returns a reference that must stay valid when there is no
    // marker.
    static const nimbra::BezierPath none;
    return selectionMarker_ ? selectionMarker_->selectedPath() : none;
}

nimbra::Point TROI_ScatterGramCroppingImageView::getLastLocation() const
{
    return selectionMarker_ ? selectionMarker_->getLastLocation() : nimbra::Point{};
}

void TROI_ScatterGramCroppingImageView::setROIColors(const std::optional<QColor>& stroke,
                                                     const std::optional<QColor>& fill,
                                                     float opacity)
{
    if (selectionMarker_)
        selectionMarker_->setROIColor(stroke, fill, opacity);
    update();
}

void TROI_ScatterGramCroppingImageView::takeSelectionColorFrom(const QColor& color)
{
    setROIColors(color, color, 0.2f);
}

void TROI_ScatterGramCroppingImageView::takeAntiAliasModeFrom(int value)
{
    // Only the low byte counts: 1 and 257 switch it on, 0 and 256 switch it off.
    shouldAntiAlias_ = (value & 0xFF) != 0;
    postSelectionChangedNotification();
}

void TROI_ScatterGramCroppingImageView::takeContinuousModeFrom(int value)
{
    continuous_ = (value & 0xFF) != 0;
}

void TROI_ScatterGramCroppingImageView::postSelectionChangedNotification()
{
    nimbra::NotificationCenter::defaultCenter().postNotification(
        nimbra::scatterGramROISelectedNotification, static_cast<const void*>(this));
}

void TROI_ScatterGramCroppingImageView::mouseDown(const nimbra::MarkerEvent& event)
{
    if (selectionMarker_)
        selectionMarker_->mouseDown(event);
}

void TROI_ScatterGramCroppingImageView::mouseDragged(const nimbra::MarkerEvent& event)
{
    if (selectionMarker_)
        selectionMarker_->mouseDragged(event);
    // Without continuous mode a drag only repaints, and observers hear of the region at the
    // release.
    if (continuous_)
        postSelectionChangedNotification();
    selectionChanged();
}

void TROI_ScatterGramCroppingImageView::mouseUp(const nimbra::MarkerEvent& event)
{
    if (selectionMarker_)
        selectionMarker_->mouseUp(event);
    selectionChanged();
    postSelectionChangedNotification();
}

double TROI_ScatterGramCroppingImageView::zoom() const
{
    // The shorter side decides, so the square fits: a 600 x 512 widget gives 2. Fractions are kept
    // (384 gives 1.5), and below 256 pixels the zoom stays at 1 and the square overflows the
    // widget.
    return std::max(1.0, std::min(width(), height()) / double(binsPerSide));
}

QRectF TROI_ScatterGramCroppingImageView::scatterGramRect() const
{
    const double side = zoom() * binsPerSide;
    // Centred: a 600 x 512 widget leaves 44 pixels on the left and right. When the square
    // overflows, the margins turn negative and both edges are cut equally.
    return QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side);
}

nimbra::Point TROI_ScatterGramCroppingImageView::binPointFromWidget(QPointF p) const
{
    const QRectF r = scatterGramRect();
    const double z = zoom();
    // Measured up from the bottom edge, because widget y grows downward: in a 512 x 512 widget,
    // (100, 500) becomes (50, 6). Nothing is clamped, so a pointer outside the square gives values
    // below 0 or above 256.
    return nimbra::Point{static_cast<float>((p.x() - r.left()) / z),
                         static_cast<float>((r.bottom() - p.y()) / z)};
}

QPointF TROI_ScatterGramCroppingImageView::widgetPointFromBin(nimbra::Point p) const
{
    const QRectF r = scatterGramRect();
    const double z = zoom();
    return QPointF(r.left() + p.x * z, r.bottom() - p.y * z);
}

nimbra::MarkerEvent TROI_ScatterGramCroppingImageView::markerEvent(const QMouseEvent& event,
                                                                   int clickCount) const
{
    using nimbra::ModifierFlags;
    std::uint32_t flags = 0;
    const Qt::KeyboardModifiers m = event.modifiers();
    if (m & Qt::ShiftModifier)
        flags |= ModifierFlags::shift;
    if (m & Qt::ControlModifier)
        flags |= ModifierFlags::control;
    if (m & Qt::AltModifier)
        flags |= ModifierFlags::option;
    if (m & Qt::MetaModifier)
        flags |= ModifierFlags::command;
    return nimbra::MarkerEvent{binPointFromWidget(event.position()), clickCount, flags};
}

int TROI_ScatterGramCroppingImageView::countClick(QPointF position)
{
    // The timer is invalid until the first press, which therefore counts as 1. Each later press is
    // compared with the one just before it, not with the first of the series, so a third quick
    // press counts as 3.
    const bool again = lastPress_.isValid() &&
                       lastPress_.elapsed() <= QApplication::doubleClickInterval() &&
                       (position - lastPressPosition_).manhattanLength() <=
                           QApplication::styleHints()->startDragDistance();
    clickCount_ = again ? clickCount_ + 1 : 1;
    lastPress_.start();
    lastPressPosition_ = position;
    return clickCount_;
}

void TROI_ScatterGramCroppingImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    tracking_ = true;
    // countClick stores the count in clickCount_, and the moves and the release of this press
    // reuse it.
    mouseDown(markerEvent(*event, countClick(event->position())));
}

void TROI_ScatterGramCroppingImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click here instead of as a press.
    mousePressEvent(event);
}

void TROI_ScatterGramCroppingImageView::mouseMoveEvent(QMouseEvent* event)
{
    // Tests buttons() because Qt reports no single button for a move event.
    if (tracking_ && (event->buttons() & Qt::LeftButton))
        mouseDragged(markerEvent(*event, clickCount_));
}

void TROI_ScatterGramCroppingImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!tracking_ || event->button() != Qt::LeftButton)
        return;
    tracking_ = false;
    mouseUp(markerEvent(*event, clickCount_));
}

void TROI_ScatterGramCroppingImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF r = scatterGramRect();
    painter.fillRect(r, Qt::black);
    // With the density view on but no histogram, the painted scatter gram shows and the overlay is
    // left out.
    const bool density = densityView_ && !density_.isNull();
    const QImage& picture = density ? density_ : shown_;
    if (!picture.isNull())
        painter.drawImage(r, picture); // nearest neighbour: each bin stays a crisp square
    // The clip is given in widget coordinates, so it must be set before the transform below.
    painter.setClipRect(r);
    painter.translate(r.left(), r.bottom());
    // The negative y scale puts the origin at the lower-left corner with y upward. The picture is
    // drawn before this, or it would appear upside down.
    painter.scale(zoom(), -zoom());
    if (density)
        drawOverlay(painter);
    if (selectionMarker_)
        selectionMarker_->drawCropMarker(painter);
}

void TROI_ScatterGramCroppingImageView::drawOverlay(QPainter& painter) const
{
    if (!overlay_)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Bin v spans [v, v + 1): a threshold is the lower edge of its bin, and the regression line
    // runs through the bins' centres.
    QPen thresholds(QColor(255, 110, 90), 1.5, Qt::DashLine);
    // A cosmetic pen keeps its width in pixels; otherwise the painter's scale would thicken the
    // lines with the zoom.
    thresholds.setCosmetic(true);
    painter.setPen(thresholds);
    painter.drawLine(QPointF(overlay_->T1, 0), QPointF(overlay_->T1, binsPerSide));
    painter.drawLine(QPointF(0, overlay_->T2), QPointF(binsPerSide, overlay_->T2));
    // The fit may have no finite slope or intercept; the threshold lines are drawn all the same.
    if (std::isfinite(overlay_->slope) && std::isfinite(overlay_->intercept)) {
        QPen line(Qt::white, 1.5);
        line.setCosmetic(true);
        painter.setPen(line);
        // Parametrised along the steeper axis so that the end points stay near the square.
        const double m = overlay_->slope;
        const double b = overlay_->intercept;
        // Half a bin is added on both axes to reach the centres: with m = 0.5 and b = 2, x = 10
        // gives y = 7 and the point (10.5, 7.5). atY divides by m, which is not zero there because
        // it serves only slopes steeper than 1.
        const auto atX = [m, b](double x) { return QPointF(x + 0.5, m * x + b + 0.5); };
        const auto atY = [m, b](double y) { return QPointF((y - b) / m + 0.5, y + 0.5); };
        if (std::abs(m) <= 1.0)
            painter.drawLine(atX(-1.0), atX(binsPerSide + 1.0));
        else
            painter.drawLine(atY(-1.0), atY(binsPerSide + 1.0));
    }
    painter.restore();
}
