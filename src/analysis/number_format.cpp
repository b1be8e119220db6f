#include "analysis/number_format.h"

#include <cmath>
#include <cstdio>

namespace nimbra {

namespace {

// glibc prints "-nan" for the negative quiet NaN that 0/0 gives on x86; the results show "nan".
QString formatFixed(const char* format, double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

} // namespace

QString formatCoefficient(double value)
{
    return formatFixed("%0.4f", value);
}

QString formatPercent(double value)
{
    return formatFixed("%.2f", value);
}

QString formatCount(std::int64_t count)
{
    return QString::number(count);
}

double pixelPercentage(std::int64_t count, std::int64_t total)
{
    const float share = static_cast<float>(count) / static_cast<float>(total);
    return static_cast<double>(share) * 100.0;
}

} // namespace nimbra
