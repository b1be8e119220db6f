#pragma once

#include <QString>
#include <cstdint>

namespace nimbra {

// Numbers as the results show them, printf-style. A value that is not a number prints "nan"
// whatever its sign bit, infinities "inf" and "-inf".
QString formatCoefficient(double value); // "%0.4f"
QString formatPercent(double value);     // "%.2f"
QString formatCount(std::int64_t count); // "%d"

// The share of count in total as the pixel tables show it: both converted to single precision,
// divided in single precision, widened to double and multiplied by 100.0. 0 of 0 is not a number.
double pixelPercentage(std::int64_t count, std::int64_t total);

} // namespace nimbra
