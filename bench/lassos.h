#pragma once

// Two 10,000-vertex lassos for the region mask benchmarks: one drawn by hand, and the worst case.
#include "roi/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace nimbra::bench {

constexpr int lassoVertices = 10000;

// A hand-drawn loop: small steps around a wobbling circle, crossing itself now and then.
inline BezierPath freehandLasso()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> wobble(-1.5f, 1.5f);
    BezierPath path;
    float radius = 90.0f;
    for (int i = 0; i < lassoVertices; ++i) {
        radius = std::clamp(radius + wobble(rng), 40.0f, 125.0f);
        const float angle = 6.2831853f * 3.0f * float(i) / lassoVertices;
        const Point p{128.0f + radius * std::cos(angle), 128.0f + radius * std::sin(angle)};
        if (i == 0)
            path.moveToPoint(p);
        else
            path.lineToPoint(p);
    }
    path.closePath();
    return path;
}

// The worst case: every vertex anywhere in the square, so each edge crosses many rows.
inline BezierPath scribbleLasso()
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> anywhere(0.0f, 256.0f);
    BezierPath path;
    path.moveToPoint({anywhere(rng), anywhere(rng)});
    for (int i = 1; i < lassoVertices; ++i)
        path.lineToPoint({anywhere(rng), anywhere(rng)});
    path.closePath();
    return path;
}

} // namespace nimbra::bench
