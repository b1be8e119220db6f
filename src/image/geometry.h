#pragma once

#include <algorithm>

namespace nimbra {

// Points, sizes and rectangles in single precision, in coordinates whose origin is the lower-left
// corner and whose y grows upward. Fractions are kept; nothing is rounded to whole numbers.
struct Point
{
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size
{
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect
{
    Point origin;
    Size size;
    friend bool operator==(const Rect&, const Rect&) = default;

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
};

inline Rect makeRect(float x, float y, float width, float height)
{
    return Rect{Point{x, y}, Size{width, height}};
}

// A rectangle whose width or height is not positive is empty.
inline bool isEmptyRect(const Rect& r)
{
    return !(r.size.width > 0.0f) || !(r.size.height > 0.0f);
}

// A point on the left or bottom edge is inside, one on the right or top edge outside; an empty
// rectangle contains no point.
inline bool pointInRect(Point p, const Rect& r)
{
    return !isEmptyRect(r) && p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() &&
           p.y < r.maxY();
}

// The overlap of two rectangles; the zero rectangle when they do not overlap.
inline Rect intersectionRect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.minX(), b.minX());
    const float y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX());
    const float y1 = std::min(a.maxY(), b.maxY());
    if (!(x1 > x0) || !(y1 > y0))
        return Rect{};
    return makeRect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace nimbra
