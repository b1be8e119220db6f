/*
 * Turns analysed images into rows of numbers and the rows into CSV text. summaryRow copies counts
 * and coefficients out of a session, addStatistics adds the statistics to the same row, and
 * summaryCsv writes the rows under one header. Absence is carried by empty optionals from the row
 * to the text, where it becomes an empty field, so a value that was not computed cannot be
 * mistaken for zero. The order of the header names and the order in which fields are appended must
 * stay the same.
 */
#include "cli/summary.h"

#include "analysis/channel_pair.h"
#include "analysis/number_format.h"

#include <cmath>

namespace nimbra::cli {

// The pair decides which colour classes count as Y, X and mixed. Shares are taken of all pixels,
// not of the three classes: 50, 30 and 20 pixels in an image of 200 give a total of 100, measured
// against 200.
PixelColumn pixelColumn(const ColourClassCounts& counts, int rgbCombo)
{
    const ChannelPair& pair = channelPair(rgbCombo);
    PixelColumn c;
    c.yCount = counts.count(pair.yColour);
    c.xCount = counts.count(pair.xColour);
    c.xyCount = counts.count(pair.mixedColour);
    c.totalCount = c.yCount + c.xCount + c.xyCount;
    c.yPercent = pixelPercentage(c.yCount, counts.totalPixelCount);
    c.xPercent = pixelPercentage(c.xCount, counts.totalPixelCount);
    c.xyPercent = pixelPercentage(c.xyCount, counts.totalPixelCount);
    c.totalPercent = pixelPercentage(c.totalCount, counts.totalPixelCount);
    return c;
}

SummaryRow summaryRow(const AnalysedImage& image, const AnalysisOptions& options)
{
    SummaryRow row;
    // Set before the session is looked at, so that the row of an unreadable image still names its
    // pair.
    row.pair = options.rgbCombo;
    // Only a missing session ends here; an image whose later step failed keeps the numbers it has.
    if (!image.session)
        return row;
    const AnalysisSession& s = *image.session;
    const int pair = s.scatterGram.histogram.rgbCombo();
    row.pair = pair;
    row.pixels = s.scatterGram.counts.totalPixelCount;
    row.image = pixelColumn(s.scatterGram.counts, pair);
    const Coefficients& c = s.coefficients;
    if (options.show.Rr)
        row.Rr = c.pearsons_Rr;
    if (options.show.R)
        row.R = c.overlap_R;
    if (options.show.k1) {
        row.k1 = c.overlap_k1;
        row.k2 = c.overlap_k2;
    }
    if (options.show.m1) {
        row.m1 = c.overlap_m1;
        row.m2 = c.overlap_m2;
    }
    // M1 and M2 depend on the region alone, not on the checkboxes in options.show.
    if (image.regionInPlace) {
        row.regionPixels = s.regionPixelCount.counts.totalPixelCount;
        row.region = pixelColumn(s.regionPixelCount.counts, pair);
        row.M1 = s.regionCoefficients.colocalization_M1;
        row.M2 = s.regionCoefficients.colocalization_M2;
    }
    return row;
}

void addStatistics(SummaryRow& row, const ColocalizationStatistics& statistics)
{
    const CostesThresholds& c = statistics.costes;
    // The threshold values go in together or not at all; rho and the ICQ below do not depend on
    // them.
    if (c.found) {
        row.T1 = c.T1;
        row.T2 = c.T2;
        row.slope = c.slope;
        row.intercept = c.intercept;
        row.rBelow = c.rBelow;
        row.rAbove = c.rAbove;
        row.tM1 = c.tM1;
        row.tM2 = c.tM2;
    }
    row.spearmanRho = statistics.spearmanRho;
    row.icq = statistics.icq;
    if (statistics.significance && statistics.significance->status == SignificanceStatus::completed)
        row.P = statistics.significance->P;
}

QString roundTripNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // Seventeen significant digits identify any double: 0.1 is written as 0.10000000000000001.
    return QString::asprintf("%.17g", value);
}

QString csvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added, or those would be doubled too:
    // a"b,c becomes "a""b,c".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

namespace {

void appendColumn(QStringList& fields, const std::optional<PixelColumn>& column)
{
    if (!column) {
        // One empty field for each of the eight values below, so that later fields stay under
        // their headings.
        for (int i = 0; i < 8; ++i)
            fields << QString();
        return;
    }
    const PixelColumn& c = *column;
    fields << QString::number(c.yCount) << roundTripNumber(c.yPercent) << QString::number(c.xCount)
           << roundTripNumber(c.xPercent) << QString::number(c.xyCount)
           << roundTripNumber(c.xyPercent) << QString::number(c.totalCount)
           << roundTripNumber(c.totalPercent);
}

QString optionalNumber(const std::optional<double>& value)
{
    return value ? roundTripNumber(*value) : QString();
}

} // namespace

// A row has 30 fields, 10 more with statistics and 1 more with significance.
QByteArray summaryCsv(const std::vector<SummaryRow>& rows, SummaryColumns columns)
{
    QStringList lines;
    QString header = QStringLiteral(
        "file,results,pair,pixels,"
        "y_count,y_percent,x_count,x_percent,xy_count,xy_percent,total_count,total_percent,"
        "roi_pixels,roi_y_count,roi_y_percent,roi_x_count,roi_x_percent,roi_xy_count,roi_xy_"
        "percent,"
        "roi_total_count,roi_total_percent,"
        "Rr,R,k1,k2,m1,m2,M1,M2,");
    if (columns.statistics)
        header += QStringLiteral("T1,T2,slope,intercept,r_below,r_above,tM1,tM2,spearman_rho,icq,");
    if (columns.significance)
        header += QStringLiteral("P,");
    lines << header + QStringLiteral("error");
    for (const SummaryRow& row : rows) {
        QStringList fields;
        fields << csvField(row.file) << csvField(row.results) << QString::number(row.pair)
               << (row.pixels ? QString::number(*row.pixels) : QString());
        appendColumn(fields, row.image);
        fields << (row.regionPixels ? QString::number(*row.regionPixels) : QString());
        appendColumn(fields, row.region);
        for (const std::optional<double>* value :
             {&row.Rr, &row.R, &row.k1, &row.k2, &row.m1, &row.m2, &row.M1, &row.M2})
            fields << optionalNumber(*value);
        // The columns asked for decide this, not the row: an image without statistics still gets
        // its ten fields, left empty.
        if (columns.statistics) {
            for (const std::optional<int>* value : {&row.T1, &row.T2})
                fields << (*value ? QString::number(**value) : QString());
            for (const std::optional<double>* value :
                 {&row.slope, &row.intercept, &row.rBelow, &row.rAbove, &row.tM1, &row.tM2,
                  &row.spearmanRho, &row.icq})
                fields << optionalNumber(*value);
        }
        if (columns.significance)
            fields << optionalNumber(row.P);
        fields << csvField(row.error);
        lines << fields.join(u',');
    }
    // join only separates lines, so the last one gets its line end here; without rows the result
    // is the header line.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace nimbra::cli
