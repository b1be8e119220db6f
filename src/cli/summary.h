#pragma once

#include "analysis/colour_class_counts.h"
#include "analysis/statistics/colocalization_statistics.h"
#include "cli/arguments.h"
#include "cli/image_analysis.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace nimbra::cli {

// One column of the pixel table as numbers: the Y channel's, the X channel's and the mixed
// colour's pixels and their total, each with its share of the column's pixels.
struct PixelColumn
{
    std::int64_t yCount = 0;
    double yPercent = 0.0;
    std::int64_t xCount = 0;
    double xPercent = 0.0;
    std::int64_t xyCount = 0;
    double xyPercent = 0.0;
    std::int64_t totalCount = 0;
    double totalPercent = 0.0;
};

PixelColumn pixelColumn(const ColourClassCounts& counts, int rgbCombo);

// One image of a batch as numbers; what was not computed is absent.
struct SummaryRow
{
    QString file;    // the input as named or found
    QString results; // the results file's name in the output folder
    int pair = 0;
    std::optional<std::int64_t> pixels; // of the image
    std::optional<PixelColumn> image;
    std::optional<std::int64_t> regionPixels; // of the image in the scatter-gram region
    std::optional<PixelColumn> region;
    std::optional<double> Rr, R, k1, k2, m1, m2, M1, M2;
    // The statistics; the thresholds' values only when thresholds were found, P only after a
    // completed significance test.
    std::optional<int> T1, T2;
    std::optional<double> slope, intercept, rBelow, rAbove, tM1, tM2, spearmanRho, icq, P;
    QString error;
};

// The statistics' values into the row.
void addStatistics(SummaryRow& row, const ColocalizationStatistics& statistics);

// The columns beyond those every summary has.
struct SummaryColumns
{
    bool statistics = false;   // T1 ... ICQ
    bool significance = false; // P
};

// The numbers behind the results text of an analysed image: the coefficients whose checkbox is
// off, and the region's values without a region, are left out.
SummaryRow summaryRow(const AnalysedImage& image, const AnalysisOptions& options);

// The summary as CSV (RFC 4180: CRLF line ends, fields quoted when they hold a comma, a quote or
// a line break, quotes doubled), a header line first, in UTF-8. Numbers round-trip: "%.17g".
// The error is always the last column.
QByteArray summaryCsv(const std::vector<SummaryRow>& rows, SummaryColumns columns = {});

// One field, quoted when it must be.
QString csvField(const QString& text);

// A double that reads back as the same double; "nan", "inf" or "-inf" when not finite.
QString roundTripNumber(double value);

} // namespace nimbra::cli
