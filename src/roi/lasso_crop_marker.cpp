/*
 * Builds a freehand outline, one straight segment per drag event, and moves it as a whole when a
 * press lands inside. The path itself is the shape: these gestures leave selectedRect_ alone, and
 * hit test and bounds come from the path.
 */
#include "roi/lasso_crop_marker.h"

using nimbra::Point;

void TROI_LassoCropMarker::drawCropMarker(QPainter& painter) const
{
    if (!selectedPath().isEmpty())
        drawPath(painter, selectedPath());
}

void TROI_LassoCropMarker::mouseDown(const nimbra::MarkerEvent& event)
{
    const Point p = event.location;
    lastLocation_ = p;
    // An outline without area contains no point, so a press on it starts a new selection.
    if (selectedPath().closedPath().containsPoint(p))
        startMovingAtPoint(p);
    else
        startSelectingAtPoint(p);
}

void TROI_LassoCropMarker::mouseDragged(const nimbra::MarkerEvent& event)
{
    if (trackingMode_ == selecting)
        continueSelectingAtPoint(event.location);
    else if (trackingMode_ == moving)
        continueMovingAtPoint(event.location);
}

void TROI_LassoCropMarker::mouseUp(const nimbra::MarkerEvent& event)
{
    if (trackingMode_ == selecting)
        stopSelectingAtPoint(event.location);
    else if (trackingMode_ == moving)
        stopMovingAtPoint(event.location);
}

void TROI_LassoCropMarker::startSelectingAtPoint(Point p)
{
    lastLocation_ = p;
    trackingMode_ = selecting;
    selectedPath_.removeAllPoints();
    // Needed before any segment: lineToPoint() on an empty path would start at its own end and
    // lose the press point.
    selectedPath_.moveToPoint(p);
}

void TROI_LassoCropMarker::continueSelectingAtPoint(Point q)
{
    selectedPath_.lineToPoint(q);
}

void TROI_LassoCropMarker::stopSelectingAtPoint(Point q)
{
    selectedPath_.lineToPoint(q);
    selectedPath_.closePath();
    trackingMode_ = idle;
}

void TROI_LassoCropMarker::continueMovingAtPoint(Point p)
{
    // Shifts by the step since the previous event. The inherited stopMovingAtPoint() reaches this
    // override too.
    selectedPath_.translate(p.x - lastLocation_.x, p.y - lastLocation_.y);
    lastLocation_ = p;
}

nimbra::Rect TROI_LassoCropMarker::selectedRect() const
{
    return selectedPath().isEmpty() ? nimbra::Rect{} : selectedPath().bounds();
}
