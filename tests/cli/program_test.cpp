// Runs the built program as a pipeline would and checks what it prints and writes.
#include "image/image_loader.h"
#include "program_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace nimbra::test {
namespace {

// The numbers expected below belong to this image: 48 x 32 pixels, 1536 in all, of which 405 are
// counted as red. Replacing the file means working them out again.
const QString fixture = QStringLiteral(NIMBRA_TEST_DATA_DIR "/cli/cells.tif");
// Carries a .tif name but cannot be decoded, so it gets past a check of the suffix and fails only
// when it is read.
const QString notAnImage = QStringLiteral(NIMBRA_TEST_DATA_DIR "/image/text.tif");

QString channelFixture(const char* name)
{
    return QStringLiteral(NIMBRA_TEST_DATA_DIR "/channels/") + QLatin1String(name);
}

// A file that cannot be opened reads as empty instead of stopping the test. The comparison with
// the expected bytes then reports the missing file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The results text by its first column: "Red:" gives {"405", "26.37", "--", "--"}, "M1" {"1.0000"}.
std::map<QString, QStringList> resultCells(const QByteArray& text)
{
    // Keyed by the first field, so a later line with the same first field replaces an earlier one.
    // Key order does not matter to the callers, which look rows up by name.
    std::map<QString, QStringList> cells;
    for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
        // Splitting yields at least one field even for an empty line, so taking the first is valid
        // on each line.
        QStringList fields = line.split(u'\t');
        const QString key = fields.takeFirst();
        // Blank lines and lines that begin with a tab, such as the "\tCount\t%" heading, have no
        // key and are dropped. A title without tabs stays, with an empty list.
        if (!key.isEmpty())
            cells[key] = fields;
    }
    return cells;
}

// Takes the options by value because it builds the command line in place. The fixture goes in
// front first and the command in front of that, so {"--pair", "2"} becomes analyse, the fixture,
// --pair, 2.
ProgramRun analyse(QStringList options)
{
    options.prepend(fixture);
    options.prepend(QStringLiteral("analyse"));
    return runNimbra(options);
}

TEST(Analyse, PrintsTheResultsTextOfTheImage)
{
    const ProgramRun run = analyse({});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.split('\n');
    // Splitting at line feeds leaves an empty piece after the last one, hence one more than the
    // number of lines. The size is asserted because the fixed indexes below would be out of range
    // on shorter output.
    ASSERT_EQ(lines.size(), 21); // twenty lines, each ended by a line feed
    EXPECT_EQ(lines[0], "Pixel Information");
    EXPECT_EQ(lines[2], "\tCount\t%\tCount\t%");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "Coefficients Calculations - Current Image ROI");
    // M1 and M2 are the region's coefficients. With no region their rows are still printed, with
    // an empty cell, and a blank line ends the text.
    EXPECT_TRUE(run.out.endsWith("M1\t\nM2\t\n\n"));
    const auto cells = resultCells(run.out);
    // Without a region the region's cells are greyed out.
    for (const char* row : {"Red:", "Green:", "Yellow:", "Total:"}) {
        SCOPED_TRACE(row);
        // The four cells are count and percent for the image, then count and percent for the
        // region, so mid(2) is the region's half. A missing row makes at() throw, which fails the
        // test.
        ASSERT_EQ(cells.at(QString::fromLatin1(row)).size(), 4);
        EXPECT_EQ(cells.at(QString::fromLatin1(row)).mid(2), (QStringList{"--", "--"}));
    }
    // A decimal point tells a computed number from the words that can stand in its place, "ND" for
    // a coefficient switched off and "nan" for one without a value.
    for (const char* coefficient : {"Rr", "R", "k1", "k2", "m1", "m2"})
        EXPECT_TRUE(cells.at(QString::fromLatin1(coefficient)).value(0).contains(u'.'))
            << coefficient;
}

