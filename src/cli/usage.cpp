#include "cli/usage.h"

#include "app/localization.h"

namespace nimbra::cli {

namespace {

QString analysisOptionsText()
{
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

} // namespace

QString usageText(Subcommand subcommand)
{
    switch (subcommand) {
    case Subcommand::analyse:
        return localized("Usage: nimbra analyse IMAGE [options]\n"
                         "\n"
                         "Analyses one image and prints the results text, or writes it with\n"
                         "--output, byte for byte as the application saves it.\n"
                         "\n"
                         "Options:\n") +
               analysisOptionsText() +
               localized("  --output P               write P.xls (or P.txt) instead of printing\n"
                         "  --timings                report the time of each step on standard "
                         "error\n"
                         "  -h, --help               show this help\n");
    case Subcommand::info:
        return localized("Usage: nimbra info IMAGE\n"
                         "\n"
                         "Prints the image information: file name, folder, type, file size,\n"
                         "size, bit depth, resolution and whether it is background-corrected.\n"
                         "\n"
                         "Options:\n"
                         "  -h, --help               show this help\n");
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
                   "Options:\n"
                   "  --output-dir DIR         where the results go (required)\n") +
               analysisOptionsText() +
               localized("  --recursive              also look in the folders' subfolders\n"
                         "  --jobs N                 images analysed at once (default and at "
                         "most:\n"
                         "                           one per core)\n"
                         "  --memory MIB             memory the images in flight may use "
                         "(default:\n"
                         "                           three quarters of what is available)\n"
                         "  --quiet                  no progress on standard error\n"
                         "  -h, --help               show this help\n");
    case Subcommand::none:
        break;
    }
    return localized("Usage: nimbra COMMAND [options]\n"
                     "\n"
                     "Colocalization analysis of fluorescence images without a window.\n"
                     "\n"
                     "Commands:\n"
                     "  analyse IMAGE [options]             print or write the results of one "
                     "image\n"
                     "  info IMAGE                          print the image information\n"
                     "  batch INPUT... --output-dir DIR     analyse many images\n"
                     "\n"
                     "  -h, --help                          show this help\n"
                     "  --version                           show the version\n"
                     "\n"
                     "nimbra COMMAND --help shows the options of a command.\n"
                     "Exit status: 0 done, 1 an image could not be read or a file not written,\n"
                     "2 a usage error.\n");
}

QString usageHint(Subcommand subcommand)
{
    const QString help = usageText(subcommand);
    const QString usage = help.left(help.indexOf(u'\n') + 1);
    switch (subcommand) {
    case Subcommand::analyse:
        return usage + localized("Run \u201cnimbra analyse --help\u201d for the options.\n");
    case Subcommand::info:
        return usage + localized("Run \u201cnimbra info --help\u201d for the options.\n");
    case Subcommand::batch:
        return usage + localized("Run \u201cnimbra batch --help\u201d for the options.\n");
    case Subcommand::none:
        break;
    }
    return usage + localized("Run \u201cnimbra --help\u201d for the commands.\n");
}

QString versionText()
{
    return QStringLiteral("nimbra %1\n").arg(QCoreApplication::applicationVersion());
}

} // namespace nimbra::cli
