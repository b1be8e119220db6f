#pragma once

#include "image/geometry.h"

#include <ostream>

namespace nimbra {

// So that failing expectations name the points and rectangles.
inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height
        << ")";
}

} // namespace nimbra
