#pragma once

#include "analysis/analysis_session.h"
#include "analysis/statistics/costes.h"
#include "analysis/statistics/significance.h"
#include "background/background_correction.h"
#include "image/multichannel_tiff.h"
#include "roi/bezier_path.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace nimbra::cli {

enum class Subcommand { none, analyse, info, stats, batch };

// A scatter-gram region in bin coordinates, as the view would hold it after the same outline had
// been drawn with its marker.
struct RegionOption
{
    QString text; // as given: "rect:10,10,50,50"
    BezierPath path;
};

// The choices the analysis window offers, as options.
struct AnalysisOptions
{
    int rgbCombo = 0;
    std::optional<BackgroundLevels> background;
    std::optional<RegionOption> region;
    CoefficientSwitches show;
    int formatIndex = 0; // 0 writes ".xls", 1 ".txt", as the save sheet's popup
    bool images = false;
    bool reflect = false;
};

// Where the image comes from besides a plain file.
struct ChannelOptions
{
    // --red, --green, --blue: the channel files merged in place of IMAGE, or in a batch the name
    // patterns that pair the inputs; empty for a colour not given.
    std::array<QString, 3> files;
    // --channels, --slice, --frame for a multi-channel TIFF file: 0-based (ChannelChoice::none
    // for a black colour); what is not given keeps the choice the application makes unasked.
    std::optional<std::array<int, 3>> channels;
    std::optional<SliceOption> slice;
    std::optional<int> frame;

    bool hasFiles() const
    {
        return !files[0].isEmpty() || !files[1].isEmpty() || !files[2].isEmpty();
    }
    bool hasChoice() const { return channels || slice || frame; }
};

// The choices the statistics window offers, as options.
struct StatisticsOptions
{
    ThresholdSearch search = ThresholdSearch::stepwise;
    // 0: no significance test, as the window before Test Significance.
    int randomisations = 0;
    int blockSize = 3;
    std::uint64_t seed = defaultSignificanceSeed;

    SignificanceSettings significanceSettings() const
    {
        SignificanceSettings settings;
        settings.blockSize = blockSize;
        settings.randomisations = randomisations;
        settings.seed = seed;
        return settings;
    }
};

// The most randomisations asked for at once, as the window's field allows.
inline constexpr int maximumRandomisations = 100000;

// What the command line asks for.
struct Invocation
{
    enum class Action { run, help, version };
    Action action = Action::run;
    // With Action::help, the subcommand whose help is asked for (none: the program's).
    Subcommand subcommand = Subcommand::none;
    QStringList inputs;
    ChannelOptions channels;
    AnalysisOptions analysis;
    StatisticsOptions statistics;
    bool withStatistics = false; // batch --stats
    QString output;              // analyse, stats: the results' name P as the save sheet takes it
    QString outputDir;           // batch
    bool recursive = false;
    bool quiet = false;
    bool timings = false;
    int jobs = 0;                      // 0: one per core
    std::int64_t memoryLimitBytes = 0; // 0: from the memory available
};

// The invocation, or a usage error and the subcommand whose usage goes with it.
struct ParseResult
{
    std::optional<Invocation> invocation;
    QString error;
    Subcommand usage = Subcommand::none;
};

// Parses the arguments after the program's name. Options take their value as the next argument
// or after "=" ("--pair 3", "--pair=3"); "--" ends the options.
ParseResult parseArguments(const QStringList& arguments);

// "rect:X,Y,W,H", "oval:X,Y,W,H" or "polygon:X1,Y1,X2,Y2,X3,Y3[,...]" as the outline the
// rectangle, oval and polygon markers build; an error text when the syntax is wrong.
struct RegionParse
{
    std::optional<BezierPath> path;
    QString error;
};
RegionParse parseRegion(const QString& text);

} // namespace nimbra::cli
