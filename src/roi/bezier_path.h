#pragma once

#include "image/geometry.h"

#include <array>
#include <vector>

class QPainterPath;

namespace nimbra {

enum class PathElementKind { moveTo, lineTo, curveTo, closePath };

// One element of a path. moveTo and lineTo use points[0]; curveTo holds control1, control2 and
// the end point, in that order; closePath uses none.
struct PathElement
{
    PathElementKind kind = PathElementKind::moveTo;
    std::array<Point, 3> points{};
    friend bool operator==(const PathElement&, const PathElement&) = default;
};

// An outline made of straight and cubic segments, in single-precision coordinates. A plain value:
// a copy is an independent path.
class BezierPath
{
public:
    static BezierPath bezierPath() { return {}; }
    // A closed path around the rectangle: a move to its origin, three lines and a close.
    static BezierPath bezierPathWithRect(const Rect& rect);
    // The ellipse inscribed in the rectangle as four cubic curves, closed.
    static BezierPath bezierPathWithOvalInRect(const Rect& rect);

    void moveToPoint(Point p);
    // A segment added to an empty path starts the path at the segment's end instead. A segment
    // added after a close starts a new subpath at the closed one's first point.
    void lineToPoint(Point p);
    void curveToPoint(Point end, Point control1, Point control2);
    // Adds the edge back to the subpath's first point; does nothing on an empty path.
    void closePath();
    void removeAllPoints() { elements_.clear(); }

    // The point the next segment starts from: the last point added, the subpath's first point
    // after a close, (0, 0) for an empty path.
    Point currentPoint() const;
    int elementCount() const { return static_cast<int>(elements_.size()); }
    // Precondition: 0 <= index < elementCount(); otherwise std::out_of_range is thrown.
    PathElementKind elementAtIndex(int index) const { return element(index).kind; }
    const PathElement& element(int index) const { return elements_.at(std::size_t(index)); }
    bool isEmpty() const { return elements_.empty(); }

    // The smallest rectangle enclosing every point of the path, curves by their extrema (not by
    // their control points); the zero rectangle for an empty path.
    Rect bounds() const;

    // Whether the point lies in the area enclosed under the non-zero winding rule, every open
    // subpath counted as closed. On the outline itself the scan-conversion rule decides: only
    // edges with min(y1, y2) <= y < max(y1, y2) that cross the line at an x <= p.x count, so a
    // point on a left or bottom edge is inside and one on a right or top edge outside.
    bool containsPoint(Point p) const;

    // Moves every point, control points included, by (dx, dy).
    void translate(float dx, float dy);

    // NO for an empty path; otherwise whether the last element is a close.
    bool isClosed() const;
    // A copy of the path, with a close appended unless it is closed already.
    BezierPath closedPath() const;

    // For drawing, with the non-zero winding fill rule.
    QPainterPath toQPainterPath() const;

    friend bool operator==(const BezierPath&, const BezierPath&) = default;

private:
    // Where the subpath that the next segment joins begins; (0, 0) when there is none.
    Point subpathStart() const;
    // Makes sure a subpath is open for a segment ending at end; false when the path was empty
    // and the segment has become the path's first move.
    bool beginSegment(Point end);

    std::vector<PathElement> elements_;
};

// One straight edge of a path's flattened outline, kept from its lower end (x1, y1) to its upper
// end (y1 < y2), with +1 when the path runs upward along it and -1 when downward. Horizontal
// edges and edges with a not-a-number y are left out: they never cross a scan line.
struct PathEdge
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    int winding = 0;
};

// The edges that containsPoint() and the region mask both count: every subpath closed, each
// cubic cut into n equal parameter steps, n = ceil(sqrt(0.75 * M / 0.01)) clamped to 1..1000,
// where M is the larger length of the curve's two second differences, P0 - 2 P1 + P2 and
// P1 - 2 P2 + P3, so the chords stay within 0.01 units of the curve.
std::vector<PathEdge> flattenedEdges(const BezierPath& path);

inline bool edgeCrossesLine(const PathEdge& edge, double y)
{
    return edge.y1 <= y && y < edge.y2;
}

// The x at which the edge crosses the horizontal line at y (for an edge that crosses it). One
// function for every caller, so each computes the very same value.
double edgeCrossingX(const PathEdge& edge, double y);

} // namespace nimbra
