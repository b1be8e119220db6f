#pragma once

#include "analysis/joint_histogram.h"
#include "analysis/statistics/costes.h"
#include "analysis/statistics/significance.h"
#include "background/background_correction.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace nimbra {

// The statistics of one pass: everything but the significance test comes from its histogram.
struct ColocalizationStatistics
{
    int rgbCombo = 0;
    CostesThresholds costes;
    double spearmanRho = 0.0;
    double icq = 0.0;
    // Shown and written only when completed.
    std::optional<SignificanceResult> significance;
};

// The thresholds by the search, Spearman's rho and the ICQ of the histogram's pixels, in
// O(65,536) whatever the image's size.
ColocalizationStatistics calculateStatistics(const JointHistogram& histogram,
                                             ThresholdSearch search = ThresholdSearch::stepwise);

// One line per value, "name<TAB>value<LF>", numbers in full (the shortest text that reads back as
// the same double; "NaN" when not a number). In order: "X channel", "Y channel", "Pixels",
// "Threshold search" (stepwise or bisection), "Costes T1", "Costes T2", "Slope", "Intercept",
// "r below thresholds", "r above thresholds", "tM1", "tM2"; after a completed significance test
// "Costes P", "Observed r", "Randomisations", "Block size", "Seed", "Pixels left out"; then
// "Spearman rho", "ICQ", and one "Warning" line for each warning of the thresholds. Names and
// warnings are in English, so that programs can read the file.
QByteArray statisticsText(const ColocalizationStatistics& statistics);

// The number as statisticsText() writes it.
QByteArray statisticsNumber(double value);

// The statistics file saved beside the results for the name P as the user typed it:
// P + "_Statistics.txt".
QString statisticsPath(const QString& basePath);

// The background correction that keeps the pixels the thresholds count as above them: samples of
// the X channel at or below T1 - 1 and of the Y channel at or below T2 - 1 become 0, the third
// channel is untouched. Levels of all channels are -1 (nothing changes) when nothing was found.
BackgroundLevels backgroundLevelsForThresholds(const CostesThresholds& thresholds, int rgbCombo);

} // namespace nimbra
