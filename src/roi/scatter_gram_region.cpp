/*
 * Clips a marker's rectangle to the scatter gram square and creates the marker for a style number.
 * Neither function keeps any state.
 */
#include "roi/scatter_gram_region.h"

#include "roi/crop_marker.h"
#include "roi/lasso_crop_marker.h"
#include "roi/oval_crop_marker.h"
#include "roi/polygon_crop_marker.h"

namespace nimbra {

Rect selectedRectSize(const Rect& markerRect)
{
    return intersectionRect(markerRect, scatterGramSquare);
}

std::unique_ptr<TROI_CropMarker> cropMarkerForStyle(int style, const UserPreferences& preferences)
{
    // The enum has a fixed underlying type, so casting any int is well defined. A value such as 7
    // matches no case and reaches the rectangle marker below.
    switch (static_cast<MarkerStyle>(style)) {
    case MarkerStyle::oval:
        return std::make_unique<TROI_OvalCropMarker>(preferences);
    case MarkerStyle::polygon:
        return std::make_unique<TROI_PolygonCropMarker>(preferences);
    case MarkerStyle::lasso:
        return std::make_unique<TROI_LassoCropMarker>(preferences);
    case MarkerStyle::rectangle:
        break;
    }
    return std::make_unique<TROI_CropMarker>(preferences);
}

} // namespace nimbra
