#pragma once

#include "roi/crop_marker.h"

// The free-hand marker: one vertex per drag event from the press to the release, which closes
// the outline. A press inside the closed outline moves it; any other press discards it and
// starts a new one. No Shift constraint.
class TROI_LassoCropMarker : public TROI_CropMarker
{
public:
    using TROI_CropMarker::TROI_CropMarker;

    void drawCropMarker(QPainter& painter) const override;

    void mouseDown(const nimbra::MarkerEvent& event) override;
    void mouseDragged(const nimbra::MarkerEvent& event) override;
    void mouseUp(const nimbra::MarkerEvent& event) override;

    void startSelectingAtPoint(nimbra::Point p) override;
    void continueSelectingAtPoint(nimbra::Point q) override;
    void stopSelectingAtPoint(nimbra::Point q) override;
    void continueMovingAtPoint(nimbra::Point p) override;

    // The zero rectangle for an outline with no elements, else its bounds.
    nimbra::Rect selectedRect() const override;
};
