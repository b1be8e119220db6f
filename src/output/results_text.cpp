/*
 * Builds the results text from the field strings and turns it into the bytes of the file. The
 * fields are inserted as they are, with no parsing or number formatting, so an empty field leaves
 * an empty column.
 */
#include "output/results_text.h"

#include "app/localization.h"

#include <algorithm>

namespace nimbra {

QString resultsText(const ResultFields& f)
{
    // The 19 arguments fill the placeholders by position: three rows of five, then four totals. A
    // translated format must keep that order, or values land under the wrong heading.
    const QString pixelBlock = formatWithObjects(
        localized("Pixel Information\n\tImage ROI\tScatter Gram ROI\n\tCount\t%%\tCount\t%%\n"
                  "%@\t%@\t%@\t%@\t%@\n%@\t%@\t%@\t%@\t%@\n%@\t%@\t%@\t%@\t%@\n"
                  "Total:\t%@\t%@\t%@\t%@\n\n"),
        {f.yAxisPixelColorText, f.yAxisPixelCountText, f.yAxisPixelPercentText,
         f.yAxisROIPixelCountText, f.yAxisROIPixelPercentText, f.xAxisPixelColorText,
         f.xAxisPixelCountText, f.xAxisPixelPercentText, f.xAxisROIPixelCountText,
         f.xAxisROIPixelPercentText, f.xyAxisPixelColorText, f.xyAxisPixelCountText,
         f.xyAxisPixelPercentText, f.xyAxisROIPixelCountText, f.xyAxisROIPixelPercentText,
         f.pixelCountTotal, f.pixelPercentTotal, f.pixelCountROITotal, f.pixelROIPercentTotal});
    const QString imageRegionBlock = formatWithObjects(
        localized("Coefficients Calculations - Current Image ROI\nRr\t%@\nR\t%@\nk1\t%@\nk2\t%@\n"
                  "m1\t%@\nm2\t%@\n\n"),
        {f.coefficient_Rr, f.coefficient_R, f.coefficient_k1, f.coefficient_k2, f.coefficient_m1,
         f.coefficient_m2});
    const QString scatterGramRegionBlock = formatWithObjects(
        localized("Coefficients Calculations - Scatter Gram ROI\nM1\t%@\nM2\t%@\n\n"),
        {f.coefficient_M1, f.coefficient_M2});
    return pixelBlock + imageRegionBlock + scatterGramRegionBlock;
}

QByteArray encodeResultsText(const QString& text)
{
    // One character above 0xFF switches the whole text to UTF-8. "é" alone is the single byte E9,
    // but in a text that also has "€" it becomes C3 A9. An empty text counts as Latin-1 and gives
    // no bytes.
    const bool latin1 =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    return latin1 ? text.toLatin1() : text.toUtf8();
}

QByteArray outputPixelCoefficientText(const ResultFields& fields)
{
    return encodeResultsText(resultsText(fields));
}

} // namespace nimbra
