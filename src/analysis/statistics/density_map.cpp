/*
 * Draws the joint histogram as an image whose colours follow the logarithm of each bin's pixel
 * count. The counts are scaled against the fullest bin, so that maximum must be known before the
 * first pixel is painted. Colours come from a palette of 256 levels filled once per image, which
 * spares interpolating between the stops for each of the 65,536 bins.
 */
#include "analysis/statistics/density_map.h"

#include "analysis/statistics/moments.h"

#include <algorithm>
#include <cmath>

namespace nimbra {

namespace {

struct Stop
{
    double at;
    int red, green, blue;
};

// Hand-placed stops of a viridis-like ramp: lightness rises evenly from end to end.
constexpr Stop stops[] = {
    {0.0, 68, 1, 84},       {0.125, 72, 40, 120},  {0.25, 62, 74, 137},  {0.375, 49, 104, 142},
    {0.5, 38, 130, 142},    {0.625, 31, 158, 137}, {0.75, 53, 183, 121}, {0.875, 109, 205, 89},
    {0.9375, 181, 222, 43}, {1.0, 253, 231, 37},
};

} // namespace

QRgb densityColour(int level)
{
    const double t = std::clamp(level, 0, 255) / 255.0;
    std::size_t k = 1;
    // Finds the first stop at or above t, never passing the last. Level 51 gives t = 0.2, between
    // 0.125 and 0.25, so f = 0.6 and red is 66.
    while (k + 1 < std::size(stops) && stops[k].at < t)
        ++k;
    const Stop& a = stops[k - 1];
    const Stop& b = stops[k];
    const double f = (t - a.at) / (b.at - a.at);
    const auto mix = [f](int from, int to) {
        return static_cast<int>(std::lround(from + (to - from) * f));
    };
    return qRgb(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
}

int densityLevel(std::int64_t count, std::int64_t maximum)
{
    if (count <= 0 || maximum <= 0)
        return 0;
    // log(1) is 0, so the quotient below would be 0 / 0.
    if (maximum == 1)
        return 255;
    const double share = std::log(static_cast<double>(std::min(count, maximum))) /
                         std::log(static_cast<double>(maximum));
    // A count of 10 with maximum 1000 has share 1/3 and gets level 1 + 85 = 86.
    return 1 + static_cast<int>(std::lround(254.0 * share));
}

QImage densityImage(const JointHistogram& histogram)
{
    QImage image(256, 256, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const std::vector<std::int64_t> counts = pairCounts(histogram);
    const std::int64_t maximum = *std::max_element(counts.begin(), counts.end());
    QRgb palette[256];
    for (int level = 0; level < 256; ++level)
        palette[level] = densityColour(level);
    // Level 0 means an empty bin, so black replaces the ramp's dark violet.
    palette[0] = qRgb(0, 0, 0);
    for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(255 - y));
        for (int x = 0; x < 256; ++x)
            row[x] = palette[densityLevel(counts[static_cast<std::size_t>(y * 256 + x)], maximum)];
    }
    return image;
}

} // namespace nimbra
