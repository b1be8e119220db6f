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
    for (const double value : {0.1, 1.0 / 3.0, -0.087458538681521841, 1e-300, 26.3671875,
                               std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(roundTripNumber(value).toDouble(), value);
    }
    EXPECT_EQ(roundTripNumber(std::nan("")), QStringLiteral("nan"));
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
    EXPECT_EQ(lines[2], "bad.tif,,0,,,,,,,,,,,,,,,,,,,,,,,,,,,\"The image could not be read: "
                        "\"\"broken\"\"\"\r");
    EXPECT_EQ(lines[3], "");
    // Every line has the header's number of fields.
    EXPECT_EQ(lines[0].count(','), 29);
    EXPECT_EQ(lines[1].count(','), 29 + 2); // two of them quoted
    EXPECT_EQ(lines[2].count(','), 29);
}

} // namespace
} // namespace nimbra::cli
