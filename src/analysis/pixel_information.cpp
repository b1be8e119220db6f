/*
 * Fills one column of the table by picking the pair's three colour classes from the counts and
 * formatting them.
 */
#include "analysis/pixel_information.h"

#include "analysis/channel_pair.h"
#include "analysis/number_format.h"

namespace nimbra {

PixelInformationTexts pixelInformationTexts(const ColourClassCounts& counts, int rgbCombo)
{
    const ChannelPair& pair = channelPair(rgbCombo);
    const std::int64_t y = counts.count(pair.yColour);
    const std::int64_t x = counts.count(pair.xColour);
    const std::int64_t mixed = counts.count(pair.mixedColour);
    const std::int64_t sum = y + x + mixed;
    // The total also holds pixels outside these three classes, so the shares need not reach 100.
    // With y 20, x 10, mixed 5 and total 200 they are 10.00, 5.00 and 2.50, and the sum 35 gives
    // 17.50. A total of 0 shows "nan".
    const std::int64_t total = counts.totalPixelCount;

    PixelInformationTexts t;
    t.yAxisColorText = pair.yAxisText;
    t.xAxisColorText = pair.xAxisText;
    t.yAxisPixelColorText = pair.yRowLabel;
    t.xAxisPixelColorText = pair.xRowLabel;
    t.xyAxisPixelColorText = pair.mixedRowLabel;
    t.yAxisPixelCountText = formatCount(y);
    t.xAxisPixelCountText = formatCount(x);
    t.xyAxisPixelCountText = formatCount(mixed);
    t.yAxisPixelPercentText = formatPercent(pixelPercentage(y, total));
    t.xAxisPixelPercentText = formatPercent(pixelPercentage(x, total));
    t.xyAxisPixelPercentText = formatPercent(pixelPercentage(mixed, total));
    t.pixelCountTotal = formatCount(sum);
    t.pixelPercentTotal = formatPercent(pixelPercentage(sum, total));
    return t;
}

} // namespace nimbra
