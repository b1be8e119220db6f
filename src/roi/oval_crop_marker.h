#pragma once

#include "roi/crop_marker.h"

// The oval marker: the rectangle marker's gestures, with the ellipse inscribed in the rectangle
// as its outline. A press inside the rectangle, in a corner outside the ellipse too, moves it.
class TROI_OvalCropMarker : public TROI_CropMarker
{
public:
    explicit TROI_OvalCropMarker(const nimbra::UserPreferences& preferences);

    void setSelectedRect(const nimbra::Rect& rect) override;
    void setSelectedRectOrigin(nimbra::Point origin) override;
    void setSelectedRectSize(nimbra::Size size) override;
    void moveSelectedRectBy(nimbra::Size offset) override;
};
