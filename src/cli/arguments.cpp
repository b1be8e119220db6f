/*
 * Turns the command line of the nimbra program into an Invocation, or into an error text with the
 * subcommand whose usage goes with it. parseArguments reads the command, looks each option up in a
 * table that says whether it takes a value and which subcommands accept it, and has applyOption
 * check and store the value. Only after the last argument does checkCombination judge the options
 * together, so their order on the line is free. Helpers report failure through a non-empty string
 * or an empty optional, and the first failure ends the parse. parseRegion builds the outline for
 * the region option and can also be called by itself.
 */
#include "cli/arguments.h"

#include "app/localization.h"
#include "image/channel_pairing.h"
#include "roi/scatter_gram_region.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace nimbra::cli {

namespace {

// One bit per subcommand, so that an option's scope can be a union of them and be tested with a
// single &.
enum Scope : unsigned { inAnalyse = 1u, inInfo = 2u, inStats = 4u, inBatch = 8u };

struct OptionSpec
{
    const char* name;
    bool takesValue;
    unsigned scope;
};

constexpr unsigned everywhere = inAnalyse | inInfo | inStats | inBatch;

// An option has to be listed here before applyOption sees it. A name listed here but given no
// branch there would be accepted and do nothing, because the chain in applyOption ends by
// reporting success. The --help entry matters for "--help=x", which the search for a plain --help
// passes over: it is then refused for carrying a value.
constexpr OptionSpec optionSpecs[] = {
    {"--red", true, everywhere},
    {"--green", true, everywhere},
    {"--blue", true, everywhere},
    {"--channels", true, everywhere},
    {"--slice", true, everywhere},
    {"--frame", true, everywhere},
    {"--pair", true, inAnalyse | inStats | inBatch},
    {"--background", true, inAnalyse | inStats | inBatch},
    {"--background-channel", true, inAnalyse | inStats | inBatch},
    {"--region", true, inAnalyse | inBatch},
    {"--show", true, inAnalyse | inBatch},
    {"--format", true, inAnalyse | inBatch},
    {"--images", false, inAnalyse | inBatch},
    {"--reflect", false, inAnalyse | inBatch},
    {"--stats", false, inBatch},
    {"--search", true, inStats | inBatch},
    {"--randomisations", true, inStats | inBatch},
    {"--block-size", true, inStats | inBatch},
    {"--seed", true, inStats | inBatch},
    {"--output", true, inAnalyse | inStats},
    {"--timings", false, inAnalyse},
    {"--output-dir", true, inBatch},
    {"--recursive", false, inBatch},
    {"--jobs", true, inBatch},
    {"--memory", true, inBatch},
    {"--quiet", false, inStats | inBatch},
    {"--help", false, everywhere},
};

// Names match whole and case-sensitively, dashes included; abbreviations are not recognised.
const OptionSpec* findOption(const QString& name)
{
    for (const OptionSpec& spec : optionSpecs)
        if (name == QLatin1String(spec.name))
            return &spec;
    return nullptr;
}

unsigned scopeOf(Subcommand subcommand)
{
    switch (subcommand) {
    case Subcommand::analyse:
        return inAnalyse;
    case Subcommand::info:
        return inInfo;
    case Subcommand::stats:
        return inStats;
    case Subcommand::batch:
        return inBatch;
    case Subcommand::none:
        break;
    }
    // No bit is set for none, so no option would pass the scope test.
    return 0;
}

// The spelling shown in messages: a user who typed "analyze" reads "analyse" here.
QString commandName(Subcommand subcommand)
{
    switch (subcommand) {
    case Subcommand::analyse:
        return QStringLiteral("analyse");
    case Subcommand::info:
        return QStringLiteral("info");
    case Subcommand::stats:
        return QStringLiteral("stats");
    case Subcommand::batch:
        return QStringLiteral("batch");
    case Subcommand::none:
        break;
    }
    return {};
}

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    // toInt fails on empty text, on trailing characters and on overflow, so "", "3x", "2.5" and
    // "99999999999" all give no value.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A finite number in the C locale's notation, fractions allowed.
std::optional<float> finiteNumber(const QString& text)
{
    // The byte array must stay a named local, because from_chars reads through pointers into it.
    const QByteArray bytes = text.trimmed().toLatin1();
    float value = 0.0f;
    const char* end = bytes.constData() + bytes.size();
    const auto [stop, failure] = std::from_chars(bytes.constData(), end, value);
    // Stopping before the end means trailing text, as in "1.5px". from_chars also reads "inf" and
    // "nan" successfully, hence the separate test for a finite value.
    if (bytes.isEmpty() || failure != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ParseResult usageError(QString error, Subcommand usage)
{
    return ParseResult{std::nullopt, std::move(error), usage};
}

// The value of one option stored into the invocation; an error text when it is not valid.
QString applyOption(const QString& name, const QString& value, Invocation& invocation)
{
    // An empty return value means success. Values are stored as they are read, so when an option
    // is repeated the later one replaces the earlier one.
    AnalysisOptions& analysis = invocation.analysis;
    if (name == u"--pair") {
        const std::optional<int> pair = wholeNumber(value);
        if (!pair || *pair < 0 || *pair > 5)
            return localized(
                       "The channel pair must be a whole number from 0 to 5, not \u201c%1\u201d.")
                .arg(value);
        analysis.rgbCombo = *pair;
    } else if (name == u"--background") {
        const std::optional<int> level = wholeNumber(value);
        if (!level)
            return localized("The background level must be a whole number, not \u201c%1\u201d.")
                .arg(value);
        // Starting from the levels already stored lets --background and --background-channel come
        // in either order. With "--background-channel red --background 40", the first stores
        // channel 0 with zero levels, and the second sets the three levels to 40 and keeps channel
        // 0.
        BackgroundLevels levels = analysis.background.value_or(BackgroundLevels{});
        levels.redBackgroundLevel = levels.greenBackgroundLevel = levels.blueBackgroundLevel =
            *level;
        analysis.background = levels;
    } else if (name == u"--background-channel") {
        // The position in this list is the value stored: red 0, green 1, blue 2, all 3, as
        // BackgroundLevels expects. The order must not change.
        static const char* const channels[] = {"red", "green", "blue", "all"};
        int channel = -1;
        for (int c = 0; c < 4; ++c)
            if (value == QLatin1String(channels[c]))
                channel = c;
        if (channel < 0)
            return localized("The background channel must be red, green, blue or all, not "
                             "\u201c%1\u201d.")
                .arg(value);
        BackgroundLevels levels = analysis.background.value_or(BackgroundLevels{});
        levels.backgroundChannel = channel;
        analysis.background = levels;
    } else if (name == u"--region") {
        RegionParse region = parseRegion(value);
        if (!region.path)
            return localized("Bad region \u201c%1\u201d: %2").arg(value, region.error);
        // The text is kept beside the path because checkCombination quotes it when the region
        // turns out to be empty.
        analysis.region = RegionOption{value, std::move(*region.path)};
    } else if (name == u"--show") {
        // The list replaces the default switches instead of adding to them: "Rr,k" leaves those
        // two on and the others off. Empty items are skipped, so an empty list is valid and turns
        // all four off.
        CoefficientSwitches show{false, false, false, false};
        for (const QString& token : value.split(u',', Qt::SkipEmptyParts)) {
            const QString t = token.trimmed();
            if (t == u"Rr")
                show.Rr = true;
            else if (t == u"R")
                show.R = true;
            else if (t == u"k")
                show.k1 = true;
            else if (t == u"m")
                show.m1 = true;
            else
                return localized("Unknown coefficient \u201c%1\u201d: the list takes Rr, R, k and "
                                 "m.")
                    .arg(t);
        }
        analysis.show = show;
    } else if (name == u"--format") {
        if (value == u"xls")
            analysis.formatIndex = 0;
        else if (value == u"txt")
            analysis.formatIndex = 1;
        else
            return localized("The format must be xls or txt, not \u201c%1\u201d.").arg(value);
    } else if (name == u"--images") {
        analysis.images = true;
    } else if (name == u"--reflect") {
        analysis.reflect = true;
    } else if (name == u"--red" || name == u"--green" || name == u"--blue") {
        // "--red=" arrives here with an empty value. An empty entry in files means that the colour
        // was not given, so storing it would make the option vanish without a word.
        if (value.isEmpty())
            return localized("The option %1 needs a value.").arg(name);
        const std::size_t colour = name == u"--red" ? 0 : name == u"--green" ? 1 : 2;
        invocation.channels.files[colour] = value;
    } else if (name == u"--channels") {
        const ChannelsOption channels = parseChannelsOption(value);
        if (!channels.error.isEmpty())
            return channels.error;
        invocation.channels.channels = channels.channels;
    } else if (name == u"--slice") {
        const SliceOption slice = parseSliceOption(value);
        if (!slice.error.isEmpty())
            return slice.error;
        invocation.channels.slice = slice;
    } else if (name == u"--frame") {
        const FrameOption frame = parseFrameOption(value);
        if (!frame.error.isEmpty())
            return frame.error;
        invocation.channels.frame = frame.frame;
    } else if (name == u"--stats") {
        invocation.withStatistics = true;
    } else if (name == u"--search") {
        if (value == u"stepwise")
            invocation.statistics.search = ThresholdSearch::stepwise;
        else if (value == u"bisection")
            invocation.statistics.search = ThresholdSearch::bisection;
        else
            return localized("The threshold search must be stepwise or bisection, not "
                             "\u201c%1\u201d.")
                .arg(value);
    } else if (name == u"--randomisations") {
        const std::optional<int> rounds = wholeNumber(value);
        // Zero is accepted and leaves the significance test off, the same as the default.
        if (!rounds || *rounds < 0 || *rounds > maximumRandomisations)
            return localized("The number of randomisations must be a whole number from 0 to %1, "
                             "not \u201c%2\u201d.")
                .arg(maximumRandomisations)
                .arg(value);
        invocation.statistics.randomisations = *rounds;
    } else if (name == u"--block-size") {
        const std::optional<int> size = wholeNumber(value);
        if (!size || *size < 1 || *size > maximumSignificanceBlockSize)
            return localized("The block size must be a whole number of pixels from 1 to %1, not "
                             "\u201c%2\u201d.")
                .arg(maximumSignificanceBlockSize)
                .arg(value);
        invocation.statistics.blockSize = *size;
    } else if (name == u"--seed") {
        bool ok = false;
        const QString digits = value.trimmed();
        // A leading minus skips the conversion and leaves ok false, so "-1" is refused without
        // relying on how an unsigned conversion treats the sign. Values above the 64-bit maximum
        // fail inside toULongLong.
        const qulonglong seed = digits.startsWith(u'-') ? 0 : digits.toULongLong(&ok, 10);
        if (!ok)
            return localized("The seed must be a whole number from 0 to 18446744073709551615, "
                             "not \u201c%1\u201d.")
                .arg(value);
        invocation.statistics.seed = seed;
    } else if (name == u"--output" || name == u"--output-dir") {
        // Empty names are refused at once, since checkCombination takes an empty output or
        // outputDir to mean that the option is missing.
        if (value.isEmpty())
            return localized("The option %1 needs a value.").arg(name);
        (name == u"--output" ? invocation.output : invocation.outputDir) = value;
    } else if (name == u"--timings") {
        invocation.timings = true;
    } else if (name == u"--recursive") {
        invocation.recursive = true;
    } else if (name == u"--quiet") {
        invocation.quiet = true;
    } else if (name == u"--jobs") {
        const std::optional<int> jobs = wholeNumber(value);
        // Zero is refused because the field uses it for "not given", which stands for one job per
        // core. The memory limit below keeps its zero in the same way.
        if (!jobs || *jobs < 1)
            return localized("The number of jobs must be a whole number of at least 1, not "
                             "\u201c%1\u201d.")
                .arg(value);
        invocation.jobs = *jobs;
    } else if (name == u"--memory") {
        const std::optional<int> mebibytes = wholeNumber(value);
        if (!mebibytes || *mebibytes < 1)
            return localized("The memory limit must be a whole number of MiB of at least 1, not "
                             "\u201c%1\u201d.")
                .arg(value);
        // Widened before multiplying: 4096 MiB is 4,294,967,296 bytes, more than a 32-bit int
        // holds.
        invocation.memoryLimitBytes = std::int64_t{*mebibytes} * 1024 * 1024;
    }
    return {};
}

int channelFileCount(const ChannelOptions& channels)
{
    int count = 0;
    for (const QString& file : channels.files)
        count += file.isEmpty() ? 0 : 1;
    return count;
}

// The image of analyse, info and stats: one file, or two or three channel files.
QString checkImageSource(const Invocation& invocation)
{
    const ChannelOptions& channels = invocation.channels;
    // Channel files and a plain image exclude each other, so this branch returns before the test
    // for a missing image, which would otherwise refuse every merge. More than one input is left
    // to the caller, whose message depends on the subcommand.
    if (channels.hasFiles()) {
        if (!invocation.inputs.isEmpty())
            return localized("--red, --green and --blue take the place of IMAGE: give an image "
                             "or its channel files, not both.");
        if (channelFileCount(channels) < 2)
            return localized("Give at least two of --red, --green and --blue: the channel files "
                             "are merged into one image.");
        // All three choices are refused together, because with channel files there is no single
        // file whose channels they could pick from.
        if (channels.hasChoice())
            return localized("--channels, --slice and --frame choose among the channels of one "
                             "multi-channel TIFF file, not among channel files.");
        return {};
    }
    if (invocation.inputs.isEmpty())
        return localized("No image was given.");
    return {};
}

// The combinations that make no sense, found once every option is read.
QString checkCombination(const Invocation& invocation, const QStringList& given)
{
    const AnalysisOptions& analysis = invocation.analysis;
    // The stored values cannot tell whether an option was typed: "--format xls" leaves formatIndex
    // at 0, just like the default. The list of given names settles it, and it holds them without
    // any "=value" part.
    const auto has = [&](const char* option) { return given.contains(QLatin1String(option)); };
    switch (invocation.subcommand) {
    case Subcommand::analyse:
        if (const QString error = checkImageSource(invocation); !error.isEmpty())
            return error;
        if (invocation.inputs.size() > 1)
            return localized("Only one image can be analysed at a time; use nimbra batch for "
                             "several.");
        if (analysis.images && invocation.output.isEmpty())
            return localized("--images needs --output: the images are written beside the "
                             "results file.");
        if (has("--format") && invocation.output.isEmpty())
            return localized("--format needs --output: printed results have no format.");
        break;
    case Subcommand::info:
        if (const QString error = checkImageSource(invocation); !error.isEmpty())
            return error;
        if (invocation.inputs.size() > 1)
            return localized("Only one image can be described at a time.");
        break;
    case Subcommand::stats:
        if (const QString error = checkImageSource(invocation); !error.isEmpty())
            return error;
        if (invocation.inputs.size() > 1)
            return localized("Only one image can be analysed at a time; use nimbra batch --stats "
                             "for several.");
        break;
    case Subcommand::batch: {
        if (invocation.inputs.isEmpty())
            return localized("No images or folders were given.");
        if (invocation.outputDir.isEmpty())
            return localized("--output-dir is required: it receives the results of every image.");
        const ChannelOptions& channels = invocation.channels;
        // In a batch the three options are patterns applied to the inputs, so here they go
        // together with inputs; checkImageSource, which forbids that, is not used.
        if (channels.hasFiles()) {
            if (channelFileCount(channels) < 2)
                return localized("Give at least two of --red, --green and --blue: each pattern "
                                 "finds the files of one colour.");
            if (channels.hasChoice())
                return localized("--channels, --slice and --frame choose among the channels of "
                                 "one multi-channel TIFF file, not among channel files.");
            // Pairing an empty list of files puts just the patterns to the test, so a bad one is
            // reported as a usage error before any input is looked at.
            const ChannelPairing patterns =
                pairChannelFiles({}, channels.files[0], channels.files[1], channels.files[2]);
            if (!patterns.error.isEmpty())
                return patterns.error;
        }
        // Needed for batch alone: stats always computes the statistics, and the scope table keeps
        // these options away from analyse and info. The first one found, in the order of this
        // list, is the one reported.
        if (!invocation.withStatistics)
            for (const char* option : {"--search", "--randomisations", "--block-size", "--seed"})
                if (has(option))
                    return localized("%1 needs --stats: it sets up the statistics.")
                        .arg(QLatin1String(option));
        break;
    }
    case Subcommand::none:
        break;
    }
    // Comes after the switch, so a batch without --stats hears about that first. Giving
    // "--randomisations 0" is enough to pass, as only the presence of the option counts.
    for (const char* option : {"--block-size", "--seed"})
        if (has(option) && !has("--randomisations"))
            return localized("%1 needs --randomisations: it sets up the significance test.")
                .arg(QLatin1String(option));
    // --background-channel alone would still fill analysis.background, with all levels at 0, so
    // the name list is consulted and not the optional.
    if (has("--background-channel") && !has("--background"))
        return localized("--background-channel needs --background: there is no level to apply.");
    if (analysis.reflect) {
        // This test must stay ahead of the next one, which dereferences the region.
        if (!analysis.region)
            return localized("--reflect needs --region: the pixels of the region are reflected.");
        if (isEmptyRect(selectedRectSize(analysis.region->path.bounds())))
            return localized("--reflect needs a region that is not empty; \u201c%1\u201d covers no "
                             "part of the scatter gram.")
                .arg(analysis.region->text);
    }
    return {};
}

} // namespace

ParseResult parseArguments(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return usageError(localized("No command was given."), Subcommand::none);
    // The command has to come first: in "nimbra --pair 3 a.tif" the option is reported as unknown,
    // although it is a valid one after a command.
    const QString& first = arguments.front();
    Invocation invocation;
    if (first == u"--help" || first == u"-h") {
        invocation.action = Invocation::Action::help;
        return ParseResult{invocation, {}, Subcommand::none};
    }
    if (first == u"--version") {
        invocation.action = Invocation::Action::version;
        return ParseResult{invocation, {}, Subcommand::none};
    }
    if (first == u"analyse" || first == u"analyze")
        invocation.subcommand = Subcommand::analyse;
    else if (first == u"info")
        invocation.subcommand = Subcommand::info;
    else if (first == u"stats")
        invocation.subcommand = Subcommand::stats;
    else if (first == u"batch")
        invocation.subcommand = Subcommand::batch;
    else if (first.startsWith(u'-'))
        return usageError(localized("Unknown option: %1").arg(first), Subcommand::none);
    else
        return usageError(localized("Unknown command: %1").arg(first), Subcommand::none);

    const Subcommand subcommand = invocation.subcommand;
    // A request for help is answered whatever else the line holds.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != u"--"; ++i) {
        // Runs before any option is checked, so "analyse --bogus --help" shows the help and not an
        // error. The scan stops at "--", after which the same words are file names.
        if (arguments[i] == u"--help" || arguments[i] == u"-h") {
            invocation.action = Invocation::Action::help;
            return ParseResult{invocation, {}, subcommand};
        }
    }
    QStringList given;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" counts as an input. Once "--" has been seen everything does, including a
        // second "--" and names that begin with a dash.
        if (optionsEnded || argument == u"-" || !argument.startsWith(u'-')) {
            invocation.inputs << argument;
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        // Only the first "=" separates, so "--output=a=b" stores "a=b".
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        // Every name in the table has two dashes, so anything with a single dash, such as "-x",
        // goes straight to the error.
        const OptionSpec* spec =
            argument.startsWith(QLatin1String("--")) ? findOption(name) : nullptr;
        if (!spec)
            return usageError(localized("Unknown option: %1").arg(name), subcommand);
        if (!(spec->scope & scopeOf(subcommand)))
            return usageError(localized("The option %1 does not apply to nimbra %2.")
                                  .arg(name, commandName(subcommand)),
                              subcommand);
        QString value;
        if (spec->takesValue) {
            // "--output=" hands on an empty value; whether that is acceptable is for applyOption
            // to decide.
            if (equals >= 0) {
                value = argument.mid(equals + 1);
            } else if (i + 1 < arguments.size() &&
                       !arguments[i + 1].startsWith(QLatin1String("--"))) {
                // Advancing i keeps the value from being read again as an input. The next argument
                // is refused as a value when it starts with two dashes, so "--pair --images"
                // reports a missing value, while "--background -5" works. A value that does begin
                // with two dashes needs the "=" form.
                value = arguments[++i];
            } else {
                return usageError(localized("The option %1 needs a value.").arg(name), subcommand);
            }
        } else if (equals >= 0) {
            return usageError(localized("The option %1 takes no value.").arg(name), subcommand);
        }
        // Applied at once, from left to right, so with several bad values the leftmost is the one
        // reported.
        const QString error = applyOption(name, value, invocation);
        if (!error.isEmpty())
            return usageError(error, subcommand);
        // Recorded only after the value has been accepted, and without its "=value" part, which is
        // the form the lookups in checkCombination need.
        given << name;
    }
    const QString error = checkCombination(invocation, given);
    if (!error.isEmpty())
        return usageError(error, subcommand);
    return ParseResult{invocation, {}, subcommand};
}

RegionParse parseRegion(const QString& text)
{
    const auto failed = [](QString error) { return RegionParse{std::nullopt, std::move(error)}; };
    // The first colon ends the shape's name; any later one lands in a number and fails there.
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return failed(
            localized("write rect:X,Y,W,H, oval:X,Y,W,H or polygon:X1,Y1,X2,Y2,X3,Y3,..."));
    const QString shape = text.left(colon).trimmed();
    std::vector<float> numbers;
    // Empty items are kept on purpose: "1,,2" and a trailing comma yield an empty token, which
    // finiteNumber refuses. The numbers are read before the shape is looked at, so "rect:"
    // complains about a number and not about the count.
    for (const QString& token : text.mid(colon + 1).split(u',')) {
        const std::optional<float> number = finiteNumber(token);
        if (!number)
            return failed(localized("\u201c%1\u201d is not a number.").arg(token.trimmed()));
        numbers.push_back(*number);
    }
    if (shape == u"rect" || shape == u"oval") {
        if (numbers.size() != 4)
            return failed(localized("%1 takes four numbers, X,Y,W,H.").arg(shape));
        // Zero passes here. Whether a region is too empty to use matters only for --reflect, and
        // checkCombination tests that.
        if (numbers[2] < 0.0f || numbers[3] < 0.0f)
            return failed(localized("the width and the height must not be negative."));
        const Rect rect = makeRect(numbers[0], numbers[1], numbers[2], numbers[3]);
        return RegionParse{shape == u"rect" ? BezierPath::bezierPathWithRect(rect)
                                            : BezierPath::bezierPathWithOvalInRect(rect),
                           {}};
    }
    if (shape == u"polygon") {
        // Six numbers make three vertices, and an odd count would leave the last vertex without
        // its Y. The even count is also what keeps the i + 1 below within the vector.
        if (numbers.size() < 6 || numbers.size() % 2 != 0)
            return failed(localized("polygon takes at least three vertices, X1,Y1,X2,Y2,X3,Y3."));
        // As the polygon marker closes an outline: an edge back to the first vertex, then a close.
        BezierPath path;
        const Point first{numbers[0], numbers[1]};
        path.moveToPoint(first);
        // Starts at the second vertex, since the first is the starting point. For 0,0,10,0,0,10
        // the path moves to (0,0), draws lines to (10,0), (0,10) and back to (0,0), and then
        // closes.
        for (std::size_t i = 2; i < numbers.size(); i += 2)
            path.lineToPoint(Point{numbers[i], numbers[i + 1]});
        path.lineToPoint(first);
        path.closePath();
        return RegionParse{std::move(path), {}};
    }
    return failed(localized("unknown shape \u201c%1\u201d; the shapes are rect, oval and polygon.")
                      .arg(shape));
}

} // namespace nimbra::cli
