/*
 * Lets tests describe mouse input as short lists of gestures and read the result back as points.
 * The small builders make Gesture values, operator+ joins lists, and play sends them to a marker
 * in order. All progress lives in the marker, so one gesture may be split over several play calls
 * with checks in between.
 */
#pragma once

#include "roi/crop_marker.h"

#include <vector>

namespace nimbra::test {

// One mouse event for a marker, in its host's coordinates.
struct Gesture
{
    enum Kind { down, dragged, up };
    Kind kind = down;
    Point location;
    int clickCount = 1;
    std::uint32_t modifiers = 0;
};

inline Gesture press(float x, float y, int clickCount = 1)
{
    return {Gesture::down, {x, y}, clickCount};
}
inline Gesture drag(float x, float y, std::uint32_t modifiers = 0)
{
    return {Gesture::dragged, {x, y}, 1, modifiers};
}
inline Gesture release(float x, float y, std::uint32_t modifiers = 0, int clickCount = 1)
{
    return {Gesture::up, {x, y}, clickCount, modifiers};
}

// A press and a release at one point.
inline std::vector<Gesture> click(float x, float y, int clickCount = 1)
{
    return {press(x, y, clickCount), release(x, y, 0, clickCount)};
}

// Taking the left list by value lets a chain of + grow one vector, while a named list such as a
// shared constant stays unchanged.
inline std::vector<Gesture> operator+(std::vector<Gesture> a, const std::vector<Gesture>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline void play(TROI_CropMarker& marker, const std::vector<Gesture>& gestures)
{
    for (const Gesture& g : gestures) {
        const MarkerEvent event{g.location, g.clickCount, ModifierFlags(g.modifiers)};
        switch (g.kind) {
        case Gesture::down:
            marker.mouseDown(event);
            break;
        case Gesture::dragged:
            marker.mouseDragged(event);
            break;
        case Gesture::up:
            marker.mouseUp(event);
            break;
        }
    }
}

// The points of the outline's move and line elements, in order.
inline std::vector<Point> vertices(const BezierPath& path)
{
    std::vector<Point> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        // Curve and close elements are skipped, so a closed outline does not repeat its start
        // unless an element leads back there.
        const PathElementKind kind = path.elementAtIndex(i);
        if (kind == PathElementKind::moveTo || kind == PathElementKind::lineTo)
            points.push_back(path.element(i).points[0]);
    }
    return points;
}

} // namespace nimbra::test
