#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nimbra {

// The texts of the result fields as the main window shows them when the results are saved: a
// number, "ND", "--" or nothing. A field never filled is an empty string.
struct ResultFields
{
    // The pixel block: rows Y channel, X channel, mixed colour; columns label, image count,
    // image percentage, scatter-gram region count, scatter-gram region percentage.
    QString yAxisPixelColorText;
    QString yAxisPixelCountText;
    QString yAxisPixelPercentText;
    QString yAxisROIPixelCountText;
    QString yAxisROIPixelPercentText;
    QString xAxisPixelColorText;
    QString xAxisPixelCountText;
    QString xAxisPixelPercentText;
    QString xAxisROIPixelCountText;
    QString xAxisROIPixelPercentText;
    QString xyAxisPixelColorText;
    QString xyAxisPixelCountText;
    QString xyAxisPixelPercentText;
    QString xyAxisROIPixelCountText;
    QString xyAxisROIPixelPercentText;
    QString pixelCountTotal;
    QString pixelPercentTotal;
    QString pixelCountROITotal;
    QString pixelROIPercentTotal;

    // The image-region coefficients.
    QString coefficient_Rr;
    QString coefficient_R;
    QString coefficient_k1;
    QString coefficient_k2;
    QString coefficient_m1;
    QString coefficient_m2;

    // The scatter-gram-region coefficients.
    QString coefficient_M1;
    QString coefficient_M2;
};

// The results text: the pixel block, the image-region block and the scatter-gram-region block,
// each from its (localized) format, lines ended by a single line feed.
QString resultsText(const ResultFields& fields);

// The bytes of a results text. Latin-1 when every character has a Latin-1 code, which keeps the
// English file plain ASCII and readable by any spreadsheet's default import; otherwise UTF-8 (no
// byte-order mark), since a translated label may need characters Latin-1 lacks.
QByteArray encodeResultsText(const QString& text);

// The results file's bytes: encodeResultsText(resultsText(fields)).
QByteArray outputPixelCoefficientText(const ResultFields& fields);

} // namespace nimbra
