/*
 * Keeps the oval outline in step with its rectangle. Each setter changes selectedRect_ first and
 * then rebuilds the whole path from it, so the path is not edited in place.
 */
#include "roi/oval_crop_marker.h"

using nimbra::BezierPath;

TROI_OvalCropMarker::TROI_OvalCropMarker(const nimbra::UserPreferences& preferences)
    : TROI_CropMarker(preferences)
{
    // Virtual dispatch stops at this class during construction, and the qualified name says so.
    // The empty rectangle gets its oval path here too.
    TROI_OvalCropMarker::setSelectedRect(nimbra::Rect{});
}

void TROI_OvalCropMarker::setSelectedRect(const nimbra::Rect& rect)
{
    selectedRect_ = rect;
    setSelectedPath(BezierPath::bezierPathWithOvalInRect(rect));
}

void TROI_OvalCropMarker::setSelectedRectOrigin(nimbra::Point origin)
{
    selectedRect_.origin = origin;
    setSelectedPath(BezierPath::bezierPathWithOvalInRect(selectedRect_));
}

void TROI_OvalCropMarker::setSelectedRectSize(nimbra::Size size)
{
    selectedRect_.size = size;
    setSelectedPath(BezierPath::bezierPathWithOvalInRect(selectedRect_));
}

void TROI_OvalCropMarker::moveSelectedRectBy(nimbra::Size offset)
{
    selectedRect_.origin.x += offset.width;
    selectedRect_.origin.y += offset.height;
    setSelectedPath(BezierPath::bezierPathWithOvalInRect(selectedRect_));
}
