/*
 * Gathers the thresholds, rank correlation and intensity quotient of one joint histogram and
 * writes them out as tab-separated text. The calculation leaves the significance result unset, so
 * its lines appear in the text only after a caller has stored a completed test in the struct. The
 * thresholds can also be turned into background levels, which maps the pair's X and Y axes back to
 * red, green and blue.
 */
#include "analysis/statistics/colocalization_statistics.h"

#include "analysis/channel_pair.h"
#include "analysis/statistics/rank_statistics.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace nimbra {

ColocalizationStatistics calculateStatistics(const JointHistogram& histogram,
                                             ThresholdSearch search)
{
    ColocalizationStatistics statistics;
    statistics.rgbCombo = histogram.rgbCombo();
    statistics.costes = costesThresholds(histogram, search);
    statistics.spearmanRho = spearmanRho(histogram);
    statistics.icq = intensityCorrelationQuotient(histogram);
    return statistics;
}

QByteArray statisticsNumber(double value)
{
    // Settled before std::to_chars, so that every NaN gets the same spelling whatever its sign.
    if (std::isnan(value))
        return QByteArrayLiteral("NaN");
    // The shortest text that reads back as the same double has at most 24 characters, as in
    // -2.2250738585072014e-308, so the conversion always fits and its error code is not tested.
    char buffer[64];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero, so the length must come from the end pointer.
    return QByteArray(buffer, static_cast<int>(end.ptr - buffer));
}

QByteArray statisticsText(const ColocalizationStatistics& s)
{
    QByteArray text;
    const auto line = [&text](const char* name, const QByteArray& value) {
        text += name;
        text += '\t';
        text += value;
        text += '\n';
    };
    const auto integer = [](std::int64_t v) { return QByteArray::number(static_cast<qint64>(v)); };
    const CostesThresholds& c = s.costes;
    const ChannelPair& pair = channelPair(s.rgbCombo);
    line("X channel", pair.xAxisText);
    line("Y channel", pair.yAxisText);
    line("Pixels", integer(c.pixelCount));
    line("Threshold search", c.search == ThresholdSearch::bisection ? "bisection" : "stepwise");
    // T1 and T2 are integers that stay 0 when nothing was found. Since 0 is also a possible
    // threshold, NaN is written instead.
    line("Costes T1",
         c.found ? integer(c.T1) : statisticsNumber(std::numeric_limits<double>::quiet_NaN()));
    line("Costes T2",
         c.found ? integer(c.T2) : statisticsNumber(std::numeric_limits<double>::quiet_NaN()));
    line("Slope", statisticsNumber(c.slope));
    line("Intercept", statisticsNumber(c.intercept));
    line("r below thresholds", statisticsNumber(c.rBelow));
    line("r above thresholds", statisticsNumber(c.rAbove));
    line("tM1", statisticsNumber(c.tM1));
    line("tM2", statisticsNumber(c.tM2));
    if (s.significance && s.significance->status == SignificanceStatus::completed) {
        const SignificanceResult& t = *s.significance;
        line("Costes P", statisticsNumber(t.P));
        line("Observed r", statisticsNumber(t.observedR));
        line("Randomisations", integer(t.settings.randomisations));
        line("Block size", integer(t.settings.blockSize));
        line("Seed", QByteArray::number(static_cast<qulonglong>(t.settings.seed)));
        line("Pixels left out", integer(t.pixelsLeftOut));
    }
    line("Spearman rho", statisticsNumber(s.spearmanRho));
    line("ICQ", statisticsNumber(s.icq));
    for (const char* warning : c.warnings)
        line("Warning", warning);
    return text;
}

QString statisticsPath(const QString& basePath)
{
    return basePath + QStringLiteral("_Statistics.txt");
}

BackgroundLevels backgroundLevelsForThresholds(const CostesThresholds& thresholds, int rgbCombo)
{
    int levels[3] = {-1, -1, -1};
    if (thresholds.found) {
        const ChannelPair& pair = channelPair(rgbCombo);
        // Levels are inclusive while a pixel at the threshold counts as above it, hence one less:
        // T1 = 40 clears 0 to 39 and keeps 40. T1 = 0 gives -1, which changes nothing.
        levels[pair.xChannel] = thresholds.T1 - 1;
        levels[pair.yChannel] = thresholds.T2 - 1;
    }
    return BackgroundLevels{levels[redChannel], levels[greenChannel], levels[blueChannel], 3};
}

} // namespace nimbra
