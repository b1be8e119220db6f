#include "cli/arguments.h"

#include <functional>
#include <gtest/gtest.h>

namespace nimbra::cli {
namespace {

QStringList split(const char* line)
{
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

struct ValidCase
{
    const char* arguments;
    std::function<void(const Invocation&)> check;
};

TEST(ParseArguments, ReadsEveryOption)
{
    const ValidCase cases[] = {
        {"analyse a.tif",
         [](const Invocation& i) {
             EXPECT_EQ(i.subcommand, Subcommand::analyse);
             EXPECT_EQ(i.inputs, QStringList{"a.tif"});
             EXPECT_EQ(i.analysis.rgbCombo, 0);
             EXPECT_FALSE(i.analysis.background);
             EXPECT_FALSE(i.analysis.region);
             EXPECT_TRUE(i.analysis.show.Rr && i.analysis.show.R && i.analysis.show.k1 &&
                         i.analysis.show.m1);
             EXPECT_EQ(i.analysis.formatIndex, 0);
             EXPECT_TRUE(i.output.isEmpty());
         }},
        {"analyse a.tif --pair 5", [](const Invocation& i) { EXPECT_EQ(i.analysis.rgbCombo, 5); }},
        {"analyse --pair=3 a.tif", [](const Invocation& i) { EXPECT_EQ(i.analysis.rgbCombo, 3); }},
        {"analyse a.tif --background 30",
         [](const Invocation& i) {
             EXPECT_EQ(i.analysis.background, (BackgroundLevels{30, 30, 30, 3}));
         }},
        {"analyse a.tif --background -4 --background-channel green",
         [](const Invocation& i) {
             EXPECT_EQ(i.analysis.background, (BackgroundLevels{-4, -4, -4, 1}));
         }},
        {"analyse a.tif --background-channel blue --background 300",
         [](const Invocation& i) {
             EXPECT_EQ(i.analysis.background, (BackgroundLevels{300, 300, 300, 2}));
         }},
        {"analyse a.tif --show Rr,m",
         [](const Invocation& i) {
             const CoefficientSwitches& s = i.analysis.show;
             EXPECT_TRUE(s.Rr && !s.R && !s.k1 && s.m1);
         }},
        {"analyse a.tif --show=",
         [](const Invocation& i) {
             const CoefficientSwitches& s = i.analysis.show;
             EXPECT_FALSE(s.Rr || s.R || s.k1 || s.m1);
         }},
        {"analyse a.tif --show R,k",
         [](const Invocation& i) {
             const CoefficientSwitches& s = i.analysis.show;
             EXPECT_TRUE(!s.Rr && s.R && s.k1 && !s.m1);
         }},
        {"analyse a.tif --region rect:1,2,3,4 --reflect --output out/p --format txt --images",
         [](const Invocation& i) {
             ASSERT_TRUE(i.analysis.region);
             EXPECT_EQ(i.analysis.region->text, QStringLiteral("rect:1,2,3,4"));
             EXPECT_TRUE(i.analysis.reflect);
             EXPECT_TRUE(i.analysis.images);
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
             EXPECT_EQ(i.inputs, (QStringList{"a.tif", "dir"}));
             EXPECT_EQ(i.outputDir, QStringLiteral("out"));
             EXPECT_TRUE(i.recursive && i.quiet && i.analysis.images);
             EXPECT_EQ(i.jobs, 3);
             EXPECT_EQ(i.memoryLimitBytes, 512 * 1024 * 1024);
             EXPECT_EQ(i.analysis.formatIndex, 1);
         }},
        {"--help",
         [](const Invocation& i) {
             EXPECT_EQ(i.action, Invocation::Action::help);
             EXPECT_EQ(i.subcommand, Subcommand::none);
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
        SCOPED_TRACE(c.arguments);
        const ParseResult parsed = parseArguments(split(c.arguments));
        ASSERT_TRUE(parsed.invocation) << parsed.error.toStdString();
        c.check(*parsed.invocation);
    }
}

struct ErrorCase
{
    const char* arguments;
    const char* errorContains;
    Subcommand usage;
};

TEST(ParseArguments, UsageErrorsNameTheProblem)
{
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
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ParseResult parsed = parseArguments(split(c.arguments));
        EXPECT_FALSE(parsed.invocation);
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.errorContains)))
            << parsed.error.toStdString();
        EXPECT_EQ(parsed.usage, c.usage);
    }
}

// The outlines must be the very paths the markers build, so the region's pixels are the same.
TEST(ParseRegion, BuildsTheMarkersOutlines)
{
    const Rect rect = makeRect(10.5f, 20.25f, 100.0f, 0.75f);
    EXPECT_EQ(parseRegion(QStringLiteral("rect:10.5,20.25,100,0.75")).path,
              BezierPath::bezierPathWithRect(rect));
    EXPECT_EQ(parseRegion(QStringLiteral("oval: 10.5, 20.25, 100, 0.75")).path,
              BezierPath::bezierPathWithOvalInRect(rect));

    const std::optional<BezierPath> polygon =
        parseRegion(QStringLiteral("polygon:0,0,200,10,50,120.5")).path;
    ASSERT_TRUE(polygon);
    BezierPath expected;
    expected.moveToPoint({0.0f, 0.0f});
    expected.lineToPoint({200.0f, 10.0f});
    expected.lineToPoint({50.0f, 120.5f});
    expected.lineToPoint({0.0f, 0.0f});
    expected.closePath();
    EXPECT_EQ(*polygon, expected);
}

} // namespace
} // namespace nimbra::cli
