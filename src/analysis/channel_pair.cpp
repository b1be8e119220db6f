/*
 * Turns popup indices into pair numbers and marker styles, and pair numbers into channels,
 * colours, labels and ramp names. A popup index first becomes a pair number, which then selects
 * the same row in both constant tables. Both table lookups normalise that number first, so an
 * out-of-range pair reads row 0.
 */
#include "analysis/channel_pair.h"

#include <array>

namespace nimbra {

namespace {

// The row position is the pair number, so the order must match colorBars and the switch in
// withLayout(). Pairs 0 and 2, 1 and 4, 3 and 5 are the same channels with the axes swapped.
constexpr std::array<ChannelPair, 6> pairs{{
    {greenChannel, redChannel, blueChannel, ColourClass::green, ColourClass::red,
     ColourClass::yellow, "Green", "Red", "Green:", "Red:", "Yellow:"},
    {blueChannel, redChannel, greenChannel, ColourClass::blue, ColourClass::red,
     ColourClass::magenta, "Blue", "Red", "Blue:", "Red:", "Magenta:"},
    {redChannel, greenChannel, blueChannel, ColourClass::red, ColourClass::green,
     ColourClass::yellow, "Red", "Green", "Red:", "Green:", "Yellow:"},
    {blueChannel, greenChannel, redChannel, ColourClass::blue, ColourClass::green,
     ColourClass::cyan, "Blue", "Green", "Blue:", "Green:", "Cyan:"},
    {redChannel, blueChannel, greenChannel, ColourClass::red, ColourClass::blue,
     ColourClass::magenta, "Red", "Blue", "Red:", "Blue:", "Magenta:"},
    {greenChannel, blueChannel, redChannel, ColourClass::green, ColourClass::blue,
     ColourClass::cyan, "Green", "Blue", "Green:", "Blue:", "Cyan:"},
}};

constexpr std::array<ColorBarNames, 6> colorBars{{
    {"brv-grad", "bgh-grad", "gyv-grad", "ryh-grad"},
    {"brv-grad", "bbh-grad", "bmv-grad", "rmh-grad"},
    {"bgv-grad", "brh-grad", "ryv-grad", "gyh-grad"},
    {"bgv-grad", "bbh-grad", "bcv-grad", "gch-grad"},
    {"bbv-grad", "brh-grad", "rmv-grad", "bmh-grad"},
    {"bbv-grad", "bgh-grad", "gcv-grad", "bch-grad"},
}};

} // namespace

int normalizedRgbCombo(int rgbCombo)
{
    return rgbCombo >= 0 && rgbCombo <= 5 ? rgbCombo : 0;
}

const ChannelPair& channelPair(int rgbCombo)
{
    return pairs[static_cast<std::size_t>(normalizedRgbCombo(rgbCombo))];
}

int rgbComboForPopupIndex(int index)
{
    // Each separator passed lowers the result by one: index 4 gives pair 3, index 7 gives pair 5.
    switch (index) {
    case 1:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 6:
        return 4;
    case 7:
        return 5;
    default:
        return 0;
    }
}

int markerStyleForPopupIndex(int index)
{
    return index >= 1 && index <= 3 ? index : 0;
}

ColorBarNames colorBarNames(int rgbCombo)
{
    return colorBars[static_cast<std::size_t>(normalizedRgbCombo(rgbCombo))];
}

} // namespace nimbra
