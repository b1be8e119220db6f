/*
 * Builds the help, hint and version texts of the command line. usageText puts a command's help
 * together from a part of its own and shared blocks of options, and usageHint cuts the first line
 * out of that help to show it with a pointer to the full text. Each piece is passed through
 * localized separately and then joined, so every piece, translated or not, has to end with a line
 * break. The defaults and limits named here are plain text and must be kept in step with the code
 * that parses the options.
 */
#include "cli/usage.h"

#include "app/localization.h"

namespace nimbra::cli {

namespace {

// The options that analyse and batch have in common. The stats help does not use this block,
// because it offers only the pair and the background options; it words those itself, so a change
// to either has to be made in both places.
QString analysisOptionsText()
{
    // Descriptions start after 27 characters, in this block and in the other option lists. "
    // --background-channel C" takes 24 and leaves three spaces; a name that would run past the
    // column has its description start on the next line.
    return localized(
        "  --pair N                 channel pair, X/Y: 0 green/red (default), 1 blue/red,\n"
        "                           2 red/green, 3 blue/green, 4 red/blue, 5 green/blue\n"
        "  --background LEVEL       set every sample at or below LEVEL to 0 first; the image\n"
        "                           then counts as background-corrected\n"
        "  --background-channel C   red, green, blue or all (default) for --background\n"
        "  --region SHAPE           a scatter-gram region in bin coordinates (x the X value,\n"
        "                           y the Y value): rect:X,Y,W,H, oval:X,Y,W,H (the oval in\n"
        "                           that rectangle) or polygon:X1,Y1,X2,Y2,X3,Y3[,...]\n"
        "  --show LIST              coefficients shown as numbers, a comma list of Rr, R, k, m\n"
        "                           (default all); the others are written as ND\n"
        "  --format xls|txt         the results file's extension (default xls)\n"
        "  --images                 also write NAME_Image.tif and NAME_SGram.tif, and with\n"
        "                           --reflect NAME_ImgReflect.tif\n"
        "  --reflect                paint the region's pixels white on a copy of the image\n");
}

// Where the image comes from: analyse, info and stats.
QString imageSourceText()
{
    // The batch help leaves this block out, since there --red, --green and --blue take name
    // patterns instead of files. It has its own shorter lines for the channels, slice and frame,
    // which need the same change when these options change.
    return localized(
        "  --red FILE, --green FILE, --blue FILE\n"
        "                           in place of IMAGE, two or three channel files merged into\n"
        "                           one image as File > Open Channels merges them (an RGB file\n"
        "                           gives the channel of its colour)\n"
        "  --channels R,G[,B]       for a multi-channel TIFF file: its channels (from 1) for\n"
        "                           red, green and blue, 0 for none (default 1,2,3)\n"
        "  --slice N|max            its slice, from 1, or the maximum of all (default 1)\n"
        "  --frame N                its frame, from 1 (default 1)\n");
}

// Shared by stats and batch. In batch these lines follow --stats, the option that asks for the
// statistics at all; stats needs no such switch.
QString statisticsOptionsText()
{
    // "  --search stepwise|bisection" is 29 characters long, past the column at 27, so its
    // description begins on a line of its own.
    return localized(
        "  --search stepwise|bisection\n"
        "                           how the automatic thresholds are searched (default\n"
        "                           stepwise: down from the brightest value)\n"
        "  --randomisations N       rounds of the significance test, 0 to 100000 (default 0:\n"
        "                           no test and no P, as before Test Significance; the\n"
        "                           window offers 100)\n"
        "  --block-size N           block side of the test in pixels, 1 to 256 (default 3)\n"
        "  --seed N                 the test's seed (default 1, as the window's); the same\n"
        "                           seed gives the same P on any machine\n");
}

} // namespace

// Returns the complete help of one command, or the list of commands for Subcommand::none. The text
// is put together anew on each call, and nothing is printed here. The first line has to remain a
// usage line that makes sense alone, because usageHint shows it without the rest.
QString usageText(Subcommand subcommand)
{
    // There is no default label, so a compiler that checks switches over enumerations can point
    // out a command added without a help text. Such a command would get the general text after the
    // switch.
    switch (subcommand) {
    case Subcommand::analyse:
        // The neighbouring string literals are joined by the compiler into a single argument, even
        // where one line of help is split over two of them. The shared blocks must come directly
        // after "Options:", and --help closes the list.
        return localized("Usage: nimbra analyse IMAGE [options]\n"
                         "       nimbra analyse --red FILE --green FILE [--blue FILE] [options]\n"
                         "\n"
                         "Analyses one image and prints the results text, or writes it with\n"
                         "--output, byte for byte as the application saves it.\n"
                         "\n"
                         "Options:\n") +
               imageSourceText() + analysisOptionsText() +
               localized("  --output P               write P.xls (or P.txt) instead of printing\n"
                         "  --timings                report the time of each step on standard "
                         "error\n"
                         "  -h, --help               show this help\n");
    // info runs no analysis that could be adjusted, so the choice of the image source is all it
    // shares with the other commands.
    case Subcommand::info:
        return localized("Usage: nimbra info IMAGE [options]\n"
                         "       nimbra info --red FILE --green FILE [--blue FILE]\n"
                         "\n"
                         "Prints the image information: file name, folder, type, file size,\n"
                         "size, bit depth, resolution and whether it is background-corrected.\n"
                         "\n"
                         "Options:\n") +
               imageSourceText() + localized("  -h, --help               show this help\n");
    // The pair and background lines stand between the two shared blocks as a separate piece. They
    // leave out the region, the coefficients, the format and the images, which belong to the
    // results text and not to the statistics.
    case Subcommand::stats:
        return localized("Usage: nimbra stats IMAGE [options]\n"
                         "       nimbra stats --red FILE --green FILE [--blue FILE] [options]\n"
                         "\n"
                         "Calculates the statistics of one image over all its pixels: the\n"
                         "automatic (Costes) thresholds with the regression and tM1, tM2,\n"
                         "Spearman's rho, the ICQ and, with --randomisations, Costes' P. Prints\n"
                         "them, or writes P_Statistics.txt with --output, byte for byte as the\n"
                         "statistics window saves them. The test's progress goes to standard\n"
                         "error; a test that cannot be made (too few blocks, a channel without\n"
                         "spread) gives exit status 1 and the other statistics all the same.\n"
                         "\n"
                         "Options:\n") +
               imageSourceText() +
               localized("  --pair N                 channel pair, X/Y: 0 green/red (default), 1 "
                         "blue/red,\n"
                         "                           2 red/green, 3 blue/green, 4 red/blue, 5 "
                         "green/blue\n"
                         "  --background LEVEL       set every sample at or below LEVEL to 0 "
                         "first\n"
                         "  --background-channel C   red, green, blue or all (default) for "
                         "--background\n") +
               statisticsOptionsText() +
               localized("  --output P               write P_Statistics.txt instead of printing\n"
                         "  --quiet                  no progress on standard error\n"
                         "  -h, --help               show this help\n");
    // The longest help, in layers: what batch does with its inputs, how files are paired by
    // pattern, then the options. Its own lines for colours and channels replace imageSourceText,
    // while the analysis and statistics blocks are the same ones that analyse and stats show.
    case Subcommand::batch:
        return localized(
                   "Usage: nimbra batch INPUT... --output-dir DIR [options]\n"
                   "\n"
                   "Analyses every image named, and every image in the folders named, with the\n"
                   "same options, in parallel. Writes DIR/NAME.xls (or .txt) for each, NAME the\n"
                   "file's name without its extension, and DIR/summary.csv with one row per\n"
                   "image. When several inputs have the same NAME, the first keeps it and the\n"
                   "others get NAME_2, NAME_3, ... (the summary lists which file got which).\n"
                   "Files in folders whose content is not an image are skipped; a file named\n"
                   "that cannot be read is reported and listed in the summary. The exit status\n"
                   "is 1 when any image failed.\n"
                   "\n"
                   "With --red, --green and --blue as name patterns holding one *, such as\n"
                   "--red '*_c1.tif' --green '*_c2.tif', the files are paired by what the *\n"
                   "stands for, within one folder, and each set is merged into one image named\n"
                   "by that part. A file of no complete set is listed as an error.\n"
                   "\n"
                   "Options:\n"
                   "  --output-dir DIR         where the results go (required)\n") +
               localized("  --red PATTERN, --green PATTERN, --blue PATTERN\n"
                         "                           pair channel files by name (at least two)\n"
                         "  --channels R,G[,B], --slice N|max, --frame N\n"
                         "                           the choice in multi-channel TIFF files, as "
                         "for\n"
                         "                           nimbra analyse\n") +
               analysisOptionsText() +
               localized("  --stats                  also calculate the statistics: their "
                         "columns in\n"
                         "                           the summary and DIR/NAME_Statistics.txt\n") +
               statisticsOptionsText() +
               localized("  --recursive              also look in the folders' subfolders\n"
                         "  --jobs N                 images analysed at once (default and at "
                         "most:\n"
                         "                           one per core)\n"
                         "  --memory MIB             memory the images in flight may use "
                         "(default:\n"
                         "                           three quarters of what is available)\n"
                         "  --quiet                  no progress on standard error\n"
                         "  -h, --help               show this help\n");
    // Leaves the switch for the general text below, which is also what is returned for a value
    // outside the enumeration.
    case Subcommand::none:
        break;
    }
    // The list of commands has wider names than the option lists, so its descriptions start after
    // 38 characters: "  batch INPUT... --output-dir DIR" takes 33 of them. A new command needs a
    // line here as well as a case above.
    return localized("Usage: nimbra COMMAND [options]\n"
                     "\n"
                     "Colocalization analysis of fluorescence images without a window.\n"
                     "\n"
                     "Commands:\n"
                     "  analyse IMAGE [options]             print or write the results of one "
                     "image\n"
                     "  info IMAGE                          print the image information\n"
                     "  stats IMAGE [options]               print or write the statistics of "
                     "one image\n"
                     "  batch INPUT... --output-dir DIR     analyse many images\n"
                     "\n"
                     "  -h, --help                          show this help\n"
                     "  --version                           show the version\n"
                     "\n"
                     "nimbra COMMAND --help shows the options of a command.\n"
                     "Exit status: 0 done, 1 an image could not be read or a file not written,\n"
                     "2 a usage error.\n");
}

// A short text in place of the whole help: the command's usage line, then where to find the
// options. For info it gives "Usage: nimbra info IMAGE [options]" and the line about nimbra info
// --help.
QString usageHint(Subcommand subcommand)
{
    // Taking the line from the full help keeps the two from drifting apart, and brings its
    // translation along.
    const QString help = usageText(subcommand);
    // The + 1 keeps the line break, so that the hint starts on a new line. Of a help with two
    // usage forms only the first is kept, the one with IMAGE. If there were no line break, indexOf
    // would give -1, left(0) an empty string, and the hint would stand alone.
    const QString usage = help.left(help.indexOf(u'\n') + 1);
    switch (subcommand) {
    case Subcommand::analyse:
        // Each command has a complete sentence of its own instead of a name put into a common one,
        // so a translation can order the words freely.
        return usage + localized("Run \u201cnimbra analyse --help\u201d for the options.\n");
    case Subcommand::info:
        return usage + localized("Run \u201cnimbra info --help\u201d for the options.\n");
    case Subcommand::stats:
        return usage + localized("Run \u201cnimbra stats --help\u201d for the options.\n");
    case Subcommand::batch:
        return usage + localized("Run \u201cnimbra batch --help\u201d for the options.\n");
    // No command was recognised, so the hint points to the list of commands rather than to
    // options.
    case Subcommand::none:
        break;
    }
    return usage + localized("Run \u201cnimbra --help\u201d for the commands.\n");
}

// The number comes from the application object, so main has to set the application version before
// this is called. The text does not pass through localized and reads the same in every language.
QString versionText()
{
    return QStringLiteral("nimbra %1\n").arg(QCoreApplication::applicationVersion());
}

} // namespace nimbra::cli
