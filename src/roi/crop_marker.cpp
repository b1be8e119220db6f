/*
 * Turns a press, drags and a release into a rectangle, keeping the stored rectangle and the
 * outline built from it in step. The press tests the stored rectangle to choose between moving and
 * selecting, the drags and the release follow that tracking mode, and the release sets it back to
 * idle. Every step is measured from lastLocation_, which the press sets first. Drawing and
 * selectedRect() read the outline instead.
 */
#include "roi/crop_marker.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

using nimbra::Point;
using nimbra::Rect;
using nimbra::Size;

TROI_CropMarker::TROI_CropMarker(const nimbra::UserPreferences& preferences)
    : preferences_(&preferences)
{
    setROIColor(preferences.roiBorderColor, preferences.roiFillColor, preferences.roiOpacity);
    TROI_CropMarker::setSelectedRect(Rect{});
}

void TROI_CropMarker::setROIColor(const std::optional<QColor>& stroke,
                                  const std::optional<QColor>& fill, float opacity)
{
    strokeColor_ = stroke;
    fillColor_ = fill;
    if (fillColor_) {
        // Not-a-number fails both comparisons and falls through to 0; 1.7 gives 1 and -0.2 gives
        // 0.
        const float alpha = opacity > 1.0f ? 1.0f : opacity >= 0.0f ? opacity : 0.0f;
        fillColor_->setAlphaF(alpha);
    }
}

void TROI_CropMarker::drawPath(QPainter& painter, const nimbra::BezierPath& path) const
{
    if (preferences_->enableFillROI)
        painter.fillPath(path.toQPainterPath(), fillColor_ ? QBrush(*fillColor_) : painter.brush());
    strokePath(painter, path);
}

void TROI_CropMarker::strokePath(QPainter& painter, const nimbra::BezierPath& path) const
{
    QPen pen(strokeColor_ ? *strokeColor_ : painter.pen().color());
    pen.setWidthF(1.0);
    // Without this the painter's scale would widen the line: at a zoom of 4 it would be four
    // pixels wide.
    pen.setCosmetic(true);
    painter.strokePath(path.toQPainterPath(), pen);
}

void TROI_CropMarker::drawCropMarker(QPainter& painter) const
{
    drawPath(painter, selectedPath());
}

void TROI_CropMarker::mouseDown(const nimbra::MarkerEvent& event)
{
    lastLocation_ = event.location;
    if (nimbra::pointInRect(event.location, selectedRect_))
        startMovingAtPoint(event.location);
    else
        startSelectingAtPoint(event.location);
}

void TROI_CropMarker::mouseDragged(const nimbra::MarkerEvent& event)
{
    switch (trackingMode_) {
    case selecting:
        // Shift is read at each event, so pressing or releasing it in the middle of a drag changes
        // the shape at the next one.
        continueSelectingAtPoint(event.modifiers.isShiftAlone()
                                     ? makePointDistanceEqual(event.location)
                                     : event.location);
        break;
    case moving:
        continueMovingAtPoint(event.location);
        break;
    default:
        break;
    }
}

void TROI_CropMarker::mouseUp(const nimbra::MarkerEvent& event)
{
    switch (trackingMode_) {
    case selecting:
        // The release point needs the same constraint as the drags, or a square would jump to the
        // raw pointer position at the end.
        stopSelectingAtPoint(event.modifiers.isShiftAlone() ? makePointDistanceEqual(event.location)
                                                            : event.location);
        break;
    case moving:
        stopMovingAtPoint(event.location);
        break;
    default:
        break;
    }
}

void TROI_CropMarker::startSelectingAtPoint(Point p)
{
    trackingMode_ = selecting;
    lastLocation_ = p;
}

void TROI_CropMarker::continueSelectingAtPoint(Point q)
{
    const Point a = lastLocation_;
    // Taking minimum and distance keeps the size non-negative whichever way the drag goes: anchor
    // (50, 40) and pointer (20, 60) give origin (20, 40) and size 30 by 20.
    setSelectedRect(nimbra::makeRect(std::min(a.x, q.x), std::min(a.y, q.y), std::abs(a.x - q.x),
                                     std::abs(a.y - q.y)));
}

void TROI_CropMarker::stopSelectingAtPoint(Point q)
{
    // The qualified call runs this class's rectangle step even when a derived marker overrides
    // continueSelectingAtPoint().
    TROI_CropMarker::continueSelectingAtPoint(q);
    trackingMode_ = idle;
}

void TROI_CropMarker::startMovingAtPoint(Point p)
{
    trackingMode_ = moving;
    lastLocation_ = p;
}

void TROI_CropMarker::continueMovingAtPoint(Point p)
{
    const float dx = p.x - lastLocation_.x;
    const float dy = p.y - lastLocation_.y;
    setSelectedRectOrigin(Point{selectedRect_.origin.x + dx, selectedRect_.origin.y + dy});
    // The next offset must count from here: with the anchor left at 0, drags to 5 and then 8 would
    // move the rectangle by 13.
    lastLocation_ = p;
}

void TROI_CropMarker::stopMovingAtPoint(Point p)
{
    // An ordinary virtual call, so a derived marker's own move step also handles the release.
    continueMovingAtPoint(p);
    trackingMode_ = idle;
}

Point TROI_CropMarker::makePointDistanceEqual(Point p) const
{
    const Point a = lastLocation_;
    const float dx = p.x - a.x;
    const float dy = p.y - a.y;
    const float d = std::min(std::abs(dx), std::abs(dy));
    // With anchor (10, 10) and p (40, -5) the offsets are 30 and -15, so d is 15 and the result
    // (25, -5). A zero offset takes the minus branch, but d is then 0 and the anchor itself comes
    // back.
    return Point{dx > 0.0f ? a.x + d : a.x - d, dy > 0.0f ? a.y + d : a.y - d};
}

void TROI_CropMarker::setSelectedRect(const Rect& rect)
{
    selectedRect_ = rect;
    setSelectedPath(nimbra::BezierPath::bezierPathWithRect(rect));
}

void TROI_CropMarker::setSelectedRectOrigin(Point origin)
{
    selectedRect_.origin = origin;
    setSelectedPath(nimbra::BezierPath::bezierPathWithRect(selectedRect_));
}

void TROI_CropMarker::setSelectedRectSize(Size size)
{
    selectedRect_.size = size;
    setSelectedPath(nimbra::BezierPath::bezierPathWithRect(selectedRect_));
}

void TROI_CropMarker::moveSelectedRectBy(Size offset)
{
    selectedRect_.origin.x += offset.width;
    selectedRect_.origin.y += offset.height;
    setSelectedPath(nimbra::BezierPath::bezierPathWithRect(selectedRect_));
}

Rect TROI_CropMarker::selectedRect() const
{
    return selectedPath().bounds();
}
