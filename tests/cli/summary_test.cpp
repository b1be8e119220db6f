/*
 * Checks how summary rows become CSV text, from a single field up to whole tables. Quoting and
 * number formatting are tested on their own first; then rows pass through summaryCsv and its bytes
 * are cut at the line feeds, which leaves the carriage return of each CRLF at the end of its line.
 * The tables tell two cases apart: a value that was not computed leaves its field empty, one that
 * was computed but is undefined reads nan.
 */
#include "cli/summary.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace nimbra::cli {
namespace {

TEST(SummaryCsv, QuotesFieldsAsRfc4180Says)
{
    const struct
    {
        const char* field;
        const char* written;
    } cases[] = {
        {"plain/cells.tif", "plain/cells.tif"},
        {"", ""},
        {"a,b.tif", "\"a,b.tif\""},
        {"say \"hi\".tif", "\"say \"\"hi\"\".tif\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(csvField(QString::fromUtf8(c.field)), QString::fromUtf8(c.written));
    }
}

TEST(SummaryCsv, NumbersReadBackExactly)
{
    // The comparison has no tolerance, so dropped digits fail it: 1/3 has to be written as
    // 0.33333333333333331. The smallest denormal would read back as 0 if tiny values were flushed.
    for (const double value : {0.1, 1.0 / 3.0, -0.087458538681521841, 1e-300, 26.3671875,
                               std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(roundTripNumber(value).toDouble(), value);
    }
    EXPECT_EQ(roundTripNumber(std::nan("")), QStringLiteral("nan"));
    // A NaN may carry a sign bit, which C-style formatting can show as -nan; both must read nan,
    // while infinity keeps its sign.
    EXPECT_EQ(roundTripNumber(-std::nan("")), QStringLiteral("nan"));
    EXPECT_EQ(roundTripNumber(-std::numeric_limits<double>::infinity()), QStringLiteral("-inf"));
}

TEST(SummaryCsv, RowsLeaveWhatWasNotComputedEmpty)
{
    SummaryRow done;
    done.file = QStringLiteral("a,1.tif");
    done.results = QStringLiteral("a,1.xls");
    done.pair = 2;
    done.pixels = 4;
    done.image = PixelColumn{1, 25.0, 2, 50.0, 0, 0.0, 3, 75.0};
    done.Rr = 0.5;
    done.m1 = 1.0;
    // Computed but undefined, so m2 reads nan; R, k1 and k2 are not set at all and stay empty.
    done.m2 = std::nan("");
    SummaryRow failed;
    failed.file = QStringLiteral("bad.tif");
    failed.error = QStringLiteral("The image could not be read: \"broken\"");

    const QList<QByteArray> lines = summaryCsv({done, failed}).split('\n');
    ASSERT_EQ(lines.size(), 4); // header, two rows, and nothing after the last CRLF
    EXPECT_TRUE(lines[0].startsWith("file,results,pair,pixels,y_count,"));
    EXPECT_TRUE(lines[0].endsWith(",Rr,R,k1,k2,m1,m2,M1,M2,error\r"));
    EXPECT_EQ(lines[1],
              "\"a,1.tif\",\"a,1.xls\",2,4,1,25,2,50,0,0,3,75,,,,,,,,,,0.5,,,,1,nan,,,\r");
    // The failed row still shows its pair, 0, but no pixel count, and the quotes inside the
    // message are doubled.
    EXPECT_EQ(lines[2], "bad.tif,,0,,,,,,,,,,,,,,,,,,,,,,,,,,,\"The image could not be read: "
                        "\"\"broken\"\"\"\r");
    EXPECT_EQ(lines[3], "");
    // Every line has the header's number of fields.
    EXPECT_EQ(lines[0].count(','), 29);
    EXPECT_EQ(lines[1].count(','), 29 + 2); // two of them quoted
    EXPECT_EQ(lines[2].count(','), 29);
}

TEST(SummaryCsv, StatisticsColumnsComeBeforeTheError)
{
    ColocalizationStatistics found;
    found.costes.found = true;
    found.costes.T1 = 93;
    found.costes.T2 = 116;
    found.costes.slope = 0.1;
    found.costes.intercept = -2.5;
    found.costes.rBelow = std::nan("");
    found.costes.rAbove = 0.25;
    found.costes.tM1 = 1.0 / 3.0;
    found.costes.tM2 = 1.0;
    found.spearmanRho = 0.5;
    found.icq = -0.125;
    found.significance = SignificanceResult{};
    found.significance->status = SignificanceStatus::completed;
    found.significance->P = 0.95;
    // No regression line: the thresholds are not computed; a failed test gives no P.
    ColocalizationStatistics notFound;
    // The slope column must still come out empty, not nan: without a regression line all eight
    // columns from T1 to tM2 are blank, whatever the slope holds.
    notFound.costes.slope = std::nan("");
    notFound.spearmanRho = std::nan("");
    notFound.icq = 0.0;
    notFound.significance = SignificanceResult{};

    SummaryRow a;
    a.file = QStringLiteral("a.tif");
    addStatistics(a, found);
    SummaryRow b;
    b.file = QStringLiteral("b.tif");
    b.error = QStringLiteral("failed");
    addStatistics(b, notFound);

    const struct
    {
        // The first flag adds the ten columns from T1 to icq, the second adds P. Row a carries a P
        // throughout, so the middle case shows that having a result does not bring the column by
        // itself.
        SummaryColumns columns;
        const char* headerEnd;
        const char* aEnd;
        const char* bEnd;
    } cases[] = {
        {{}, ",M1,M2,error\r", ",,\r", ",,failed\r"},
        {{true, false},
         ",M2,T1,T2,slope,intercept,r_below,r_above,tM1,tM2,spearman_rho,icq,error\r",
         ",,93,116,0.10000000000000001,-2.5,nan,0.25,0.33333333333333331,1,0.5,-0.125,\r",
         ",,,,,,,,,,nan,0,failed\r"},
        {{true, true},
         ",M2,T1,T2,slope,intercept,r_below,r_above,tM1,tM2,spearman_rho,icq,P,error\r",
         ",0.5,-0.125,0.94999999999999996,\r",
         ",nan,0,,failed\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headerEnd);
        const QList<QByteArray> lines = summaryCsv({a, b}, c.columns).split('\n');
        ASSERT_EQ(lines.size(), 4);
        EXPECT_TRUE(lines[0].endsWith(c.headerEnd)) << lines[0].data();
        EXPECT_TRUE(lines[1].endsWith(c.aEnd)) << lines[1].data();
        EXPECT_TRUE(lines[2].endsWith(c.bEnd)) << lines[2].data();
        for (int line = 1; line < 3; ++line)
            EXPECT_EQ(lines[line].count(','), lines[0].count(','));
    }
}

} // namespace
} // namespace nimbra::cli