TEST(Analyse, EveryOptionShowsInTheResults)
{
    // The results without options are the baseline. Several checks below capture it by reference,
    // so it has to be declared before the table and outlive the loop.
    const auto plain = resultCells(analyse({}).out);
    const struct
    {
        QStringList options;
        // std::function lets lambdas with and without captures share one table. The checks use
        // EXPECT, so one wrong cell does not hide the others of the same case.
        std::function<void(const std::map<QString, QStringList>&)> check;
    } cases[] = {
        {{"--show", "Rr,m"},
         [](const auto& cells) {
             // The single name m governs both m1 and m2. A coefficient left out of the list keeps
             // its row and shows "ND" there, which is why at() still finds it.
             for (const char* off : {"R", "k1", "k2"})
                 EXPECT_EQ(cells.at(off), QStringList{"ND"}) << off;
             for (const char* on : {"Rr", "m1", "m2"})
                 EXPECT_NE(cells.at(on), QStringList{"ND"}) << on;
         }},
        {{"--show="},
         [](const auto& cells) {
             // An empty list is accepted and switches the six coefficients off; it does not fall
             // back to showing them.
             for (const char* off : {"Rr", "R", "k1", "k2", "m1", "m2"})
                 EXPECT_EQ(cells.at(off), QStringList{"ND"}) << off;
         }},
        // The rows follow the pair: Y channel, X channel, then their mixed colour.
        {{"--pair", "2"},
         [](const auto& cells) {
             // Only the presence of the rows is checked. count() is used since at() would throw on
             // a row that is absent.
             EXPECT_TRUE(cells.count("Green:") && cells.count("Red:") && cells.count("Yellow:"));
         }},
        {{"--pair", "4"},
         [](const auto& cells) {
             EXPECT_TRUE(cells.count("Blue:") && cells.count("Red:") && cells.count("Magenta:"));
         }},
        {{"--pair", "5"},
         [](const auto& cells) {
             EXPECT_TRUE(cells.count("Blue:") && cells.count("Green:") && cells.count("Cyan:"));
         }},
        // A region over the whole scatter gram holds every pixel: its column is the image's,
        // and M1 and M2 are m1 and m2 by other sums.
        {{"--region", "rect:0,0,256,256"},
         [&](const auto& cells) {
             // Cells 2 and 3 are the region's count and percent, cells 0 and 1 the image's. With
             // "Red:" giving 405 and 26.37 for the image, the region must show the same two texts.
             for (const char* row : {"Red:", "Green:", "Yellow:", "Total:"})
                 EXPECT_EQ(cells.at(row).mid(2), plain.at(row).mid(0, 2)) << row;
             EXPECT_EQ(cells.at("M1"), cells.at("m1"));
             EXPECT_EQ(cells.at("M2"), cells.at("m2"));
         }},
        {{"--region", "polygon:0,0,256,0,0,256"},
         [&](const auto& cells) {
             // The triangle covers half of the square, so it must hold fewer pixels than the
             // image's total. Were the polygon taken for its bounding rectangle, the two counts
             // would be equal.
             EXPECT_LT(cells.at("Total:").value(2).toInt(), plain.at("Total:").value(0).toInt());
             EXPECT_TRUE(cells.at("M1").value(0).contains(u'.'));
         }},
        // A region outside the scatter gram is empty: as if none had been drawn.
        {{"--region", "oval:300,300,20,20"}, [&](const auto& cells) { EXPECT_EQ(cells, plain); }},
        {{"--background", "255"},
         [](const auto& cells) {
             // With the background at 255 no pixel is left to count. The percentage is then 0.00
             // and not a division by zero, while Rr has no value and prints as "nan".
             EXPECT_EQ(cells.at("Total:"), (QStringList{"0", "0.00", "--", "--"}));
             EXPECT_EQ(cells.at("Rr"), QStringList{"nan"});
         }},
        {{"--background", "255", "--background-channel", "green"},
         [&](const auto& cells) {
             // Only green is cut away, so no pixel can count as green or as mixed. Red has to rise
             // above the baseline, which separates this case from the previous one, where both
             // channels were cut.
             EXPECT_EQ(cells.at("Green:").value(0), QStringLiteral("0"));
             EXPECT_EQ(cells.at("Yellow:").value(0), QStringLiteral("0"));
             EXPECT_GT(cells.at("Red:").value(0).toInt(), plain.at("Red:").value(0).toInt());
         }},
        {{"--background", "20"},
         [&](const auto& cells) {
             // A moderate background must take away some pixels. The comparison is strict, so an
             // option that was read but not applied would fail here.
             EXPECT_LT(cells.at("Total:").value(0).toInt(), plain.at("Total:").value(0).toInt());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        // A failed run ends the whole test here, because its output could not be parsed into the
        // rows the check looks up. The trace names the options of the case that failed.
        const ProgramRun run = analyse(c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        c.check(resultCells(run.out));
    }
}

// The number of pixels of the image that are pure white.
int whitePixels(const QString& path)
{
    const ReadResult read = readImageFile(path);
    // An unreadable file gives -1, which no real count can equal. A test that expects 0 white
    // pixels therefore cannot pass on a missing file.
    if (!read.image)
        return -1;
    const QImage image = toQImage(read.image->bitmap());
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            white += (image.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
    return white;
}

TEST(Analyse, WritesTheFilesOfASave)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("result"));
    const QStringList region{"--region", "rect:20,30,200,200"};
    // The text printed without --output is the reference for the files written below, so it must
    // come from the same region.
    const ProgramRun printed = analyse(region);

    ProgramRun run = analyse(region + QStringList{"--output", base, "--format", "txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // With --output the results go to the file alone, and standard output stays empty.
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(readAll(base + ".txt"), printed.out);
    // The listing covers the whole folder, so it also proves that no images were written. It has
    // to come before the next runs, which add files to the same folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"result.txt"});

    run = analyse(region + QStringList{"--output", base, "--images"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Without --format the results get the suffix .xls. The content is the same text byte for
    // byte; only the name differs.
    EXPECT_EQ(readAll(base + ".xls"), printed.out);
    const ReadResult image = readImageFile(base + "_Image.tif");
    const ReadResult scatterGram = readImageFile(base + "_SGram.tif");
    // Both images must have been read before their sizes are asked for below, since the pointers
    // are dereferenced there.
    ASSERT_TRUE(image.image && scatterGram.image);
    EXPECT_EQ(image.image->pixelsWide(), 48);
    EXPECT_EQ(image.image->pixelsHigh(), 32);
    EXPECT_EQ(scatterGram.image->pixelsWide(), 256);
    // This must be checked before the next run, which writes that file under the same base name.
    EXPECT_FALSE(QFileInfo::exists(base + "_ImgReflect.tif")); // nothing reflected

    run = analyse(region + QStringList{"--output", base, "--images", "--reflect"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Every pixel of the region, and only those, is painted white: as many as the summary of a
    // batch with the same region counts in it.
    const ProgramRun batch =
        runNimbra(QStringList{"batch", fixture, "--output-dir", dir.path(), "--quiet"} + region);
    ASSERT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    const QList<QByteArray> summary = readAll(dir.filePath("summary.csv")).split('\n');
    // Found by its heading, so other columns may move. A missing heading gives -1, value(-1) an
    // empty text and toInt() 0, and the comparison below fails instead of the program stopping.
    const int column = QString::fromUtf8(summary.value(0)).split(u',').indexOf("roi_pixels");
    const int regionPixels = QString::fromUtf8(summary.value(1)).split(u',').value(column).toInt();
    // The region holds more pixels than its Total row counts. The painted pixels must therefore
    // match roi_pixels and not that smaller number.
    EXPECT_GT(regionPixels, resultCells(printed.out).at("Total:").value(2).toInt());
    EXPECT_EQ(whitePixels(base + "_ImgReflect.tif"), regionPixels);
    // The saved image without painting has no white pixel of its own, so the white found in the
    // reflected one comes from the painting alone.
    EXPECT_EQ(whitePixels(base + "_Image.tif"), 0);
}

TEST(Analyse, TimingsGoToStandardError)
{
    const ProgramRun plain = analyse({});
    const ProgramRun timed = analyse({"--timings"});
    ASSERT_EQ(timed.exitCode, 0);
    // The timings must leave standard output unchanged to the byte, or a pipeline reading the
    // results would break.
    EXPECT_EQ(timed.out, plain.out);
    // Only the labels are compared, because the durations differ from run to run.
    for (const char* step : {"reading and decoding: ", "analysis: ", "output: "})
        EXPECT_TRUE(timed.err.contains(step)) << step;
}

// The value of the statistics line of that name ("Costes T1" gives "249").
QString statisticsValue(const QByteArray& text, const char* name)
{
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith(QByteArray(name) + '\t'))
            return QString::fromUtf8(line.mid(qsizetype(qstrlen(name)) + 1));
    // A label that is not there gives an empty text, which is how the tests tell a missing line.
    return {};
}

TEST(Stats, PrintsOrWritesTheStatistics)
{
    const ProgramRun plain = runNimbra({"stats", fixture});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.err.isEmpty()) << plain.err.toStdString();
    // The image has 48 x 32 = 1536 pixels. The order of the lines is part of the check because the
    // text is compared from its start.
    EXPECT_TRUE(plain.out.startsWith("X channel\tGreen\nY channel\tRed\nPixels\t1536\n"));
    EXPECT_TRUE(plain.out.contains("\nICQ\t"));
    EXPECT_FALSE(plain.out.contains("Costes P")); // no test unless asked for

    QTemporaryDir dir;
    const ProgramRun written = runNimbra({"stats", fixture, "--output", dir.filePath("cells")});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(written.out.isEmpty());
    // The name given is a base: "_Statistics.txt" is appended to it, and nothing else is written.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"cells_Statistics.txt"});
    EXPECT_EQ(readAll(dir.filePath("cells_Statistics.txt")), plain.out);

    // The test adds its lines, the same for the same seed; its progress is on standard error.
    const QStringList test{"stats", fixture, "--randomisations", "20", "--block-size", "2"};
    const ProgramRun tested = runNimbra(test);
    ASSERT_EQ(tested.exitCode, 0) << tested.err.toStdString();
    EXPECT_TRUE(tested.err.contains("Significance test: 20 of 20 randomisations\n"))
        << tested.err.toStdString();
    EXPECT_EQ(statisticsValue(tested.out, "Randomisations"), QStringLiteral("20"));
    EXPECT_EQ(statisticsValue(tested.out, "Block size"), QStringLiteral("2"));
    // No seed was given, so this is the default. It is printed, so that a run can be repeated from
    // its own output.
    EXPECT_EQ(statisticsValue(tested.out, "Seed"), QStringLiteral("1"));
    EXPECT_FALSE(statisticsValue(tested.out, "Costes P").isEmpty());
    // The randomisations add to the statistics and must not disturb those computed without them.
    EXPECT_EQ(statisticsValue(tested.out, "Costes T1"), statisticsValue(plain.out, "Costes T1"));
    const ProgramRun quiet = runNimbra(test + QStringList{"--quiet"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_TRUE(quiet.err.isEmpty()) << quiet.err.toStdString();
    // This is a second process with the same seed, so equal output shows both that the
    // randomisations repeat and that --quiet touches standard error alone.
    EXPECT_EQ(quiet.out, tested.out);
    const ProgramRun seeded = runNimbra(test + QStringList{"--seed", "77", "--quiet"});
    EXPECT_EQ(statisticsValue(seeded.out, "Seed"), QStringLiteral("77"));
}

TEST(Stats, ATestThatCannotBeMadeFailsButKeepsTheOtherStatistics)
{
    const ProgramRun plain = runNimbra({"stats", fixture});
    // 48 x 32 pixels hold no two whole blocks of 40.
    const ProgramRun run =
        runNimbra({"stats", fixture, "--randomisations", "5", "--block-size", "40", "--quiet"});
    // Only one block of 40 fits across 48 pixels and none down 32, so the test is impossible. The
    // status reports that, yet standard output must still hold the plain statistics in full.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, plain.out);
    // The run was given --quiet, so this also shows that --quiet silences progress but not errors.
    EXPECT_TRUE(run.err.contains("fewer than two whole blocks")) << run.err.toStdString();
}

TEST(Channels, MergedFilesAnalyseAsTheImageOfTheirChannels)
{
    const ProgramRun merged = runNimbra({"analyse", "--red", channelFixture("ihc_red.tif"),
                                         "--green", channelFixture("ihc_green.tif")});
    ASSERT_EQ(merged.exitCode, 0) << merged.err.toStdString();
    const ProgramRun rgb = runNimbra({"analyse", channelFixture("ihc_red_green.tif")});
    ASSERT_EQ(rgb.exitCode, 0) << rgb.err.toStdString();
    // The whole text is compared, so no file name or other trace of how the channels were supplied
    // may appear in the results.
    EXPECT_EQ(merged.out, rgb.out);
}

TEST(Info, PrintsTheImageInformation)
{
    // The second case below uses this folder as its working directory, which lets the program open
    // the bare name "cells.tif".
    const QString folder = QFileInfo(fixture).absolutePath();
    const QByteArray expected = "File name: cells.tif\n"
                                "Folder: " +
                                folder.toUtf8() +
                                "\n"
                                "Type: TIFF Image\n"
                                "File size: 4 KB\n"
                                "Size: 48 x 32 pixels\n"
                                "Bit depth: 24\n"
                                "Resolution: 300.0 x 300.0 dpi\n"
                                "Background corrected: No\n";
    for (const auto& [argument, workingDirectory] :
         {std::pair{fixture, QString()}, std::pair{QStringLiteral("cells.tif"), folder}}) {
        SCOPED_TRACE(argument.toStdString());
        const ProgramRun run = runNimbra({"info", argument}, workingDirectory);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, expected); // the folder is absolute either way
    }
}

TEST(Program, FailuresAndUsageGiveTheirStatus)
{
    QTemporaryDir dir;
    // Status 1 goes with a file that cannot be read or written or does not hold what was asked
    // for. Status 2 goes with a command line refused as it stands. A new case needs the status of
    // its kind.
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char* errContains;
        const char* outContains;
    } cases[] = {
        {{"analyse", notAnImage}, 1, "text.tif", ""},
        {{"info", dir.filePath("missing.tif")}, 1, "missing.tif", ""},
        {{"analyse", fixture, "--output", dir.filePath("no/such/folder/p")}, 1, "p.xls", ""},
        {{}, 2, "Usage: nimbra COMMAND", ""},
        {{"analyse", fixture, "--pair"}, 2, "Usage: nimbra analyse", ""},
        {{"analyse", fixture, "--unknown"}, 2, "Unknown option: --unknown", ""},
        {{"batch", fixture}, 2, "Usage: nimbra batch", ""},
        {{"info", fixture, "--images"}, 2, "Usage: nimbra info", ""},
        {{"--help"}, 0, "", "nimbra COMMAND --help"},
        {{"analyse", "--help"}, 0, "", "--region SHAPE"},
        {{"info", "-h"}, 0, "", "Usage: nimbra info IMAGE"},
        {{"batch", "--help"}, 0, "", "--output-dir DIR"},
        {{"--version"}, 0, "", "nimbra 1.0.0\n"},
        {{"stats", "--help"}, 0, "", "--randomisations N"},
        {{"stats", notAnImage}, 1, "text.tif", ""},
        {{"stats", fixture, "--output", dir.filePath("no/such/folder/p")},
         1,
         "p_Statistics.txt",
         ""},
        {{"stats", fixture, "--randomisations", "-3"}, 2, "Usage: nimbra stats", ""},
        {{"analyse", fixture, "--stats"}, 2, "--stats does not apply", ""},
        // What a file holds is known only once it is read.
        {{"info", fixture, "--slice", "2"}, 1, "not a TIFF file of several channels", ""},
        {{"analyse", fixture, "--channels", "2,1"}, 1, "not a TIFF file of several channels", ""},
        {{"analyse", channelFixture("hyperstack_c4_z3_t2.tif"), "--channels", "5,1"},
         1,
         "no channel 5",
         ""},
        {{"stats", channelFixture("hyperstack_c4_z3_t2.tif"), "--frame", "3"}, 1, "no frame 3", ""},
        {{"analyse", "--red", channelFixture("ihc_red.tif"), "--green", fixture}, 1, "96 x 96", ""},
        {{"info", "--red", dir.filePath("missing.tif"), "--green", channelFixture("ihc_green.tif")},
         1,
         "missing.tif",
         ""},
        {{"analyse", "--red", channelFixture("ihc_red.tif")}, 2, "at least two", ""},
        {{"analyse", fixture, "--green", channelFixture("ihc_green.tif"), "--blue", fixture},
         2,
         "not both",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // Runs in the test's own working directory, so the cases pass full paths and do not depend
        // on where the tests are started.
        const ProgramRun run = runNimbra(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(c.errContains)) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(c.outContains)) << run.out.toStdString();
        // A failing command must not leave partial results for the next program in a pipeline. The
        // impossible randomisation test, which fails but still prints, is the exception and has
        // its own test above.
        if (c.exitCode != 0) {
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
}

// Gives each test its own small tree of inputs: two folders that both hold a cells.tif, a deeper
// folder, and two undecodable files, one inside an input folder and one beside them. The outputs
// go below the same temporary directory.
class Batch : public testing::Test
{
protected:
    void SetUp() override
    {
        // Checked first, since the copies below would otherwise have no valid folder to go to.
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"in/a/cells.tif", "in/b/cells.tif", "in/b/deep/more.tif"})
            copy(fixture, name);
        copy(notAnImage, "in/a/notes.tif");
        copy(notAnImage, "bad.tif");
    }

    // Returns nothing because ASSERT_TRUE needs a void function. A failed copy records a fatal
    // failure but leaves only this function; the caller carries on.
    void copy(const QString& from, const char* to)
    {
        const QString target = path(to);
        // QFile::copy does not create folders, so the parents are made first. It does not
        // overwrite either, so a target name can be used once per test.
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(from, target));
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // googletest builds a new fixture object for each test, and the directory is removed with it,
    // so names such as "out" cannot collide between tests.
    QTemporaryDir dir_;
};

TEST_F(Batch, WritesEveryImageAndListsTheBadOne)
{
    // A region is needed for M1, M2 and the roi columns to hold numbers; they are compared with
    // the results text further down.
    const QStringList options{"--region", "rect:0,0,256,256"};
    const ProgramRun run =
        runNimbra(QStringList{"batch", path("in/a"), path("in/b"), path("bad.tif"), "--output-dir",
                              path("out"), "--format", "txt"} +
                  options);
    // One bad image sets the status of the whole batch, although the others are still processed
    // and written.
    EXPECT_EQ(run.exitCode, 1);
    const QString err = QString::fromUtf8(run.err);
    // Three images are the two cells.tif and the named bad.tif. The deeper more.tif is not counted
    // without --recursive, nor is notes.tif.
    EXPECT_TRUE(err.contains(QStringLiteral("[3/3]"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("nimbra: ") + path("bad.tif"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("its results are cells_2"))) << err.toStdString();

    // The results are those of nimbra analyse; the second cells.tif does not overwrite the first.
    const QByteArray expected = analyse(options).out;
    EXPECT_EQ(readAll(path("out/cells.txt")), expected);
    EXPECT_EQ(readAll(path("out/cells_2.txt")), expected);
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files),
              (QStringList{"cells.txt", "cells_2.txt", "summary.csv"}));

    // notes.tif in a folder is skipped; bad.tif was named, so it is listed with its error.
    const QList<QByteArray> lines = readAll(path("out/summary.csv")).split('\n');
    // One header, three images and the empty piece after the last line end make five.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[1].startsWith(path("in/a/cells.tif").toUtf8() + ",cells.txt,0,1536,"));
    EXPECT_TRUE(lines[2].startsWith(path("in/b/cells.tif").toUtf8() + ",cells_2.txt,0,1536,"));
    // A failed image keeps its row so that the summary accounts for it; the name of its results
    // and its pixel count stay empty.
    EXPECT_TRUE(lines[3].startsWith(path("bad.tif").toUtf8() + ",,0,,"));
    EXPECT_TRUE(lines[3].contains("could not be read"));

    // The summary's numbers are the results text's, at full precision.
    const QStringList header = QString::fromUtf8(lines[0].trimmed()).split(u',');
    const QStringList values = QString::fromUtf8(lines[1].trimmed()).split(u',');
    const auto cells = resultCells(expected);
    for (const char* name : {"Rr", "R", "k1", "k2", "m1", "m2", "M1", "M2"}) {
        SCOPED_TRACE(name);
        const double value = values.value(header.indexOf(QString::fromLatin1(name))).toDouble();
        // The summary keeps more digits than the text, so its number is rounded to four decimals
        // before the two are compared as text.
        EXPECT_EQ(QString::asprintf("%0.4f", value), cells.at(name).value(0));
    }
    EXPECT_EQ(values.value(header.indexOf("roi_total_count")), cells.at("Total:").value(2));
    // 405 / 1536 is 0.263671875, which a float holds exactly, so the percentage is 26.3671875. The
    // results text shows it as 26.37, and the exact comparison would catch a summary that had been
    // rounded.
    EXPECT_EQ(values.value(header.indexOf("y_percent")).toDouble(),
              double(float(405) / float(1536)) * 100.0);
}

TEST_F(Batch, PairsChannelFilesByNameAndListsTheUnmatched)
{
    // Folder p gets a complete pair "a" and a lone b_c1.tif, folder q another complete pair "a".
    // The same name in both folders must give two images, not one mixed set.
    for (const char* name : {"pairs/p/a_c1.tif", "pairs/p/b_c1.tif", "pairs/q/a_c1.tif"})
        copy(channelFixture("ihc_red.tif"), name);
    for (const char* name : {"pairs/p/a_c2.tif", "pairs/q/a_c2.tif"})
        copy(channelFixture("ihc_green.tif"), name);
    copy(fixture, "pairs/loose.tif");
    const QStringList patterns{"--red", "*_c1.tif", "--green", "*_c2.tif"};
    const ProgramRun run =
        runNimbra(QStringList{"batch", path("pairs/p"), path("pairs/q"), path("pairs/loose.tif"),
                              "--output-dir", path("out"), "--format", "txt", "--stats",
                              "--randomisations", "5", "--quiet"} +
                  patterns);
    // The two complete pairs are processed, but the files left over still make the batch report
    // failure.
    EXPECT_EQ(run.exitCode, 1);
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains(path("pairs/p/b_c1.tif") + ": The other channel files of its image "
                                                        "are missing."))
        << err.toStdString();
    EXPECT_TRUE(err.contains(path("pairs/loose.tif") + ": Its name matches none of the channel "
                                                       "patterns."))
        << err.toStdString();

    // Each set is one image named by the matched part; the second "a" is a_2.
    EXPECT_EQ(
        QDir(path("out")).entryList(QDir::Files),
        (QStringList{"a.txt", "a_2.txt", "a_2_Statistics.txt", "a_Statistics.txt", "summary.csv"}));
    // The first pair is run through the single-image commands, and their output is the reference
    // for the batch's files.
    const QStringList channels{"--red", path("pairs/p/a_c1.tif"), "--green",
                               path("pairs/p/a_c2.tif")};
    const ProgramRun analysed = runNimbra(QStringList{"analyse"} + channels);
    const ProgramRun statistics =
        runNimbra(QStringList{"stats", "--randomisations", "5", "--quiet"} + channels);
    ASSERT_EQ(statistics.exitCode, 0) << statistics.err.toStdString();
    EXPECT_EQ(readAll(path("out/a.txt")), analysed.out);
    EXPECT_EQ(readAll(path("out/a_Statistics.txt")), statistics.out);
    // The files in folder q are copies of those in p, and no seed is given to either command, so
    // the same reference serves for the second set, randomisations included.
    EXPECT_EQ(readAll(path("out/a_2_Statistics.txt")), statistics.out);

    const QList<QByteArray> lines = readAll(path("out/summary.csv")).split('\n');
    // One header, two pairs, two unmatched files and the empty piece after the last line end make
    // six.
    ASSERT_EQ(lines.size(), 6);
    // The "\r" is still there because the lines were split at "\n" alone. Comparing the end fixes
    // the order of the statistics columns and keeps the error column last.
    EXPECT_TRUE(lines[0].endsWith(
        ",M2,T1,T2,slope,intercept,r_below,r_above,tM1,tM2,spearman_rho,icq,P,error\r"));
    const QString pairName = path("pairs/p/a_c1.tif") + " + " + path("pairs/p/a_c2.tif");
    // 9216 is 96 x 96, the size of the channel images. The file column names both files of the
    // pair, joined by " + ".
    EXPECT_TRUE(lines[1].startsWith(pairName.toUtf8() + ",a.txt,0,9216,")) << lines[1].data();
    EXPECT_TRUE(lines[2].startsWith(path("pairs/q/a_c1.tif").toUtf8() + " + ")) << lines[2].data();
    // Unmatched files come after the pairs, even though b_c1.tif lies in the first folder named.
    EXPECT_TRUE(lines[3].startsWith(path("pairs/p/b_c1.tif").toUtf8() + ",,0,,"));
    EXPECT_TRUE(lines[3].endsWith(",The other channel files of its image are missing.\r"));
    EXPECT_TRUE(lines[4].startsWith(path("pairs/loose.tif").toUtf8() + ",,0,,"));

    // The statistics' columns hold the file's numbers at full precision.
    const QStringList header = QString::fromUtf8(lines[0].trimmed()).split(u',');
    const QStringList values = QString::fromUtf8(lines[1].trimmed()).split(u',');
    // Equal lengths show that the header and the row line up, which the lookups by heading below
    // depend on.
    ASSERT_EQ(values.size(), header.size());
    // The summary uses short headings while the statistics file spells its labels out; this table
    // pairs the two. A new statistics column needs an entry here to be compared.
    const struct
    {
        const char* column;
        const char* line;
    } columns[] = {{"T1", "Costes T1"},
                   {"T2", "Costes T2"},
                   {"slope", "Slope"},
                   {"intercept", "Intercept"},
                   {"r_below", "r below thresholds"},
                   {"r_above", "r above thresholds"},
                   {"tM1", "tM1"},
                   {"tM2", "tM2"},
                   {"spearman_rho", "Spearman rho"},
                   {"icq", "ICQ"},
                   {"P", "Costes P"}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.column);
        // Both texts are parsed and compared exactly, without a tolerance, so a column written
        // with fewer digits than the file would fail.
        EXPECT_EQ(values.value(header.indexOf(QString::fromLatin1(c.column))).toDouble(),
                  statisticsValue(statistics.out, c.line).toDouble());
    }
    EXPECT_TRUE(values.value(header.indexOf("error")).isEmpty());

    // Without a test there is no P column, and the pairs alone leave nothing unmatched.
    QTemporaryDir untested;
    // Folder q holds one complete pair, so the status is 0 here, unlike in the run above. A
    // separate output folder keeps the earlier summary out of the check.
    const ProgramRun plain = runNimbra(
        QStringList{"batch", path("pairs/q"), "--output-dir", untested.path(), "--stats"} +
        patterns);
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    const QByteArray summary = readAll(untested.filePath("summary.csv"));
    // The error column follows icq directly, so the P column is left out of the header altogether
    // and not merely left empty.
    EXPECT_TRUE(summary.startsWith("file,") && summary.contains(",spearman_rho,icq,error\r\n"));
    EXPECT_FALSE(readAll(untested.filePath("a_Statistics.txt")).contains("Costes P"));
}

TEST_F(Batch, RecursesOnlyWhenAskedAndQuietsTheProgress)
{
    const struct
    {
        QStringList extra;
        QStringList written;
        // Tells whether progress lines are expected on standard error; the second case turns them
        // off with --quiet.
        bool progress;
    } cases[] = {
        {{}, {"cells.xls", "summary.csv"}, true},
        {{"--recursive", "--quiet", "--jobs", "1"},
         {"cells.xls", "more.xls", "summary.csv"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.join(u' ').toStdString());
        // A new folder for each case, so that the listing shows the files of that run alone.
        QTemporaryDir out;
        const ProgramRun run =
            runNimbra(QStringList{"batch", path("in/b"), "--output-dir", out.path()} + c.extra);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), c.written);
        // Matches the first progress line whatever the number of images, for example "[1/1]" for
        // the single image found without --recursive.
        EXPECT_EQ(run.err.contains("[1/"), c.progress) << run.err.toStdString();
    }
}

} // namespace
} // namespace nimbra::test
