/*
 * Runs command lines through parseArguments and checks what comes back: an Invocation for a line
 * that is accepted, or an error text with the subcommand whose usage belongs to it. Two tables
 * drive this. In the first, each accepted line carries a lambda that inspects the finished
 * Invocation; in the second, each rejected line carries a fragment of its message. A last test
 * goes straight to parseRegion and compares its paths with ones built by hand. The cases share no
 * state, so a new one can be put anywhere in its table.
 */
#include "cli/arguments.h"

#include <functional>
#include <gtest/gtest.h>

namespace nimbra::cli {
namespace {

// There is no quoting as in a shell: a space ends a word, and empty words are dropped. An empty
// line therefore gives an empty list, and an empty value can be written only in the joined form,
// as in "--show=".
QStringList split(const char* line)
{
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

// One accepted line and the checks on its result. The line must parse, since the check receives
// the Invocation itself and not the ParseResult.
struct ValidCase
{
    const char* arguments;
    // Returns void because the ASSERT macros need that. An ASSERT that fails in here leaves only
    // this lambda, and the table goes on with the next line.
    std::function<void(const Invocation&)> check;
};

TEST(ParseArguments, ReadsEveryOption)
{
    const ValidCase cases[] = {
        {"analyse a.tif",
         [](const Invocation& i) {
             EXPECT_EQ(i.subcommand, Subcommand::analyse);
             // The subcommand word is consumed and does not appear among the inputs.
             EXPECT_EQ(i.inputs, QStringList{"a.tif"});
             EXPECT_EQ(i.analysis.rgbCombo, 0);
             // A background that was not asked for is absent, which differs from a background with
             // levels of zero.
             EXPECT_FALSE(i.analysis.background);
             EXPECT_FALSE(i.analysis.region);
             // Without --show all four coefficients are on. Giving --show replaces this set rather
             // than adding to it, as the cases below check.
             EXPECT_TRUE(i.analysis.show.Rr && i.analysis.show.R && i.analysis.show.k1 &&
                         i.analysis.show.m1);
             EXPECT_EQ(i.analysis.formatIndex, 0);
             EXPECT_TRUE(i.output.isEmpty());
         }},
        {"analyse a.tif --pair 5", [](const Invocation& i) { EXPECT_EQ(i.analysis.rgbCombo, 5); }},
        {"analyse --pair=3 a.tif", [](const Invocation& i) { EXPECT_EQ(i.analysis.rgbCombo, 3); }},
        {"analyse a.tif --background 30",
         [](const Invocation& i) {
             // The one number fills all three levels. The fourth field is the channel: 3 when none
             // is named, while green gives 1 and blue gives 2 in the next cases.
             EXPECT_EQ(i.analysis.background, (BackgroundLevels{30, 30, 30, 3}));
         }},
        {"analyse a.tif --background -4 --background-channel green",
         [](const Invocation& i) {
             // A value may start with a minus sign: "-4" is read as the number, not as an unknown
             // option.
             EXPECT_EQ(i.analysis.background, (BackgroundLevels{-4, -4, -4, 1}));
         }},
        {"analyse a.tif --background-channel blue --background 300",
         [](const Invocation& i) {
             // The channel may come before the level it applies to, so the two can be combined
             // only once the whole line is read. The level 300 is kept as given and not cut to
             // 255.
             EXPECT_EQ(i.analysis.background, (BackgroundLevels{300, 300, 300, 2}));
         }},
        {"analyse a.tif --show Rr,m",
         [](const Invocation& i) {
             const CoefficientSwitches& s = i.analysis.show;
             // The letter m on the command line switches m1. What the list leaves out is switched
             // off, here R and k1.
             EXPECT_TRUE(s.Rr && !s.R && !s.k1 && s.m1);
         }},
        {"analyse a.tif --show=",
         [](const Invocation& i) {
             const CoefficientSwitches& s = i.analysis.show;
             // An empty list is a valid choice here and turns everything off, whereas an empty
             // value for --output or --red is an error in the second table.
             EXPECT_FALSE(s.Rr || s.R || s.k1 || s.m1);
         }},
        {"analyse a.tif --show R,k",
         [](const Invocation& i) {
             const CoefficientSwitches& s = i.analysis.show;
             // Likewise k stands for k1. The spelling "k1" itself is refused as an unknown
             // coefficient.
             EXPECT_TRUE(!s.Rr && s.R && s.k1 && !s.m1);
         }},
        {"analyse a.tif --region rect:1,2,3,4 --reflect --output out/p --format txt --images",
         [](const Invocation& i) {
             // Must come before the dereference on the next line, which is undefined for an absent
             // region.
             ASSERT_TRUE(i.analysis.region);
             // The text of the region is kept exactly as typed, next to the path made from it.
             EXPECT_EQ(i.analysis.region->text, QStringLiteral("rect:1,2,3,4"));
             EXPECT_TRUE(i.analysis.reflect);
             EXPECT_TRUE(i.analysis.images);
             // txt is index 1; with no --format the index is 0.
             EXPECT_EQ(i.analysis.formatIndex, 1);
             EXPECT_EQ(i.output, QStringLiteral("out/p"));
         }},
        {"analyse a.tif --timings", [](const Invocation& i) { EXPECT_TRUE(i.timings); }},
        {"analyse -- --odd-name.tif",
         [](const Invocation& i) { EXPECT_EQ(i.inputs, QStringList{"--odd-name.tif"}); }},
        {"info a.tif", [](const Invocation& i) { EXPECT_EQ(i.subcommand, Subcommand::info); }},
        {"batch a.tif dir --output-dir out --recursive --jobs 3 --memory 512 --quiet --format "
         "txt --images",
         [](const Invocation& i) {
             EXPECT_EQ(i.subcommand, Subcommand::batch);
             // Batch takes several inputs and keeps their order; analyse and stats refuse a second
             // one.
             EXPECT_EQ(i.inputs, (QStringList{"a.tif", "dir"}));
             EXPECT_EQ(i.outputDir, QStringLiteral("out"));
             EXPECT_TRUE(i.recursive && i.quiet && i.analysis.images);
             EXPECT_EQ(i.jobs, 3);
             // --memory counts in MiB: 512 becomes 536870912 bytes. The product is computed as int
             // here, which has room for 512 but would overflow from 2048 on.
             EXPECT_EQ(i.memoryLimitBytes, 512 * 1024 * 1024);
             EXPECT_EQ(i.analysis.formatIndex, 1);
         }},
        {"stats a.tif",
         [](const Invocation& i) {
             EXPECT_EQ(i.subcommand, Subcommand::stats);
             EXPECT_EQ(i.inputs, QStringList{"a.tif"});
             EXPECT_EQ(i.statistics.search, ThresholdSearch::stepwise);
             // Zero randomisations is the default. The block size and the seed have defaults of
             // their own even though nothing uses a number of randomisations yet.
             EXPECT_EQ(i.statistics.randomisations, 0);
             EXPECT_EQ(i.statistics.blockSize, 3);
             EXPECT_EQ(i.statistics.seed, defaultSignificanceSeed);
             EXPECT_FALSE(i.quiet);
         }},
        {"stats a.tif --pair 2 --background 12 --search bisection --randomisations 100000 "
         "--block-size 256 --seed 18446744073709551615 --output out/p --quiet",
         [](const Invocation& i) {
             EXPECT_EQ(i.analysis.rgbCombo, 2);
             EXPECT_EQ(i.analysis.background, (BackgroundLevels{12, 12, 12, 3}));
             EXPECT_EQ(i.statistics.search, ThresholdSearch::bisection);
             // Read through the conversion rather than the fields, so this also checks that all
             // three numbers survive it.
             const SignificanceSettings settings = i.statistics.significanceSettings();
             // 100000 and 256 are the largest values accepted; 100001 and 257 are refused in the
             // second table.
             EXPECT_EQ(settings.randomisations, 100000);
             EXPECT_EQ(settings.blockSize, 256);
             // This is 2^64 - 1, the largest unsigned 64-bit number. A parser that went through a
             // signed type would lose it, and one more is refused below.
             EXPECT_EQ(settings.seed, 18446744073709551615u);
             EXPECT_EQ(i.output, QStringLiteral("out/p"));
             EXPECT_TRUE(i.quiet);
         }},
        {"stats a.tif --randomisations 0 --seed 0",
         [](const Invocation& i) {
             // An explicit zero still counts as giving --randomisations. That is why --seed is
             // accepted here but refused when --randomisations is missing: what matters is that
             // the option is there, not its value.
             EXPECT_EQ(i.statistics.randomisations, 0);
             EXPECT_EQ(i.statistics.seed, 0u);
         }},
        {"analyse --red r.tif --green=g.tif",
         [](const Invocation& i) {
             // Channel files take the place of the input image, so the list of inputs stays empty
             // and that is no error.
             EXPECT_TRUE(i.inputs.isEmpty());
             // The slots are fixed as red, green, blue, and a channel without a file holds an
             // empty string.
             EXPECT_EQ(i.channels.files, (std::array<QString, 3>{"r.tif", "g.tif", ""}));
             // Naming channel files is not a choice within a multi-channel file, which --channels,
             // --slice and --frame make.
             EXPECT_FALSE(i.channels.hasChoice());
         }},
        {"info --blue b.tif --green g.tif",
         [](const Invocation& i) {
             // Blue is given first but still lands in the last slot: the option decides the place,
             // not the order on the line.
             EXPECT_EQ(i.channels.files, (std::array<QString, 3>{"", "g.tif", "b.tif"}));
         }},
        {"stats --red r.tif --green g.tif --blue b.tif",
         [](const Invocation& i) {
             EXPECT_EQ(i.channels.files, (std::array<QString, 3>{"r.tif", "g.tif", "b.tif"}));
         }},
        {"analyse h.tif --channels 2,1 --slice max --frame 3",
         [](const Invocation& i) {
             // Users count channels from 1 and the code from 0, so "2,1" becomes 1 and 0. The
             // third number was left out, which gives none.
             EXPECT_EQ(i.channels.channels, (std::array<int, 3>{1, 0, ChannelChoice::none}));
             ASSERT_TRUE(i.channels.slice);
             EXPECT_TRUE(i.channels.slice->maximumProjection);
             // Frames are shifted in the same way: 3 becomes 2.
             EXPECT_EQ(i.channels.frame, 2);
         }},
        {"info h.tif --channels 0,4,1 --slice 2",
         [](const Invocation& i) {
             // A 0 on the command line leaves that colour without a channel, so "0,4,1" becomes
             // none, 3, 0. Subtracting 1 from it blindly would be right only if none happened to
             // be -1.
             EXPECT_EQ(i.channels.channels, (std::array<int, 3>{ChannelChoice::none, 3, 0}));
             ASSERT_TRUE(i.channels.slice);
             EXPECT_FALSE(i.channels.slice->maximumProjection);
             EXPECT_EQ(i.channels.slice->slice, 1);
             // A frame that was not named stays absent and is not set to the first one.
             EXPECT_FALSE(i.channels.frame);
         }},
        {"batch in --output-dir out --red *_c1.tif --green *_c2.tif --stats --randomisations 10 "
         "--search bisection",
         [](const Invocation& i) {
             // In a batch the channel options go together with inputs, which analyse and stats
             // refuse as "not both": here they are patterns to pick files from the inputs.
             EXPECT_EQ(i.inputs, QStringList{"in"});
             // The patterns are passed on as typed; parsing does not look for matching files.
             EXPECT_EQ(i.channels.files, (std::array<QString, 3>{"*_c1.tif", "*_c2.tif", ""}));
             EXPECT_TRUE(i.withStatistics);
             EXPECT_EQ(i.statistics.randomisations, 10);
             EXPECT_EQ(i.statistics.search, ThresholdSearch::bisection);
         }},
        {"batch a.tif --output-dir out --channels 3,2,1 --frame 2",
         [](const Invocation& i) {
             // Statistics in a batch have to be asked for with --stats.
             EXPECT_FALSE(i.withStatistics);
             EXPECT_EQ(i.channels.channels, (std::array<int, 3>{2, 1, 0}));
             EXPECT_EQ(i.channels.frame, 1);
         }},
        {"--help",
         [](const Invocation& i) {
             EXPECT_EQ(i.action, Invocation::Action::help);
             // Help without a command is not an error, although an empty command line is.
             EXPECT_EQ(i.subcommand, Subcommand::none);
         }},
        {"stats --help",
         [](const Invocation& i) {
             EXPECT_EQ(i.action, Invocation::Action::help);
             // The command stays known when help is asked for, so that its own usage can be
             // chosen.
             EXPECT_EQ(i.subcommand, Subcommand::stats);
         }},
        {"batch --help",
         [](const Invocation& i) {
             EXPECT_EQ(i.action, Invocation::Action::help);
             EXPECT_EQ(i.subcommand, Subcommand::batch);
         }},
        {"analyse --pair 9 -h", // help is answered before the rest is judged
         [](const Invocation& i) { EXPECT_EQ(i.action, Invocation::Action::help); }},
        {"--version",
         [](const Invocation& i) { EXPECT_EQ(i.action, Invocation::Action::version); }},
    };
    for (const ValidCase& c : cases) {
        // Adds the command line to each failure message, including those raised inside the lambda.
        SCOPED_TRACE(c.arguments);
        const ParseResult parsed = parseArguments(split(c.arguments));
        // An ASSERT because the next line dereferences the invocation. A line that is wrongly
        // refused therefore ends the test, and the cases after it do not run.
        ASSERT_TRUE(parsed.invocation) << parsed.error.toStdString();
        c.check(*parsed.invocation);
    }
}

// One rejected line, a part of the message it must give, and the subcommand whose usage goes with
// it.
struct ErrorCase
{
    const char* arguments;
    // Only a fragment, so the rest of a message can be reworded without touching the table.
    const char* errorContains;
    // Stays none until a known command has been read: "analyze2" gives none, while an unknown
    // option after "analyse" gives analyse.
    Subcommand usage;
};

TEST(ParseArguments, UsageErrorsNameTheProblem)
{
    // Limits are tried one step outside on both sides, such as --pair with -1 and 6. A word that
    // starts with two dashes is not taken as a value, so "--pair --images" lacks one, but "-1" is
    // taken and then fails the range. Options that depend on another one are refused alone, and
    // each subcommand refuses options that are not its own.
    const ErrorCase cases[] = {
        {"", "No command", Subcommand::none},
        {"analyze2 a.tif", "Unknown command: analyze2", Subcommand::none},
        {"--frobnicate", "Unknown option: --frobnicate", Subcommand::none},
        {"analyse a.tif --frobnicate", "Unknown option: --frobnicate", Subcommand::analyse},
        {"analyse a.tif -x", "Unknown option: -x", Subcommand::analyse},
        {"analyse a.tif --pair", "--pair needs a value", Subcommand::analyse},
        {"analyse a.tif --pair --images", "--pair needs a value", Subcommand::analyse},
        {"analyse a.tif --images=yes", "--images takes no value", Subcommand::analyse},
        {"analyse a.tif --pair 6", "from 0 to 5", Subcommand::analyse},
        {"analyse a.tif --pair -1", "from 0 to 5", Subcommand::analyse},
        {"analyse a.tif --pair 1.5", "from 0 to 5", Subcommand::analyse},
        {"analyse a.tif --background dim", "whole number", Subcommand::analyse},
        {"analyse a.tif --background 9 --background-channel alpha", "red, green, blue or all",
         Subcommand::analyse},
        {"analyse a.tif --background-channel red", "needs --background", Subcommand::analyse},
        {"analyse a.tif --region square:1,2,3,4", "unknown shape", Subcommand::analyse},
        {"analyse a.tif --region rect1,2,3,4", "rect:X,Y,W,H", Subcommand::analyse},
        {"analyse a.tif --region rect:1,2,3", "four numbers", Subcommand::analyse},
        {"analyse a.tif --region oval:1,2,3,4,5", "four numbers", Subcommand::analyse},
        {"analyse a.tif --region rect:1,2,x,4", "\u201cx\u201d is not a number",
         Subcommand::analyse},
        {"analyse a.tif --region rect:1,2,,4", "is not a number", Subcommand::analyse},
        {"analyse a.tif --region rect:1,2,nan,4", "is not a number", Subcommand::analyse},
        {"analyse a.tif --region rect:1,2,-3,4", "must not be negative", Subcommand::analyse},
        {"analyse a.tif --region polygon:1,2,3,4", "at least three vertices", Subcommand::analyse},
        {"analyse a.tif --region polygon:1,2,3,4,5,6,7", "at least three vertices",
         Subcommand::analyse},
        {"analyse a.tif --show Rr,k1", "Unknown coefficient \u201ck1\u201d", Subcommand::analyse},
        {"analyse a.tif --format csv", "xls or txt", Subcommand::analyse},
        {"analyse a.tif --reflect", "--reflect needs --region", Subcommand::analyse},
        {"analyse a.tif --region rect:300,300,5,5 --reflect", "not empty", Subcommand::analyse},
        {"analyse a.tif --region rect:1,1,0,5 --reflect", "not empty", Subcommand::analyse},
        {"analyse a.tif --images", "--images needs --output", Subcommand::analyse},
        {"analyse a.tif --format txt", "--format needs --output", Subcommand::analyse},
        {"analyse a.tif --output=", "--output needs a value", Subcommand::analyse},
        {"analyse", "No image", Subcommand::analyse},
        {"analyse a.tif b.tif", "one image", Subcommand::analyse},
        {"analyse a.tif --output-dir out", "does not apply to nimbra analyse", Subcommand::analyse},
        {"info", "No image", Subcommand::info},
        {"info a.tif --pair 1", "does not apply to nimbra info", Subcommand::info},
        {"batch --output-dir out", "No images or folders", Subcommand::batch},
        {"batch a.tif", "--output-dir is required", Subcommand::batch},
        {"batch a.tif --output-dir out --output p", "does not apply to nimbra batch",
         Subcommand::batch},
        {"batch a.tif --output-dir out --jobs 0", "at least 1", Subcommand::batch},
        {"batch a.tif --output-dir out --memory lots", "MiB", Subcommand::batch},
        // The image from channel files.
        {"analyse --red r.tif", "at least two of --red, --green and --blue", Subcommand::analyse},
        {"info --blue b.tif", "at least two", Subcommand::info},
        {"analyse a.tif --red r.tif --green g.tif", "not both", Subcommand::analyse},
        {"stats a.tif --green g.tif --blue b.tif", "not both", Subcommand::stats},
        {"analyse --red r.tif --green g.tif --channels 1,2", "not among channel files",
         Subcommand::analyse},
        {"info --red r.tif --green g.tif --slice max", "not among channel files", Subcommand::info},
        {"analyse --red= --green g.tif", "--red needs a value", Subcommand::analyse},
        {"analyse --red r.tif --green", "--green needs a value", Subcommand::analyse},
        // The choice within a multi-channel file.
        {"analyse h.tif --channels 2", "two or three channel numbers", Subcommand::analyse},
        {"analyse h.tif --channels 1,2,3,4", "two or three channel numbers", Subcommand::analyse},
        {"info h.tif --channels 1,x", "two or three channel numbers", Subcommand::info},
        {"analyse h.tif --channels -1,2", "two or three channel numbers", Subcommand::analyse},
        {"analyse h.tif --slice 0", "slice number from 1", Subcommand::analyse},
        {"analyse h.tif --slice maximum", "slice number from 1", Subcommand::analyse},
        {"info h.tif --frame max", "frame number from 1", Subcommand::info},
        // The statistics.
        {"analyse a.tif --stats", "--stats does not apply to nimbra analyse", Subcommand::analyse},
        {"stats a.tif --stats", "--stats does not apply to nimbra stats", Subcommand::stats},
        {"info a.tif --randomisations 3", "does not apply to nimbra info", Subcommand::info},
        {"analyse a.tif --seed 3", "does not apply to nimbra analyse", Subcommand::analyse},
        {"stats a.tif --region rect:1,2,3,4", "does not apply to nimbra stats", Subcommand::stats},
        {"stats a.tif --images", "does not apply to nimbra stats", Subcommand::stats},
        {"stats", "No image", Subcommand::stats},
        {"stats a.tif b.tif", "batch --stats", Subcommand::stats},
        {"stats a.tif --randomisations -1", "from 0 to 100000", Subcommand::stats},
        {"stats a.tif --randomisations 100001", "from 0 to 100000", Subcommand::stats},
        {"stats a.tif --randomisations many", "from 0 to 100000", Subcommand::stats},
        {"stats a.tif --randomisations 5 --block-size 0", "from 1 to 256", Subcommand::stats},
        {"stats a.tif --randomisations 5 --block-size 257", "from 1 to 256", Subcommand::stats},
        {"stats a.tif --randomisations 5 --seed -1", "seed must be a whole number",
         Subcommand::stats},
        {"stats a.tif --randomisations 5 --seed 18446744073709551616",
         "seed must be a whole number", Subcommand::stats},
        {"stats a.tif --search fastest", "stepwise or bisection", Subcommand::stats},
        {"stats a.tif --seed 3", "--seed needs --randomisations", Subcommand::stats},
        {"stats a.tif --block-size 4", "--block-size needs --randomisations", Subcommand::stats},
        {"batch a.tif --output-dir out --randomisations 5", "--randomisations needs --stats",
         Subcommand::batch},
        {"batch a.tif --output-dir out --search bisection", "--search needs --stats",
         Subcommand::batch},
        // Pairing by name in a batch.
        {"batch in --output-dir out --red *_c1.tif", "at least two", Subcommand::batch},
        {"batch in --output-dir out --red a_c1.tif --green *_c2.tif", "exactly one *",
         Subcommand::batch},
        {"batch in --output-dir out --red *_c*.tif --green *_c2.tif", "exactly one *",
         Subcommand::batch},
        {"batch in --output-dir out --red *_c1.tif --green *_c2.tif --channels 1,2",
         "not among channel files", Subcommand::batch},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ParseResult parsed = parseArguments(split(c.arguments));
        // An EXPECT is enough, as the error and the usage can be read whether or not there is an
        // invocation.
        EXPECT_FALSE(parsed.invocation);
        // Decoded as UTF-8 because some fragments contain curly quotes.
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.errorContains)))
            << parsed.error.toStdString();
        EXPECT_EQ(parsed.usage, c.usage);
    }
}

