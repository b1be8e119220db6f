/*
 * Checks how a list of image files is sorted into per-channel sets by up to three file name
 * patterns. Each row of the table gives the files, the patterns and the expected outcome, and one
 * parameterised test passes them to pairChannelFiles and compares sets, leftovers and error. The
 * order of sets and leftovers is part of the comparison. A separate test feeds patterns that
 * cannot be used and expects an error text and no sets.
 */
#include "image/channel_pairing.h"

#include <gtest/gtest.h>
#include <ostream>

namespace nimbra {
namespace {

struct PairingCase
{
    const char* name;
    QStringList files;
    // Passed on by position, with an empty string for a channel that is not in use; the files of
    // an expected set stand in the same three places.
    std::array<QString, 3> patterns;
    std::vector<ChannelFileSet> sets;
    QStringList unmatched;
};

void PrintTo(const PairingCase& c, std::ostream* os)
{
    *os << c.name;
}

class PairingTest : public testing::TestWithParam<PairingCase>
{
};

TEST_P(PairingTest, MatchesFilesByTheRestOfTheirNames)
{
    const PairingCase& c = GetParam();
    const ChannelPairing pairing =
        pairChannelFiles(c.files, c.patterns[0], c.patterns[1], c.patterns[2]);
    EXPECT_TRUE(pairing.error.isEmpty()) << pairing.error.toStdString();
    // Stops the test on a wrong count, since the loop below indexes pairing.sets by the expected
    // size and could run past its end.
    ASSERT_EQ(pairing.sets.size(), c.sets.size());
    for (std::size_t i = 0; i < c.sets.size(); ++i) {
        EXPECT_EQ(pairing.sets[i].key, c.sets[i].key);
        EXPECT_EQ(pairing.sets[i].files, c.sets[i].files);
    }
    EXPECT_EQ(pairing.unmatched, c.unmatched);
}

const QString none;
const QString c1 = QStringLiteral("*_c1.tif");
const QString c2 = QStringLiteral("*_c2.tif");
const QString c3 = QStringLiteral("*_c3.tif");

// A key is the folder plus what the star stood for, so /d/b_c2.tif under *_c2.tif gives /d/b, and
// sets are expected in the order in which their keys first appear. In the last row a_1.tif fits
// both *1.tif and *_1.tif; taken by the first, its key is /d/a_ while a_2.tif has /d/a, so no set
// forms and both files are left over.
INSTANTIATE_TEST_SUITE_P(
    Files, PairingTest,
    testing::Values(PairingCase{"two channels, listed in any order",
                                {"/d/b_c2.tif", "/d/a_c1.tif", "/d/b_c1.tif", "/d/a_c2.tif"},
                                {c1, c2, none},
                                {{"/d/b", {"/d/b_c1.tif", "/d/b_c2.tif", ""}},
                                 {"/d/a", {"/d/a_c1.tif", "/d/a_c2.tif", ""}}},
                                {}},
                    PairingCase{"three channels",
                                {"/d/x_c3.tif", "/d/x_c1.tif", "/d/x_c2.tif"},
                                {c1, c2, c3},
                                {{"/d/x", {"/d/x_c1.tif", "/d/x_c2.tif", "/d/x_c3.tif"}}},
                                {}},
                    PairingCase{"green and blue only, patterns with a prefix",
                                {"gfp_cell.tif", "dapi_cell.tif"},
                                {none, "gfp_*.tif", "dapi_*.tif"},
                                {{"cell", {"", "gfp_cell.tif", "dapi_cell.tif"}}},
                                {}},
                    PairingCase{"partner missing, other files and a duplicate are reported",
                                {"/d/a_c1.tif", "/d/a_c2.tif", "/d/lone_c1.tif", "/d/notes.txt",
                                 "/d/a_c2.tif", "/d/a_c3.tif"},
                                {c1, c2, none},
                                {{"/d/a", {"/d/a_c1.tif", "/d/a_c2.tif", ""}}},
                                {"/d/lone_c1.tif", "/d/notes.txt", "/d/a_c2.tif", "/d/a_c3.tif"}},
                    PairingCase{"the same name in two folders makes two sets",
                                {"/d1/a_c1.tif", "/d2/a_c1.tif", "/d2/a_c2.tif", "/d1/a_c2.tif"},
                                {c1, c2, none},
                                {{"/d1/a", {"/d1/a_c1.tif", "/d1/a_c2.tif", ""}},
                                 {"/d2/a", {"/d2/a_c1.tif", "/d2/a_c2.tif", ""}}},
                                {}},
                    PairingCase{"the folder never matches the pattern, case matters",
                                {"/x_c1.tif/b_c2.tif", "/d/B_c1.tif", "/d/b_C1.tif"},
                                {c1, c2, none},
                                {},
                                {"/x_c1.tif/b_c2.tif", "/d/B_c1.tif", "/d/b_C1.tif"}},
                    PairingCase{"a file goes to the first pattern it matches",
                                {"/d/a_1.tif", "/d/a_2.tif"},
                                {"*1.tif", "*_1.tif", "*_2.tif"},
                                {},
                                {"/d/a_1.tif", "/d/a_2.tif"}}));

TEST(Pairing, RefusesUnusablePatterns)
{
    // These two files would form a set under c1 and c2, so an empty result below comes from the
    // refused patterns.
    const QStringList files = {QStringLiteral("a_c1.tif"), QStringLiteral("a_c2.tif")};
    struct Case
    {
        std::array<QString, 3> patterns;
        const char* said;
    };
    const std::vector<Case> cases = {
        {{"_c1.tif", c2, none}, "\u201c_c1.tif\u201d must hold exactly one *"},
        {{"*_c*.tif", c2, none}, "exactly one *"},
        {{c1, none, none}, "two patterns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const ChannelPairing pairing =
            pairChannelFiles(files, c.patterns[0], c.patterns[1], c.patterns[2]);
        // The first expected text holds curly quotes, which Latin-1 lacks, so it has to be read as
        // UTF-8.
        EXPECT_TRUE(pairing.error.contains(QString::fromUtf8(c.said)))
            << pairing.error.toStdString();
        EXPECT_TRUE(pairing.sets.empty());
    }
}

} // namespace
} // namespace nimbra
