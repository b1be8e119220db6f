/*
 * Tallies the histogram pixels whose bins a selection takes, by colour class, along with the
 * channel sums over them. The mask and single-colour entry points each build a RegionSelection and
 * pass it to the overload that does the counting, so one loop serves both. The last two functions
 * work on a packed pixel value instead of the histogram, splitting it into the pair's values with
 * pairValues.
 */
#include "analysis/region_analysis.h"

#include "analysis/channel_pair.h"

#include <optional>

namespace nimbra {

RegionPixelCount calculateROIPixelCount(const JointHistogram& histogram,
                                        const RegionSelection& selection)
{
    const ChannelPair& pair = channelPair(histogram.rgbCombo());
    std::optional<ColourClass> classes[8]; // by x lit | y lit << 1 | third lit << 2
    for (int c = 0; c < 8; ++c) {
        // The bits of c follow the pair's order, x, y, third, but colourClassOf takes the flags by
        // channel index, so pair translates them.
        bool lit[3];
        lit[pair.xChannel] = (c & 1) != 0;
        lit[pair.yChannel] = (c & 2) != 0;
        lit[pair.thirdChannel] = (c & 4) != 0;
        classes[c] = colourClassOf(lit[0], lit[1], lit[2]);
    }

    RegionPixelCount result;
    std::int64_t byLit[8] = {};
    RegionSums& s = result.sums;
    const std::int64_t* counts = histogram.data();
    for (int third = 0; third < 2; ++third) {
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const int key = JointHistogram::key(third != 0, x, y);
                const std::int64_t n = counts[key];
                if (n == 0 || !selection.containsKey(static_cast<std::uint32_t>(key)))
                    continue;
                // With x = 10, y = 0 and third = 1 the index is 1 | 0 | 4 = 5.
                byLit[(x > 0 ? 1 : 0) | (y > 0 ? 2 : 0) | (third << 2)] += n;
                if (x > 0 && y > 0) {
                    s.sumROIColocPixelsYAxis += n * y;
                    s.sumROIColocPixelsXAxis += n * x;
                }
                if (y > 0)
                    s.sumROIPixelsYAxis += n * y;
                if (x > 0)
                    s.sumROIPixelsXAxis += n * x;
            }
        }
    }
    for (int c = 0; c < 8; ++c) {
        result.counts.totalPixelCount += byLit[c];
        // Pixels of a combination without a colour class still count in the total.
        if (classes[c])
            result.counts.count(*classes[c]) += byLit[c];
    }
    return result;
}

RegionPixelCount calculateROIPixelCount(const JointHistogram& histogram, const BinMask& mask)
{
    return calculateROIPixelCount(histogram, RegionSelection::fromMask(mask));
}

RegionPixelCount calculateSingleColorPixelCount(const JointHistogram& histogram, Point mouseUpHere)
{
    return calculateROIPixelCount(histogram, RegionSelection::singleSelectedColor(mouseUpHere));
}

Point getScatterGramPixelLocation(std::uint32_t packed, int rgbCombo)
{
    const PairValues v = pairValues(packed, rgbCombo);
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

bool roiSingleSelectedColorMatched(std::uint32_t packed, int rgbCombo, Point mouseUpHere)
{
    const PairValues v = pairValues(packed, rgbCombo);
    if (v.third != 0)
        return false;
    // Equal coordinates select Y, as in RegionSelection::singleSelectedColor, so the zero point
    // does too.
    return mouseUpHere.y >= mouseUpHere.x ? v.y > 0 && v.x == 0 : v.x > 0 && v.y == 0;
}

} // namespace nimbra
