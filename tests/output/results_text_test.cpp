/*
 * Checks the text that outputPixelCoefficientText builds from ResultFields, and formatWithObjects,
 * which fills placeholders in a format. The fields hold finished strings, and the tests compare
 * the tab-separated output with stored files byte for byte or by telling fragments. Most start
 * from fullFields or from empty fields and change a few. The last ones cover the choice of
 * encoding and the lookup of the formats in installed translations.
 */
#include "app/localization.h"
#include "output/results_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <cctype>
#include <gtest/gtest.h>

namespace {

// A function that returns a value cannot use ASSERT, so a file that fails to open records a
// failure and yields an empty array.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(NIMBRA_TEST_DATA_DIR "/output/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The values all differ, so two swapped fields would change the text. The totals add up: 1200 +
// 2500 + 4000 = 7700 and 300 + 410 + 1234 = 1944.
nimbra::ResultFields fullFields()
{
    nimbra::ResultFields f;
    f.yAxisPixelColorText = "Red:";
    f.yAxisPixelCountText = "1200";
    f.yAxisPixelPercentText = "12.00";
    f.yAxisROIPixelCountText = "300";
    f.yAxisROIPixelPercentText = "3.00";
    f.xAxisPixelColorText = "Green:";
    f.xAxisPixelCountText = "2500";
    f.xAxisPixelPercentText = "25.00";
    f.xAxisROIPixelCountText = "410";
    f.xAxisROIPixelPercentText = "4.10";
    f.xyAxisPixelColorText = "Yellow:";
    f.xyAxisPixelCountText = "4000";
    f.xyAxisPixelPercentText = "40.00";
    f.xyAxisROIPixelCountText = "1234";
    f.xyAxisROIPixelPercentText = "12.34";
    f.pixelCountTotal = "7700";
    f.pixelPercentTotal = "77.00";
    f.pixelCountROITotal = "1944";
    f.pixelROIPercentTotal = "19.44";
    f.coefficient_Rr = "0.8123";
    f.coefficient_R = "0.9001";
    f.coefficient_k1 = "1.0345";
    f.coefficient_k2 = "0.7832";
    f.coefficient_m1 = "0.6154";
    f.coefficient_m2 = "0.8000";
    f.coefficient_M1 = "0.4321";
    f.coefficient_M2 = "0.5678";
    return f;
}

// Empty parts are kept, so text ending in a line feed gives an empty last element.
QList<QByteArray> linesOf(const QByteArray& text)
{
    return text.split('\n');
}

TEST(ResultsText, FullSetMatchesTheExpectedFileByteForByte)
{
    EXPECT_EQ(nimbra::outputPixelCoefficientText(fullFields()), fixture("results_full.txt"));
}

TEST(ResultsText, GreyedRegionUncheckedCoefficientsAndUncalculatedM1M2)
{
    nimbra::ResultFields f = fullFields();
    for (QString* cell :
         {&f.yAxisROIPixelCountText, &f.yAxisROIPixelPercentText, &f.xAxisROIPixelCountText,
          &f.xAxisROIPixelPercentText, &f.xyAxisROIPixelCountText, &f.xyAxisROIPixelPercentText,
          &f.pixelCountROITotal, &f.pixelROIPercentTotal})
        *cell = "--";
    f.coefficient_k1 = "ND";
    f.coefficient_k2 = "ND";
    // Cleared fields must leave the label and its tab in place, so that the number of lines and
    // columns does not change.
    f.coefficient_M1.clear();
    f.coefficient_M2.clear();
    const QByteArray text = nimbra::outputPixelCoefficientText(f);
    EXPECT_EQ(text, fixture("results_greyed.txt"));
    EXPECT_TRUE(text.contains("\nM1\t\nM2\t\n\n"));
}

TEST(ResultsText, LayoutOfTheFixedLines)
{
    const QByteArray text = nimbra::outputPixelCoefficientText(fullFields());
    const QList<QByteArray> lines = linesOf(text);
    // Stops the test before lines[2] could be read out of range.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[2], "\tCount\t%\tCount\t%");
    // Together with the next check this pins exactly two line feeds at the end, that is, one blank
    // line closing the text.
    EXPECT_TRUE(text.endsWith("\n\n"));
    EXPECT_FALSE(text.endsWith("\n\n\n"));
    EXPECT_FALSE(text.contains('\r'));
    // 8 + 8 + 4 lines, and the empty string after the final line feed.
    EXPECT_EQ(lines.size(), 21);
}

TEST(ResultsText, NeverFilledFieldsStillGiveTheWholeLayout)
{
    // With every field empty, a colour row shrinks to its four tabs and a coefficient row to its
    // label and one tab.
    const QByteArray text = nimbra::outputPixelCoefficientText(nimbra::ResultFields{});
    EXPECT_TRUE(
        text.startsWith("Pixel Information\n\tImage ROI\tScatter Gram ROI\n"
                        "\tCount\t%\tCount\t%\n\t\t\t\t\n\t\t\t\t\n\t\t\t\t\nTotal:\t\t\t\t\n\n"));
    EXPECT_TRUE(text.contains("\nRr\t\nR\t\nk1\t\nk2\t\nm1\t\nm2\t\n\n"));
}

struct SubstitutionCase
{
    const char* name;
    QString format;
    QStringList values;
    QString expected;
};

void PrintTo(const SubstitutionCase& c, std::ostream* os)
{
    *os << c.name;
}

class Substitution : public testing::TestWithParam<SubstitutionCase>
{
};

// The expected results are those of one pass from left to right: "%@" takes the next value, "%%"
// becomes "%", and other percent signs stay. For "%%%@" with "v", the first pair gives "%" and the
// rest gives "v", hence "%v". Inserted values are not scanned again, missing ones become empty and
// surplus ones are dropped.
TEST_P(Substitution, ReplacesPlaceholdersInOrder)
{
    EXPECT_EQ(nimbra::formatWithObjects(GetParam().format, GetParam().values),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Substitution,
    testing::Values(SubstitutionCase{"in order", "%@-%@-%@", {"a", "b", "c"}, "a-b-c"},
                    SubstitutionCase{"double percent", "%%\t%@%%", {"5"}, "%\t5%"},
                    SubstitutionCase{"values are not re-expanded",
                                     "%@|%@|%@",
                                     {"%@", "%%", "100%"},
                                     "%@|%%|100%"},
                    SubstitutionCase{"too few values", "%@,%@,%@", {"x"}, "x,,"},
                    SubstitutionCase{"too many values", "%@", {"x", "y"}, "x"},
                    SubstitutionCase{"other percent signs stand", "%d %s 5% %", {}, "%d %s 5% %"},
                    SubstitutionCase{"triple percent", "%%%@", {"v"}, "%v"}),
    [](const testing::TestParamInfo<SubstitutionCase>& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so "in order" becomes
        // "in_order"; case names must still differ after this. The cast is needed because isalnum
        // is undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(ResultsText, EncodingIsLatin1WhenPossibleElseUtf8)
{
    nimbra::ResultFields f;
    f.xAxisPixelColorText = QString::fromUtf8("Grün:");
    const QByteArray latin = nimbra::outputPixelCoefficientText(f);
    // In Latin-1 the u-umlaut is the single byte FC. The escape ends at the n, which is not a hex
    // digit.
    EXPECT_TRUE(latin.contains("\nGr\xFCn:\t"));

    f.xyAxisPixelColorText = QString::fromUtf8("Gelb–:"); // the dash is not in Latin-1
    // One character outside Latin-1 switches the whole text to UTF-8, so the umlaut set earlier,
    // on another line, now takes the two bytes C3 BC.
    const QByteArray utf8 = nimbra::outputPixelCoefficientText(f);
    EXPECT_TRUE(utf8.contains("\nGr\xC3\xBCn:\t"));
    EXPECT_TRUE(utf8.contains("\nGelb\xE2\x80\x93:\t"));
}

// A translation that replaces only the scatter-gram block's format.
class ScatterGramBlockTranslator : public QTranslator
{
public:
    // Matches by the start of the source text. For other texts the null string tells Qt that there
    // is no translation here, and it falls back to the source.
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        if (QByteArray(sourceText).startsWith("Coefficients Calculations - Scatter Gram ROI"))
            return QStringLiteral("Streudiagramm-ROI\nM1\t%@\nM2\t%@\n\n");
        return {};
    }
    // A QTranslator without a loaded file reports itself empty, though this one does supply text.
    bool isEmpty() const override { return false; }
};

TEST(ResultsText, FormatsAreLookedUpInTheTranslations)
{
    ScatterGramBlockTranslator translator;
    // Needs a live application object, which does not take ownership. The translator is removed
    // straight after the one call that needs it, so later tests see the untranslated formats.
    QCoreApplication::installTranslator(&translator);
    const QByteArray text = nimbra::outputPixelCoefficientText(fullFields());
    QCoreApplication::removeTranslator(&translator);
    EXPECT_TRUE(text.startsWith("Pixel Information\n"));
    EXPECT_TRUE(text.endsWith("\n\nStreudiagramm-ROI\nM1\t0.4321\nM2\t0.5678\n\n"));
}

} // namespace
