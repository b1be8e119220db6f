#pragma once

#include "analysis/joint_histogram.h"

#include <QImage>
#include <QRgb>

namespace nimbra {

// The colour of level 0 (dimmest) to 255 (brightest) of the density map: a perceptually even
// ramp from dark violet through blue and green to yellow.
QRgb densityColour(int level);

// The level of a bin holding count pixels when the fullest bin holds maximum: 0 for an empty bin,
// else 1 + round(254 * log(count) / log(maximum)) (255 when maximum is 1), so that a bin of one
// pixel still shows and the levels rise with the logarithm of the count.
int densityLevel(std::int64_t count, std::int64_t maximum);

// The scatter gram as a density map: 256 x 256, bin (x, y) at column x of row 255 - y, coloured by
// the level of its pixel count (the third channel merged); empty bins are black.
QImage densityImage(const JointHistogram& histogram);

// What the density view draws over the map once the statistics are calculated, in the histogram's
// values: the regression line y = slope x + intercept and the thresholds x = T1 and y = T2.
struct ScatterGramOverlay
{
    double slope = 0.0;
    double intercept = 0.0;
    int T1 = 0;
    int T2 = 0;
    friend bool operator==(const ScatterGramOverlay&, const ScatterGramOverlay&) = default;
};

} // namespace nimbra
