/*
 * Holds an outline as a list of move, line, curve and close elements and answers geometric
 * questions about it. The building methods keep a rule that the readers rely on: a line or curve
 * never comes first or straight after a close, because beginSegment() puts a move before it. Hit
 * testing flattens the curves into directed straight edges and sums their windings, while bounds()
 * works on the exact curves. Points are stored as floats and calculated with as doubles.
 */
#include "roi/bezier_path.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace nimbra {

namespace {

// The distance of a cubic's control points from the circle's tangents that makes four curves
// the closest fit to an ellipse.
constexpr double ovalKappa = 0.55228474983079339840;

// The largest gap, in path units, allowed between a curve and its chords. The step limit takes
// over once the second difference in curveSteps() exceeds about 13333; beyond that the gap may be
// larger.
constexpr double flatteningTolerance = 0.01;
constexpr int maximumCurveSteps = 1000;

struct DPoint
{
    double x = 0.0;
    double y = 0.0;
};

DPoint toD(Point p)
{
    return DPoint{p.x, p.y};
}

// Weights the four points by the Bernstein polynomials, which add up to 1. At t = 0.5 the weights
// are 0.125, 0.375, 0.375 and 0.125.
DPoint cubicAt(const DPoint& p0, const DPoint& p1, const DPoint& p2, const DPoint& p3, double t)
{
    const double mt = 1.0 - t;
    const double a = mt * mt * mt;
    const double b = 3.0 * mt * mt * t;
    const double c = 3.0 * mt * t * t;
    const double d = t * t * t;
    return DPoint{a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                  a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// The second derivative of a cubic is at most 6 times the larger second difference d, so n equal
// steps stay within 0.75 d / n^2 of the curve; solving for n gives the formula. For (0,0), (0,10),
// (10,10), (10,0) both differences are about 14.14, the root is about 32.6 and the result is 33
// steps.
int curveSteps(const DPoint& p0, const DPoint& p1, const DPoint& p2, const DPoint& p3)
{
    const double d1 = std::hypot(p0.x - 2.0 * p1.x + p2.x, p0.y - 2.0 * p1.y + p2.y);
    const double d2 = std::hypot(p1.x - 2.0 * p2.x + p3.x, p1.y - 2.0 * p2.y + p3.y);
    const double steps = std::ceil(std::sqrt(0.75 * std::max(d1, d2) / flatteningTolerance));
    if (!(steps >= 1.0)) // also not-a-number
        return 1;
    // Limited before the cast, since converting a double too large for int is undefined.
    if (steps > maximumCurveSteps)
        return maximumCurveSteps;
    return static_cast<int>(steps);
}

// The parameters in (0, 1) where one coordinate of the cubic has a zero derivative.
int derivativeRoots(double p0, double p1, double p2, double p3, double roots[2])
{
    // B'(t) / 3 = a t^2 + b t + c
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const double b = 2.0 * (p0 - 2.0 * p1 + p2);
    const double c = p1 - p0;
    int count = 0;
    auto keep = [&](double t) {
        // The ends are left out because bounds() includes them anyway. At most two calls are made
        // on any path through the function, which is what roots has room for.
        if (t > 0.0 && t < 1.0)
            roots[count++] = t;
    };
    const double scale = std::max({std::abs(a), std::abs(b), std::abs(c)});
    if (!(scale > 0.0))
        return 0;
    // Judged relative to the other coefficients, so the size of the drawing does not matter. The
    // derivative is then linear: for 0, 1, 1, 0 the coefficients are a = 0, b = -2, c = 1 and the
    // root is 0.5.
    if (std::abs(a) <= 1e-12 * scale) {
        if (b != 0.0)
            keep(-c / b);
        return count;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0)
        return 0;
    // The numerically stable pair of roots.
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    // q adds two numbers of the same sign, so no digits cancel, and the other root follows from
    // the product c / a. For 0, 2, -1, 1 the coefficients are 10, -10 and 2, q is about 7.236 and
    // the roots are about 0.724 and 0.276.
    keep(q / a);
    // q is zero only when b and c are both zero; the double root 0 has then been tried already.
    if (q != 0.0)
        keep(c / q);
    return count;
}

// Passes every edge of the flattened outline to visit, as flattenedEdges() documents.
template <typename Visit> void forEachFlattenedEdge(const BezierPath& path, Visit&& visit)
{
    // Horizontal edges are dropped because a horizontal scan line has no single crossing with
    // them, and edgeCrossingX() would divide by zero.
    const auto add = [&](DPoint from, DPoint to) {
        if (from.y == to.y || std::isnan(from.y) || std::isnan(to.y))
            return;
        // Kept from the lower end so that an edge and its reverse give the same crossings.
        if (from.y < to.y)
            visit(PathEdge{from.x, from.y, to.x, to.y, +1});
        else
            visit(PathEdge{to.x, to.y, from.x, from.y, -1});
    };
    DPoint start, current;
    bool open = false; // a subpath that still needs its closing edge
    for (int i = 0; i < path.elementCount(); ++i) {
        const PathElement& e = path.element(i);
        switch (e.kind) {
        case PathElementKind::moveTo:
            // A subpath left open is closed for filling when the next one begins; the same happens
            // after the loop for the last one.
            if (open)
                add(current, start);
            start = current = toD(e.points[0]);
            open = true;
            break;
        case PathElementKind::lineTo: {
            const DPoint to = toD(e.points[0]);
            add(current, to);
            current = to;
            break;
        }
        case PathElementKind::curveTo: {
            const DPoint p0 = current, p1 = toD(e.points[0]), p2 = toD(e.points[1]),
                         p3 = toD(e.points[2]);
            const int steps = curveSteps(p0, p1, p2, p3);
            DPoint previous = p0;
            for (int k = 1; k < steps; ++k) {
                const DPoint next = cubicAt(p0, p1, p2, p3, double(k) / steps);
                add(previous, next);
                previous = next;
            }
            // The last chord ends at p3 itself and not at a calculated point, so the next edge
            // starts exactly where this one stops and the outline has no gap.
            add(previous, p3);
            current = p3;
            break;
        }
        case PathElementKind::closePath:
            if (open)
                add(current, start);
            current = start;
            open = false;
            break;
        }
    }
    if (open)
        add(current, start);
}

} // namespace

BezierPath BezierPath::bezierPathWithRect(const Rect& rect)
{
    const float x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    BezierPath path;
    path.moveToPoint({x0, y0});
    path.lineToPoint({x1, y0});
    path.lineToPoint({x1, y1});
    path.lineToPoint({x0, y1});
    path.closePath();
    return path;
}

BezierPath BezierPath::bezierPathWithOvalInRect(const Rect& rect)
{
    // The on-curve points use the same edge coordinates as the rectangle's path, so the oval's
    // bounds are the rectangle's.
    const float x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    const float cx = x0 + rect.size.width * 0.5f;
    const float cy = y0 + rect.size.height * 0.5f;
    // The control points lie this far from the middle of each side: for a width of 100 it is 50 *
    // 0.5523, about 27.6.
    const float kx = static_cast<float>(rect.size.width * 0.5 * ovalKappa);
    const float ky = static_cast<float>(rect.size.height * 0.5 * ovalKappa);
    BezierPath path;
    path.moveToPoint({x1, cy});
    // The end point comes first in the arguments, then the two controls. The four quarters run
    // from the maxX side through maxY, minX and minY back to the start.
    path.curveToPoint({cx, y1}, {x1, cy + ky}, {cx + kx, y1});
    path.curveToPoint({x0, cy}, {cx - kx, y1}, {x0, cy + ky});
    path.curveToPoint({cx, y0}, {x0, cy - ky}, {cx - kx, y0});
    path.curveToPoint({x1, cy}, {cx + kx, y0}, {x1, cy - ky});
    path.closePath();
    return path;
}

void BezierPath::moveToPoint(Point p)
{
    elements_.push_back(PathElement{PathElementKind::moveTo, {p}});
}

// Prepares for a line or curve and tells whether it may be added. On an empty path the segment
// shrinks to a move to its end, so lineToPoint({5, 5}) leaves a single move. After a close, a new
// subpath starts at the point where the closed one began.
bool BezierPath::beginSegment(Point end)
{
    if (elements_.empty()) {
        moveToPoint(end);
        return false;
    }
    if (elements_.back().kind == PathElementKind::closePath)
        moveToPoint(subpathStart());
    return true;
}

void BezierPath::lineToPoint(Point p)
{
    if (beginSegment(p))
        elements_.push_back(PathElement{PathElementKind::lineTo, {p}});
}

void BezierPath::curveToPoint(Point end, Point control1, Point control2)
{
    // Stored in drawing order, controls first, so the end of a curve is points[2].
    if (beginSegment(end))
        elements_.push_back(PathElement{PathElementKind::curveTo, {control1, control2, end}});
}

void BezierPath::closePath()
{
    // Ignored on an empty path, so that the first element is always a move.
    if (!elements_.empty())
        elements_.push_back(PathElement{PathElementKind::closePath, {}});
}

Point BezierPath::subpathStart() const
{
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (it->kind == PathElementKind::moveTo)
            return it->points[0];
    }
    return Point{};
}

Point BezierPath::currentPoint() const
{
    if (elements_.empty())
        return Point{};
    const PathElement& last = elements_.back();
    switch (last.kind) {
    case PathElementKind::moveTo:
    case PathElementKind::lineTo:
        return last.points[0];
    case PathElementKind::curveTo:
        return last.points[2];
    case PathElementKind::closePath:
        break;
    }
    return subpathStart();
}

// A curve reaches its extremes at its ends or where a coordinate's derivative is zero, so the
// control points themselves do not count. For (0,0), (0,10), (10,10), (10,0) the y root is 0.5 and
// maxY is 7.5, not 10.
Rect BezierPath::bounds() const
{
    if (elements_.empty())
        return Rect{};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto include = [&](DPoint p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    };
    DPoint current;
    for (const PathElement& e : elements_) {
        switch (e.kind) {
        case PathElementKind::moveTo:
        case PathElementKind::lineTo:
            current = toD(e.points[0]);
            include(current);
            break;
        case PathElementKind::curveTo: {
            const DPoint p0 = current, p1 = toD(e.points[0]), p2 = toD(e.points[1]),
                         p3 = toD(e.points[2]);
            include(p3);
            double roots[2];
            const int nx = derivativeRoots(p0.x, p1.x, p2.x, p3.x, roots);
            for (int i = 0; i < nx; ++i)
                include(cubicAt(p0, p1, p2, p3, roots[i]));
            const int ny = derivativeRoots(p0.y, p1.y, p2.y, p3.y, roots);
            for (int i = 0; i < ny; ++i)
                include(cubicAt(p0, p1, p2, p3, roots[i]));
            current = p3;
            break;
        }
        case PathElementKind::closePath:
            break; // the next element of a path always starts with a move
        }
    }
    const float x0 = static_cast<float>(minX), y0 = static_cast<float>(minY);
    return makeRect(x0, y0, static_cast<float>(maxX) - x0, static_cast<float>(maxY) - y0);
}

std::vector<PathEdge> flattenedEdges(const BezierPath& path)
{
    std::vector<PathEdge> edges;
    // Only a starting size: a curve can give many edges, a horizontal line none.
    edges.reserve(std::size_t(path.elementCount()));
    forEachFlattenedEdge(path, [&](const PathEdge& edge) { edges.push_back(edge); });
    return edges;
}

double edgeCrossingX(const PathEdge& edge, double y)
{
    // The edge must not be horizontal, which flattenedEdges() ensures. For an edge from (0,0) to
    // (4,2), y = 1 gives x = 2.
    return edge.x1 + (y - edge.y1) * (edge.x2 - edge.x1) / (edge.y2 - edge.y1);
}

// Sums the windings of the edges crossed at or to the left of the point; a sum other than zero
// means inside. In a rectangle path from 0 to 10, (5,5) meets only the left edge and gets -1,
// while (15,5) gets -1 + 1 = 0. With <=, a point on the left edge is inside and one on the right
// edge is outside.
bool BezierPath::containsPoint(Point p) const
{
    const double px = p.x, py = p.y;
    int winding = 0;
    forEachFlattenedEdge(*this, [&](const PathEdge& edge) {
        if (edgeCrossesLine(edge, py) && edgeCrossingX(edge, py) <= px)
            winding += edge.winding;
    });
    return winding != 0;
}

void BezierPath::translate(float dx, float dy)
{
    for (PathElement& e : elements_) {
        // Moves only the points that the kind of element uses.
        const int used = e.kind == PathElementKind::curveTo     ? 3
                         : e.kind == PathElementKind::closePath ? 0
                                                                : 1;
        for (int i = 0; i < used; ++i) {
            e.points[std::size_t(i)].x += dx;
            e.points[std::size_t(i)].y += dy;
        }
    }
}

// Looks at the last element only; an earlier subpath may still be open.
bool BezierPath::isClosed() const
{
    return !elements_.empty() && elements_.back().kind == PathElementKind::closePath;
}

BezierPath BezierPath::closedPath() const
{
    BezierPath copy = *this;
    // An empty path stays empty, because closePath() ignores it.
    if (!copy.isClosed())
        copy.closePath();
    return copy;
}

QPainterPath BezierPath::toQPainterPath() const
{
    QPainterPath out;
    // Matches the non-zero rule of containsPoint(); Qt's default is the odd-even rule, which would
    // leave holes where subpaths of the same direction overlap.
    out.setFillRule(Qt::WindingFill);
    for (const PathElement& e : elements_) {
        const auto q = [&](int i) { return QPointF(e.points[i].x, e.points[i].y); };
        switch (e.kind) {
        case PathElementKind::moveTo:
            out.moveTo(q(0));
            break;
        case PathElementKind::lineTo:
            out.lineTo(q(0));
            break;
        case PathElementKind::curveTo:
            out.cubicTo(q(0), q(1), q(2));
            break;
        case PathElementKind::closePath:
            out.closeSubpath();
            break;
        }
    }
    return out;
}

} // namespace nimbra
