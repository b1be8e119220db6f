#pragma once

#include "app/user_preferences.h"
#include "image/geometry.h"

#include <memory>

class TROI_CropMarker;

namespace nimbra {

// The square the scatter gram covers in its view's bin coordinates.
inline constexpr Rect scatterGramSquare{Point{0.0f, 0.0f}, Size{256.0f, 256.0f}};

// The marker's rectangle clipped to the scatter gram: empty when the marker holds no region or
// lies wholly outside the square.
Rect selectedRectSize(const Rect& markerRect);

enum class MarkerStyle : int { rectangle = 0, oval = 1, polygon = 2, lasso = 3 };

// A new marker for the selection tool's style: 1 oval, 2 polygon, 3 lasso, 0 and any other value
// rectangle. The marker keeps a reference to the preferences, which must outlive it.
std::unique_ptr<TROI_CropMarker> cropMarkerForStyle(int style, const UserPreferences& preferences);

} // namespace nimbra
