/*
 * Builds a polygon from clicks as a small state machine. mouseDown picks the gesture from the
 * click count and polygonStarted_, and trackingMode_ then steers the drag and the release.
 * selectedPath_ holds the committed vertices, while tempPath_ holds the segment that follows the
 * pointer until a release commits its end.
 */
#include "roi/polygon_crop_marker.h"

using nimbra::Point;

void TROI_PolygonCropMarker::drawCropMarker(QPainter& painter) const
{
    if (!selectedPath().isEmpty())
        drawPath(painter, selectedPath());
    // A single segment encloses nothing, so the rubber band is only stroked.
    if (!tempPath_.isEmpty())
        strokePath(painter, tempPath_);
}

void TROI_PolygonCropMarker::mouseDown(const nimbra::MarkerEvent& event)
{
    const Point p = event.location;
    lastLocation_ = p;
    if (event.clickCount == 1) {
        // A polygon in progress goes before the containment test, so a press inside the outline
        // drawn so far still places a vertex.
        if (polygonStarted_) {
            continueSelectingAgainAtPoint(p);
        } else if (selectedPath().closedPath().containsPoint(p)) {
            startMovingAtPoint(p);
        } else {
            startSelectingAtPoint(p);
            polygonClosed = false;
            polygonStarted_ = true;
        }
    } else if (polygonStarted_) {
        polygonStarted_ = false;
        // The first click of the pair has already placed its vertex at its release, so only the
        // closing edge is added.
        stopSelectingAtPoint(polygonFirstPoint);
    } else {
        polygonStarted_ = true;
        startSelectingAtPoint(p);
    }
}

void TROI_PolygonCropMarker::mouseDragged(const nimbra::MarkerEvent& event)
{
    const Point q = event.location;
    switch (trackingMode_) {
    case selecting:
        continueSelectingAtPoint(q);
        break;
    case moving:
        if (polygonClosed)
            continueMovingAtPoint(q);
        else
            continueSelectingAgainAtPoint(q);
        break;
    case placingVertex:
        continueSelectingAgainAtPoint(q);
        break;
    default:
        break;
    }
}

void TROI_PolygonCropMarker::mouseUp(const nimbra::MarkerEvent& event)
{
    switch (trackingMode_) {
    case selecting:
        // A press and release at one point starts no polygon.
        if (event.location == lastLocation_) {
            polygonStarted_ = false;
            trackingMode_ = idle;
        }
        break;
    case placingVertex:
        // The vertex is where the last press or drag left the rubber band; the release's own
        // location is not read.
        selectedPath_.lineToPoint(polygonLastPoint);
        break;
    default:
        break;
    }
}

void TROI_PolygonCropMarker::startSelectingAtPoint(Point p)
{
    lastLocation_ = p;
    trackingMode_ = selecting;
    tempPath_.removeAllPoints();
    selectedPath_.removeAllPoints();
    selectedPath_.moveToPoint(p);
    polygonFirstPoint = p;
}

void TROI_PolygonCropMarker::continueSelectingAtPoint(Point q)
{
    // Rebuilt on every drag event, so that the path holds one edge and not a trail of points.
    selectedPath_.removeAllPoints();
    selectedPath_.moveToPoint(polygonFirstPoint);
    selectedPath_.lineToPoint(q);
    trackingMode_ = selecting;
}

void TROI_PolygonCropMarker::continueSelectingAgainAtPoint(Point q)
{
    trackingMode_ = placingVertex;
    tempPath_.removeAllPoints();
    tempPath_.moveToPoint(selectedPath().currentPoint());
    tempPath_.lineToPoint(q);
    polygonLastPoint = q;
}

void TROI_PolygonCropMarker::stopSelectingAtPoint(Point p)
{
    selectedPath_.lineToPoint(polygonFirstPoint);
    lastLocation_ = p;
    selectedPath_.closePath();
    trackingMode_ = idle;
    polygonStarted_ = false;
    polygonClosed = true;
}

void TROI_PolygonCropMarker::continueMovingAtPoint(Point p)
{
    selectedPath_.translate(p.x - lastLocation_.x, p.y - lastLocation_.y);
    // The next offset counts from here: a press at x = 10 dragged to 12 and then 15 moves the
    // outline by 2 and 3, 5 in all.
    lastLocation_ = p;
}

nimbra::Rect TROI_PolygonCropMarker::selectedRect() const
{
    return selectedPath().isEmpty() ? nimbra::Rect{} : selectedPath().bounds();
}
