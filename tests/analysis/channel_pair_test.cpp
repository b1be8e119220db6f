/*
 * Checks the tables that turn a menu index into a pair of colour channels, then uses those tables
 * to check the colour-bar images pixel by pixel. The pair number drives most of it: it selects the
 * X, Y and third channel, the row labels and the four ramp names. Pair numbers outside 0 to 5 are
 * expected to fall back to pair 0 rather than fail. The ramp test takes its channel indices from
 * the same lookup that the table test pins to literals, so a table failure is best read first.
 */
#include "analysis/channel_pair.h"
#include "analysis/color_ramps.h"

#include <QImage>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace nimbra {
namespace {

TEST(ChannelPair, PopupIndicesSelectPairsAndSeparatorsSelectPairZero)
{
    // Every third popup entry is a separator. Elsewhere the pair is index - index / 3, so popup
    // index 7 gives 7 - 2 = 5, while 2, 5 and 8 give 0.
    const int expected[] = {0, 1, 0, 2, 3, 0, 4, 5, 0};
    for (int index = 0; index < 9; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rgbComboForPopupIndex(index), expected[index]);
    }
    EXPECT_EQ(rgbComboForPopupIndex(-1), 0);
}

TEST(ChannelPair, SelectionToolIndicesGiveMarkerStyles)
{
    // Indices 1 to 3 map to themselves; anything below or above that range, such as -1 or 17, gets
    // style 0.
    const int rows[][2] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {17, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(markerStyleForPopupIndex(row[0]), row[1]);
    }
}

struct PairRow
{
    int rgbCombo;
    int x, y, third;
    const char* xText;
    const char* yText;
    const char* yLabel;
    const char* xLabel;
    const char* mixedLabel;
};

TEST(ChannelPair, TableOfThePairs)
{
    // Pairs 0 and 2, 1 and 4, and 3 and 5 are the same two channels with the axes swapped, so they
    // share a mixed label. The rows for 6 and -3 repeat row 0 to pin the fallback.
    const PairRow rows[] = {
        {0, greenChannel, redChannel, blueChannel, "Green", "Red", "Red:", "Green:", "Yellow:"},
        {1, blueChannel, redChannel, greenChannel, "Blue", "Red", "Red:", "Blue:", "Magenta:"},
        {2, redChannel, greenChannel, blueChannel, "Red", "Green", "Green:", "Red:", "Yellow:"},
        {3, blueChannel, greenChannel, redChannel, "Blue", "Green", "Green:", "Blue:", "Cyan:"},
        {4, redChannel, blueChannel, greenChannel, "Red", "Blue", "Blue:", "Red:", "Magenta:"},
        {5, greenChannel, blueChannel, redChannel, "Green", "Blue", "Blue:", "Green:", "Cyan:"},
        {6, greenChannel, redChannel, blueChannel, "Green", "Red", "Red:", "Green:", "Yellow:"},
        {-3, greenChannel, redChannel, blueChannel, "Green", "Red", "Red:", "Green:", "Yellow:"},
    };
    for (const PairRow& row : rows) {
        SCOPED_TRACE(row.rgbCombo);
        const ChannelPair& pair = channelPair(row.rgbCombo);
        EXPECT_EQ(pair.xChannel, row.x);
        EXPECT_EQ(pair.yChannel, row.y);
        EXPECT_EQ(pair.thirdChannel, row.third);
        EXPECT_STREQ(pair.xAxisText, row.xText);
        EXPECT_STREQ(pair.yAxisText, row.yText);
        EXPECT_STREQ(pair.yRowLabel, row.yLabel);
        EXPECT_STREQ(pair.xRowLabel, row.xLabel);
        EXPECT_STREQ(pair.mixedRowLabel, row.mixedLabel);
    }
}

TEST(ChannelPair, PairValuesOfAPackedPixel)
{
    // Red is 200, green 100 and blue 50, all different, so a swapped channel cannot pass. The
    // results are in the order X, Y, third: pair 3 puts blue on X and green on Y, which gives 50,
    // 100, 200.
    const std::uint32_t v = (200u << 16) + (100u << 8) + 50u;
    EXPECT_EQ(pairValues(v, 0), (PairValues{100, 200, 50}));
    EXPECT_EQ(pairValues(v, 3), (PairValues{50, 100, 200}));
    EXPECT_EQ(pairValues(v, 5), (PairValues{100, 50, 200}));
    EXPECT_EQ(pairValues(v, 7), pairValues(v, 0));
}

// Each ramp shows the scatter-gram bins along its edge: y1 the left edge (x = 0), x1 the bottom
// (y = 0), y2 the right (x = 255), x2 the top (y = 255). A bin's colour has the X channel's byte
// x and the Y channel's byte y.
TEST(ColorRamps, EachPairsRampsShowTheBinsAlongTheirEdges)
{
    for (int rgbCombo = 0; rgbCombo < 6; ++rgbCombo) {
        const ChannelPair& pair = channelPair(rgbCombo);
        const ColorBarNames names = colorBarNames(rgbCombo);
        // The third channel stays 0, as a bin's colour shows just the two channels on the axes.
        auto binColour = [&](int x, int y) {
            int rgb[3] = {0, 0, 0};
            rgb[pair.xChannel] = x;
            rgb[pair.yChannel] = y;
            return qRgb(rgb[0], rgb[1], rgb[2]);
        };
        struct Edge
        {
            const char* name;
            bool vertical;
            int fixed; // the x of a vertical edge, the y of a horizontal one
        };
        const Edge edges[] = {{names.y1, true, 0},
                              {names.x1, false, 0},
                              {names.y2, true, 255},
                              {names.x2, false, 255}};
        for (const Edge& edge : edges) {
            SCOPED_TRACE(testing::Message() << "pair " << rgbCombo << " " << edge.name);
            const QImage ramp(rampResourcePath(QString::fromLatin1(edge.name)));
            // A fatal assertion ends the whole test here, so the remaining edges and pairs are not
            // tried after a missing or wrongly sized ramp.
            ASSERT_FALSE(ramp.isNull());
            ASSERT_EQ(ramp.size(), edge.vertical ? QSize(16, 256) : QSize(256, 16));
            int wrong = 0;
            for (int row = 0; row < ramp.height(); ++row) {
                for (int column = 0; column < ramp.width(); ++column) {
                    // Image rows run downwards while y runs upwards: row 0 shows y = 255 and row
                    // 255 shows y = 0.
                    const QRgb expected = edge.vertical ? binColour(edge.fixed, 255 - row)
                                                        : binColour(column, edge.fixed);
                    // The mask drops alpha from both colours. Mismatches are counted so that a bad
                    // ramp reports one failure instead of up to 4096.
                    wrong += (ramp.pixel(column, row) & 0xFFFFFF) != (expected & 0xFFFFFF);
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(ColorRamps, PairsOutsideTheTableUsePairZerosRamps)
{
    EXPECT_STREQ(colorBarNames(6).y1, "brv-grad");
    EXPECT_STREQ(colorBarNames(-1).x2, "ryh-grad");
    // An unknown name has to load as a null image, otherwise the null check in the ramp test would
    // prove nothing.
    EXPECT_TRUE(QImage(rampResourcePath(QStringLiteral("no-such-grad"))).isNull());
}

} // namespace
} // namespace nimbra
