#pragma once

#include "analysis/channel_pair.h"

#include <cstdint>
#include <optional>

namespace nimbra {

// Pixels counted by colour class over all three channels, whatever the pair; a pixel lit in all
// three channels, or in none, is in no class but counts in totalPixelCount.
struct ColourClassCounts
{
    std::int64_t redPixelCount = 0;
    std::int64_t greenPixelCount = 0;
    std::int64_t bluePixelCount = 0;
    std::int64_t yellowPixelCount = 0;
    std::int64_t magentaPixelCount = 0;
    std::int64_t cyanPixelCount = 0;
    std::int64_t totalPixelCount = 0;

    std::int64_t count(ColourClass colour) const
    {
        return const_cast<ColourClassCounts*>(this)->count(colour);
    }
    std::int64_t& count(ColourClass colour)
    {
        switch (colour) {
        case ColourClass::red:
            return redPixelCount;
        case ColourClass::green:
            return greenPixelCount;
        case ColourClass::blue:
            return bluePixelCount;
        case ColourClass::yellow:
            return yellowPixelCount;
        case ColourClass::magenta:
            return magentaPixelCount;
        case ColourClass::cyan:
            break;
        }
        return cyanPixelCount;
    }
    friend bool operator==(const ColourClassCounts&, const ColourClassCounts&) = default;
};

// The class of a pixel by which channels are lit (above the minimum level 0); none when one
// channel or all three are lit, or none is.
inline std::optional<ColourClass> colourClassOf(bool redLit, bool greenLit, bool blueLit)
{
    const int lit = (redLit ? 4 : 0) | (greenLit ? 2 : 0) | (blueLit ? 1 : 0);
    switch (lit) {
    case 4:
        return ColourClass::red;
    case 2:
        return ColourClass::green;
    case 1:
        return ColourClass::blue;
    case 6:
        return ColourClass::yellow;
    case 5:
        return ColourClass::magenta;
    case 3:
        return ColourClass::cyan;
    default:
        return std::nullopt;
    }
}

} // namespace nimbra
