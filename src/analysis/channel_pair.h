#pragma once

#include <cstdint>

namespace nimbra {

// Channel indices as the pair table names them.
enum Channel : int { redChannel = 0, greenChannel = 1, blueChannel = 2 };

// The six colour classes: one channel lit and two dark, or two lit and one dark.
enum class ColourClass : int { red, green, blue, yellow, magenta, cyan };

// One ordered channel pair: the X channel runs along the scatter gram's horizontal axis, the Y
// channel along its vertical axis. Texts are English keys for nimbra::localized().
struct ChannelPair
{
    int xChannel = greenChannel;
    int yChannel = redChannel;
    int thirdChannel = blueChannel;
    ColourClass xColour = ColourClass::green;
    ColourClass yColour = ColourClass::red;
    ColourClass mixedColour = ColourClass::yellow;
    const char* xAxisText = "Green";
    const char* yAxisText = "Red";
    const char* xRowLabel = "Green:";
    const char* yRowLabel = "Red:";
    const char* mixedRowLabel = "Yellow:";
};

// Pairs 0 to 5; any other value gives pair 0.
int normalizedRgbCombo(int rgbCombo);
const ChannelPair& channelPair(int rgbCombo);

// The pair chosen by an index of the channel popup: 0, 1, 3, 4, 6, 7 give pairs 0 to 5; the
// separator indices 2 and 5, and every other index, give 0.
int rgbComboForPopupIndex(int index);
// The marker style chosen by an index of the selection tool popup: 1, 2, 3 keep their value,
// anything else (0, -1 for no selection, 4 and above) is 0, the rectangle.
int markerStyleForPopupIndex(int index);

// The four colour-ramp images beside the scatter gram, by resource name.
struct ColorBarNames
{
    const char* y1 = nullptr; // left edge, x = 0
    const char* x1 = nullptr; // bottom edge, y = 0
    const char* y2 = nullptr; // right edge, x = 255
    const char* x2 = nullptr; // top edge, y = 255
};
ColorBarNames colorBarNames(int rgbCombo);

// A pixel's values by the pair: x of the X channel, y of the Y channel, and the third channel.
struct PairValues
{
    int x = 0;
    int y = 0;
    int third = 0;
    friend bool operator==(const PairValues&, const PairValues&) = default;
};

// Samples of a packed pixel value 0x00RRGGBB: red in bits 16 to 23, green 8 to 15, blue 0 to 7.
inline int channelValue(std::uint32_t packed, int channel)
{
    return static_cast<int>((packed >> (16 - 8 * channel)) & 0xFFu);
}

inline PairValues pairValues(std::uint32_t packed, int rgbCombo)
{
    const ChannelPair& pair = channelPair(rgbCombo);
    return {channelValue(packed, pair.xChannel), channelValue(packed, pair.yChannel),
            channelValue(packed, pair.thirdChannel)};
}

} // namespace nimbra
