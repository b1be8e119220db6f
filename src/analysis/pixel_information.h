#pragma once

#include "analysis/colour_class_counts.h"

#include <QString>

namespace nimbra {

// The texts of one column of the pixel information table for a pair: the pixels lit in only the
// Y channel, only the X channel and both, each as a count and as a share of all counted pixels,
// and their sum. The image column takes the pass's counts; the region column the region's.
struct PixelInformationTexts
{
    // English keys for nimbra::localized(): the axis names and the row labels.
    const char* yAxisColorText = nullptr;
    const char* xAxisColorText = nullptr;
    const char* yAxisPixelColorText = nullptr;
    const char* xAxisPixelColorText = nullptr;
    const char* xyAxisPixelColorText = nullptr;

    QString yAxisPixelCountText;
    QString xAxisPixelCountText;
    QString xyAxisPixelCountText;
    QString yAxisPixelPercentText;
    QString xAxisPixelPercentText;
    QString xyAxisPixelPercentText;
    QString pixelCountTotal;
    QString pixelPercentTotal;
};

PixelInformationTexts pixelInformationTexts(const ColourClassCounts& counts, int rgbCombo);

} // namespace nimbra
