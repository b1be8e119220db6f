#pragma once

#include "image/geometry.h"

namespace nimbra {

struct PageMargins
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Where a printed image goes on the page, in points with the origin at the page's lower-left
// corner and y growing upward.
struct PrintLayout
{
    // The printable frame: the paper less the margins, at (left, bottom).
    Rect frame;
    // The image inside the frame: shrunk proportionally when it is larger than the frame in
    // either direction, at its own size otherwise, centred both ways.
    Rect imageRect;
};

// The frame is computed in single precision. A frame that the margins leave without area, and
// an image without area, give an image rectangle of size zero at the frame's centre.
PrintLayout printLayout(Size imageSize, Size paperSize, const PageMargins& margins);

} // namespace nimbra