// The outlines must be the very paths the markers build, so the region's pixels are the same.
TEST(ParseRegion, BuildsTheMarkersOutlines)
{
    // Halves and quarters are exact in binary floating point, so the parsed numbers can be
    // compared for equality without a tolerance.
    const Rect rect = makeRect(10.5f, 20.25f, 100.0f, 0.75f);
    EXPECT_EQ(parseRegion(QStringLiteral("rect:10.5,20.25,100,0.75")).path,
              BezierPath::bezierPathWithRect(rect));
    // Spaces after the colon and the commas are allowed. The four numbers of an oval are its
    // bounding rectangle, in the same order as for rect.
    EXPECT_EQ(parseRegion(QStringLiteral("oval: 10.5, 20.25, 100, 0.75")).path,
              BezierPath::bezierPathWithOvalInRect(rect));

    const std::optional<BezierPath> polygon =
        parseRegion(QStringLiteral("polygon:0,0,200,10,50,120.5")).path;
    // The path is optional and is dereferenced below.
    ASSERT_TRUE(polygon);
    BezierPath expected;
    expected.moveToPoint({0.0f, 0.0f});
    expected.lineToPoint({200.0f, 10.0f});
    expected.lineToPoint({50.0f, 120.5f});
    // The outline returns to its first vertex with a line of its own before it is closed. Three
    // vertices thus give one move, three lines and a close; leaving this line out would make a
    // different path.
    expected.lineToPoint({0.0f, 0.0f});
    expected.closePath();
    EXPECT_EQ(*polygon, expected);
}

} // namespace
} // namespace nimbra::cli
