#pragma once

#include "roi/crop_marker.h"

// The polygon marker: a press and a drag give the first edge, each further click places a vertex
// where its rubber band ends at the release, and the second press of a multiple click adds the
// edge back to the first vertex and closes the polygon. A press inside a closed polygon moves it.
class TROI_PolygonCropMarker : public TROI_CropMarker
{
public:
    // Shared by every polygon marker: the first vertex of the polygon being drawn, the end of the
    // rubber band that the next release commits, and whether the polygon last drawn was closed.
    static inline nimbra::Point polygonFirstPoint{};
    static inline nimbra::Point polygonLastPoint{};
    static inline bool polygonClosed = false;

    using TROI_CropMarker::TROI_CropMarker;

    // The outline, when it has elements, then the rubber band (stroked only), when it has
    // elements.
    void drawCropMarker(QPainter& painter) const override;

    void mouseDown(const nimbra::MarkerEvent& event) override;
    void mouseDragged(const nimbra::MarkerEvent& event) override;
    void mouseUp(const nimbra::MarkerEvent& event) override;

    void startSelectingAtPoint(nimbra::Point p) override;
    void continueSelectingAtPoint(nimbra::Point q) override;
    void continueSelectingAgainAtPoint(nimbra::Point q);
    void stopSelectingAtPoint(nimbra::Point p) override;
    void continueMovingAtPoint(nimbra::Point p) override;

    // The zero rectangle for an outline with no elements, else its bounds.
    nimbra::Rect selectedRect() const override;

    // The rubber band: the segment from the last vertex to the pointer. Closing leaves it in
    // place and moving does not move it; the next polygon empties it.
    const nimbra::BezierPath& tempPath() const { return tempPath_; }

private:
    nimbra::BezierPath tempPath_;
};
