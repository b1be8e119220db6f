// The cross-check that matters most: the same image through the application's window and
// through the command line gives the very same files.
#include "app/main_window.h"
#include "app/tandrel_nimbra_controller.h"
#include "background/background_controller.h"
#include "image/image_info.h"
#include "panels/open_channels_dialog.h"
#include "panels/statistics_controller.h"
#include "program_run.h"
#include "roi/crop_marker.h"
#include "roi/scatter_gram_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace nimbra::test {
namespace {

// One mouse event on the scatter-gram view, in bin coordinates.
struct Mouse
{
    enum Kind { down, dragged, up };
    Kind kind = down;
    Point location;
    // A value of 2 marks the second press of a double click, which closes a polygon.
    int clickCount = 1;
};

// The view gets a single drag step, straight to the end point, and the button is released at that
// same point.
std::vector<Mouse> dragFrom(Point from, Point to)
{
    return {{Mouse::down, from}, {Mouse::dragged, to}, {Mouse::up, to}};
}

// A polygon as the user clicks it: a drag to the second vertex, a click on each further one, and
// a double click on the last to close it.
std::vector<Mouse> polygonThrough(const std::vector<Point>& vertices)
{
    // Needs at least two vertices. Three of them give seven events: three for the drag, two for
    // the click on the third vertex and two for the double click.
    std::vector<Mouse> events = dragFrom(vertices[0], vertices[1]);
    for (std::size_t i = 2; i < vertices.size(); ++i)
        for (const Mouse& m : {Mouse{Mouse::down, vertices[i]}, Mouse{Mouse::up, vertices[i]}})
            events.push_back(m);
    // The double click repeats the last vertex, because a real one also arrives as a first click
    // followed by a press with a count of 2 at the same place.
    events.push_back({Mouse::down, vertices.back(), 2});
    events.push_back({Mouse::up, vertices.back(), 2});
    return events;
}

// Describes one analysis twice, for the command line by show and region, and for the window by
// checkboxes, selectionTool and gesture. Nothing checks that the two descriptions agree, so a
// change to one needs the same change to the other.
struct MatchCase
{
    const char* name;
    int pair = 0;
    // No value means no correction at all, which differs from a level of 0: that one still goes
    // through the background window and the option.
    std::optional<int> background = std::nullopt;
    int backgroundChannel = 3;
    bool presetLevel = false; // the automatic tab's first row (25) instead of the slider
    // Names the coefficients that the checkboxes switch on: "Rr,k" goes with true, false, true,
    // false. The order in the list need not follow the checkboxes, as "m,R" shows.
    const char* show = "Rr,R,k,m";
    CoefficientSwitches checkboxes = {};
    const char* region = nullptr; // as the command line takes it
    // The index in the tool popup: the cases use 0 for a rectangle, 1 for an oval and 2 for a
    // polygon.
    int selectionTool = 0;
    std::vector<Mouse> gesture = {}; // the same region drawn on the view
    // Also an index in a popup: 0 is passed to the command line as xls, anything else as txt.
    int format = 0;
    bool images = false;
    bool reflect = false;
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

QStringList commandLineOptions(const MatchCase& c)
{
    // Indexed by backgroundChannel, which therefore has to stay within 0 to 3.
    static const char* const channels[] = {"red", "green", "blue", "all"};
    // The list for --show is passed even when it is empty, which asks for no coefficients and is
    // not the same as leaving the option out.
    QStringList options{"--pair", QString::number(c.pair), "--show", c.show};
    if (c.background)
        options << "--background" << QString::number(*c.background) << "--background-channel"
                << channels[c.backgroundChannel];
    if (c.region)
        options << "--region" << c.region;
    if (c.reflect)
        options << "--reflect";
    return options;
}

// The channel popup has separators between its groups of pairs.
int popupIndexOfPair(int pair)
{
    // Separators take up indexes 2 and 5, so pair 2 sits at 3 and pair 5 at 7. The pair has to be
    // within 0 to 5.
    static const int indices[] = {0, 1, 3, 4, 6, 7};
    return indices[pair];
}

void choosePair(TandrelNimbraController& controller, int pair)
{
    // A QComboBox does not emit activated() when its index is set in code, so the handler is
    // called directly afterwards.
    controller.channelsPopupMenu->setCurrentIndex(popupIndexOfPair(pair));
    controller.getChannelsRGBCombo();
}

// The background window's level (the automatic tab's first row is 25) applied to the channel.
void correctBackground(TandrelNimbraController& controller, int level, int channel,
                       bool presetLevel = false)
{
    // Has to come first: the background controller is fetched only after this call and must exist
    // by then.
    controller.performBackgroundCorrection();
    BackgroundController* background = controller.backgroundController();
    ASSERT_TRUE(background);
    if (presetLevel) {
        // The first row stands for a fixed level, so a case that asks for it with another level
        // contradicts itself and fails here.
        ASSERT_EQ(level, 25);
        background->autoManualTabView->setCurrentIndex(0);
        background->autoSelection->button(0)->setChecked(true);
    } else {
        background->autoManualTabView->setCurrentIndex(1);
        background->thresholdSlider->setValue(level);
    }
    background->rgbChannelPopUpMenu->setCurrentIndex(channel);
    background->getRGBChannel();
    // The level and the channel are both set before this, as the click applies what the window
    // holds at that moment.
    background->applyButton->click();
    // A fatal failure returns from this helper only and the caller carries on, but the test is
    // still marked as failed.
    ASSERT_TRUE(controller.state().imageInfoRecord.isBackgroundCorrected);
}

// Drives the window as a user would and saves under the base path.
void saveThroughTheApplication(const MatchCase& c, const QString& image, const QString& base)
{
    TandrelNimbraController controller;
    // The window is declared after the controller and so is destroyed before it.
    const std::unique_ptr<QMainWindow> window(loadMainWindow(controller));
    controller.applicationDidFinishLaunching();

    // The pair is chosen before the image is opened, so the image is first shown with the right
    // channels.
    choosePair(controller, c.pair);
    ASSERT_TRUE(controller.applicationOpenFile(image));
    ASSERT_TRUE(controller.currentDisplayedImage());

    if (c.background)
        correctBackground(controller, *c.background, c.backgroundChannel, c.presetLevel);

    // The four switches are set before the calculation that follows them, and the background has
    // been corrected by then, so the coefficients belong to the corrected image.
    controller.checkbox_Rr->setChecked(c.checkboxes.Rr);
    controller.checkbox_R->setChecked(c.checkboxes.R);
    controller.checkbox_k1->setChecked(c.checkboxes.k1);
    controller.checkbox_m1->setChecked(c.checkboxes.m1);
    controller.calculateCoefficients();

    // Without a gesture no region is drawn, which matches a command line without --region. The
    // tool is chosen before the first event, since the same drag can mean a rectangle or an oval.
    if (!c.gesture.empty()) {
        controller.selectionToolPopupMenu->setCurrentIndex(c.selectionTool);
        controller.getSelectionTool();
        for (const Mouse& m : c.gesture) {
            const MarkerEvent event{m.location, m.clickCount, {}};
            switch (m.kind) {
            case Mouse::down:
                controller.scatterGramGraph->mouseDown(event);
                break;
            case Mouse::dragged:
                controller.scatterGramGraph->mouseDragged(event);
                break;
            case Mouse::up:
                controller.scatterGramGraph->mouseUp(event);
                break;
            }
        }
        // A user cannot press a disabled button, so the call is made only if the gesture left the
        // button enabled. The reflection is looked at afterwards, in the order in which a user
        // would press the two.
        if (controller.calculateROIButton->isEnabled())
            controller.calculateROI();
        if (c.reflect && controller.reflectROIButton->isEnabled())
            controller.reflectWhitePixels();
    }

    // Format and images are set last, just before the save they apply to.
    controller.saveFileFormatPopupMenu->setCurrentIndex(c.format);
    controller.saveImages->setChecked(c.images);
    controller.outputPixelCoefficientData(base);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, just like an empty file; callers that compare
    // contents have to rule that out themselves.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of the application's folder, and no other, has the same bytes in the command line's.
void expectSameFiles(const QString& appDir, const QString& cliDir)
{
    const QStringList files = QDir(appDir).entryList(QDir::Files);
    // If neither side had written anything, the two lists would be equal and the loop would have
    // nothing to compare.
    ASSERT_FALSE(files.isEmpty());
    // QDir sorts the entries by name, so the lists can be compared as they are; an extra file on
    // either side shows here.
    EXPECT_EQ(QDir(cliDir).entryList(QDir::Files), files);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray saved = readAll(QDir(appDir).filePath(name));
        // Keeps two unreadable or empty files from passing as equal.
        EXPECT_FALSE(saved.isEmpty());
        EXPECT_EQ(readAll(QDir(cliDir).filePath(name)), saved);
    }
}

class ApplicationMatch : public testing::TestWithParam<MatchCase>
{
};

TEST_P(ApplicationMatch, TheCommandLineWritesWhatTheApplicationSaves)
{
    const MatchCase& c = GetParam();
    const QString image = QStringLiteral(NIMBRA_TEST_DATA_DIR "/cli/cells.tif");
    // Each side writes to a directory of its own under the same base name, so that the file names
    // can be compared too.
    QTemporaryDir appDir;
    QTemporaryDir cliDir;
    ASSERT_TRUE(appDir.isValid() && cliDir.isValid());
    saveThroughTheApplication(c, image, appDir.filePath("results"));

    QStringList options = commandLineOptions(c);
    // Run before the output options are added, so the results go to standard output.
    const ProgramRun printed = runNimbra(QStringList{"analyse", image} + options);
    options << "--output" << cliDir.filePath("results") << "--format"
            << (c.format == 0 ? "xls" : "txt");
    if (c.images)
        options << "--images";
    const ProgramRun written = runNimbra(QStringList{"analyse", image} + options);
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();

    expectSameFiles(appDir.path(), cliDir.path());
    const QStringList results = QDir(appDir.path()).entryList({"results.*"}, QDir::Files);
    // The pattern with the dot picks the results alone: even in the cases that save images,
    // exactly one file may match it.
    ASSERT_EQ(results.size(), 1);
    // The printing run was given no format, so its text has to equal the saved file whether that
    // was asked for as xls or as txt.
    EXPECT_EQ(printed.out, readAll(appDir.filePath(results.front())));
}

// A rectangle or oval is given as x, y, width and height, but drawn from corner to corner: 10.5 +
// 100.25 and 20.25 + 90.5 both give 110.75, the end of the drag. The oval starts at its far
// corner, 4 + 150 = 154 and 8 + 120 = 128. A polygon lists the x and y of each vertex in turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationMatch,
    testing::Values(
        MatchCase{.name = "defaults"},
        MatchCase{.name = "rectangle with fractions, pair 3, two checkboxes, text file",
                  .pair = 3,
                  .show = "Rr,k",
                  .checkboxes = {true, false, true, false},
                  .region = "rect:10.5,20.25,100.25,90.5",
                  .gesture = dragFrom({10.5f, 20.25f}, {110.75f, 110.75f}),
                  .format = 1},
        MatchCase{.name = "oval drawn backwards, green background, reflection and images",
                  .background = 30,
                  .backgroundChannel = 1,
                  .region = "oval:4,8,150,120",
                  .selectionTool = 1,
                  .gesture = dragFrom({154.0f, 128.0f}, {4.0f, 8.0f}),
                  .images = true,
                  .reflect = true},
        MatchCase{.name = "polygon, pair 5, preset background, images",
                  .pair = 5,
                  .background = 25,
                  .presetLevel = true,
                  .show = "m,R",
                  .checkboxes = {false, true, false, true},
                  .region = "polygon:0,0,200,10,40,180.5",
                  .selectionTool = 2,
                  .gesture = polygonThrough({{0.0f, 0.0f}, {200.0f, 10.0f}, {40.0f, 180.5f}}),
                  .images = true},
        MatchCase{.name = "region outside the scatter gram",
                  .region = "rect:300,300,10,10",
                  .gesture = dragFrom({300.0f, 300.0f}, {310.0f, 310.0f})},
        MatchCase{.name = "level 0 on the blue channel, whole square reflected, pair 1",
                  .pair = 1,
                  .background = 0,
                  .backgroundChannel = 2,
                  .show = "",
                  .checkboxes = {false, false, false, false},
                  .region = "rect:0,0,256,256",
                  .gesture = dragFrom({0.0f, 0.0f}, {256.0f, 256.0f}),
                  .format = 1,
                  .images = true,
                  .reflect = true}),
    [](const testing::TestParamInfo<MatchCase>& info) {
        // The names of the cases contain spaces and commas, which GoogleTest does not allow in a
        // test name, so the index is used here and PrintTo shows the description.
        return "Case" + std::to_string(info.index);
    });

// The statistics window, pressed through as a user would: Calculate, Test Significance, Save.
struct StatisticsCase
{
    const char* name;
    const char* image; // in the test data
    int pair = 0;
    std::optional<int> background = std::nullopt;
    int backgroundChannel = 3;
    int search = 0; // the popup: 0 stepwise, 1 bisection
    // With 0 the significance test is not run on either side, and the block size is then not used.
    int randomisations = 0;
    int blockSize = 3;
};

void PrintTo(const StatisticsCase& c, std::ostream* os)
{
    *os << c.name;
}

void saveStatisticsThroughTheApplication(const StatisticsCase& c, const QString& image,
                                         const QString& base)
{
    TandrelNimbraController controller;
    const std::unique_ptr<QMainWindow> window(loadMainWindow(controller));
    controller.applicationDidFinishLaunching();
    choosePair(controller, c.pair);
    ASSERT_TRUE(controller.applicationOpenFile(image));
    if (c.background)
        correctBackground(controller, *c.background, c.backgroundChannel);

    // The panel's controller is fetched only after the panel has been shown, and the channels,
    // image and background are settled before that.
    controller.showStatisticsPanel();
    StatisticsController* panel = controller.statisticsController();
    ASSERT_TRUE(panel);
    panel->thresholdSearchPopUpMenu->setCurrentIndex(c.search);
    panel->calculateButton->click();
    if (c.randomisations > 0) {
        // Both fields are filled in before the click, which starts the test with their values.
        panel->blockSizeField->setValue(c.blockSize);
        panel->randomisationsField->setValue(c.randomisations);
        panel->testSignificanceButton->click();
        // Saving has to wait for the result; the next line makes sure that it is there, as
        // otherwise the file could be written without it.
        panel->waitForSignificanceTest();
        ASSERT_TRUE(panel->statistics() && panel->statistics()->significance);
    }
    panel->saveButton->click();
    // The click returns while the sheet is still open, so the sheet can be found among the
    // children of the window and filled in.
    auto* sheet = panel->window()->findChild<QFileDialog*>();
    ASSERT_TRUE(sheet);
    sheet->selectFile(base);
    // QFileDialog declares accept() protected while QDialog has it public. The function is
    // virtual, so the one of QFileDialog still runs.
    static_cast<QDialog*>(sheet)->accept(); // as the sheet's Save button
}

class StatisticsMatch : public testing::TestWithParam<StatisticsCase>
{
};

TEST_P(StatisticsMatch, TheCommandLinePrintsWhatTheWindowSaves)
{
    const StatisticsCase& c = GetParam();
    const QString image = QStringLiteral(NIMBRA_TEST_DATA_DIR "/") + QLatin1String(c.image);
    QTemporaryDir appDir;
    QTemporaryDir cliDir;
    ASSERT_TRUE(appDir.isValid() && cliDir.isValid());
    saveStatisticsThroughTheApplication(c, image, appDir.filePath("cells"));

    static const char* const channels[] = {"red", "green", "blue", "all"};
    QStringList options{"stats",    image,
                        "--pair",   QString::number(c.pair),
                        "--search", c.search == 1 ? "bisection" : "stepwise"};
    if (c.background)
        options << "--background" << QString::number(*c.background) << "--background-channel"
                << channels[c.backgroundChannel];
    // The window and the two runs of the program each do their own randomisations, so the files
    // can only agree if equal settings lead to equal random numbers.
    if (c.randomisations > 0)
        options << "--randomisations" << QString::number(c.randomisations) << "--block-size"
                << QString::number(c.blockSize) << "--quiet";
    const ProgramRun printed = runNimbra(options);
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    // With --quiet, or with no test to run, nothing at all may appear on the error stream.
    EXPECT_TRUE(printed.err.isEmpty()) << printed.err.toStdString();
    const ProgramRun written =
        runNimbra(options + QStringList{"--output", cliDir.filePath("cells")});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();

    // The suffix and extension are added to the base name: saving as cells must create this file
    // and no other.
    EXPECT_EQ(QDir(appDir.path()).entryList(QDir::Files), QStringList{"cells_Statistics.txt"});
    expectSameFiles(appDir.path(), cliDir.path());
    EXPECT_EQ(printed.out, readAll(appDir.filePath("cells_Statistics.txt")));
    // Both ways round: the row has to be there after a significance test and must not be there
    // without one.
    EXPECT_EQ(printed.out.contains("Costes P\t"), c.randomisations > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticsMatch,
    testing::Values(StatisticsCase{.name = "defaults, no test", .image = "cli/cells.tif"},
                    StatisticsCase{.name = "two channel files' scene, pair 2, bisection, a test",
                                   .image = "channels/ihc_red_green.tif",
                                   .pair = 2,
                                   .search = 1,
                                   .randomisations = 25,
                                   .blockSize = 2},
                    StatisticsCase{.name = "green background, pair 5, a test of larger blocks",
                                   .image = "cli/cells.tif",
                                   .pair = 5,
                                   .background = 20,
                                   .backgroundChannel = 1,
                                   .randomisations = 12,
                                   .blockSize = 5}),
    [](const testing::TestParamInfo<StatisticsCase>& info) {
        return "Case" + std::to_string(info.index);
    });

QString channelFixture(const char* name)
{
    return QStringLiteral(NIMBRA_TEST_DATA_DIR "/channels/") + QLatin1String(name);
}

// The image information panel's rows as nimbra info prints them.
QByteArray infoText(const ImageInfoRecord& record)
{
    QString text;
    // One line for each row, with a space between label and value, ending in a newline as the
    // program prints it.
    for (const auto& [label, value] : imageInfoRows(imageInfoTexts(record)))
        text += label + u' ' + value + u'\n';
    return text.toUtf8();
}

void saveAnalysis(TandrelNimbraController& controller, const QString& base)
{
    // The checkboxes keep their initial state, because the command lines compared with this leave
    // out --show. Images are switched on to match their --images.
    controller.calculateCoefficients();
    controller.saveImages->setChecked(true);
    controller.outputPixelCoefficientData(base);
}

// The channel files of Open Channels: each in the row of its colour, nullptr for none.
struct ChannelFilesCase
{
    const char* name;
    // The position is the colour: 0 for red, 1 for green and 2 for blue, both in the rows of the
    // dialog and in the options built below.
    std::array<const char*, 3> files;
    int pair = 0;
};

TEST(ChannelsMatch, OpenChannelsAndTheChannelFilesGiveTheSameFiles)
{
    const ChannelFilesCase cases[] = {
        {"red and green", {"ihc_red.tif", "ihc_green.tif", nullptr}},
        // The RGB file in the blue row gives its blue channel.
        {"three, pair 3", {"ihc_green.tif", "ihc_red.tif", "ihc_red_green.tif"}, 3},
        {"green and blue, pair 5", {nullptr, "ihc_green.tif", "ihc_red.tif"}, 5},
    };
    static const char* const colourOptions[] = {"--red", "--green", "--blue"};
    // The cases share one test, so a fatal failure in one also ends those after it; the trace
    // tells which it was.
    for (const ChannelFilesCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir appDir;
        QTemporaryDir cliDir;
        ASSERT_TRUE(appDir.isValid() && cliDir.isValid());
        // Lives outside the block because the text is needed after the controller and window have
        // been destroyed at its end.
        QByteArray windowInfo;
        {
            TandrelNimbraController controller;
            const std::unique_ptr<QMainWindow> window(loadMainWindow(controller));
            controller.applicationDidFinishLaunching();
            window->show();
            choosePair(controller, c.pair);
            controller.openChannels();
            auto* sheet = window->findChild<OpenChannelsDialog*>();
            ASSERT_TRUE(sheet);
            for (int row = 0; row < 3; ++row)
                if (c.files[row])
                    sheet->setFile(row, channelFixture(c.files[row]));
            // Clicking a disabled button does nothing in Qt, so a refused choice is caught here,
            // with the dialog's own explanation in the message.
            ASSERT_TRUE(sheet->okButton->isEnabled()) << sheet->explanation->text().toStdString();
            sheet->okButton->click();
            ASSERT_TRUE(controller.currentDisplayedImage());
            windowInfo = infoText(controller.state().imageInfoRecord);
            saveAnalysis(controller, appDir.filePath("merged"));
        }

        // Colours without a file add no option: the first case becomes --red and --green, each
        // followed by its path.
        QStringList source;
        for (int colour = 0; colour < 3; ++colour)
            if (c.files[colour])
                source << colourOptions[colour] << channelFixture(c.files[colour]);
        const ProgramRun info = runNimbra(QStringList{"info"} + source);
        ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
        // Compared as std::string so that a failure prints the differing text in readable form.
        EXPECT_EQ(info.out.toStdString(), windowInfo.toStdString());
        const ProgramRun run =
            runNimbra(QStringList{"analyse", "--pair", QString::number(c.pair), "--images",
                                  "--output", cliDir.filePath("merged")} +
                      source);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        expectSameFiles(appDir.path(), cliDir.path());
    }
}

// A multi-channel file: the choice made in the window's sheet, or none asked for.
struct MultichannelCase
{
    const char* name;
    const char* file;
    QStringList options;
    // Holds popup indexes, not the numbers of the options. With no value, the file is expected to
    // open without asking.
    std::optional<std::array<int, 5>> popups; // red, green, blue, slice, frame
};

TEST(ChannelsMatch, AMultiChannelFileOpensWithTheChoiceOfTheOptions)
{
    // In the channel popups index 0 means none, so they carry the same numbers as --channels, and
    // a colour left out of the option is 0. Slices and frames count from 0 in the popups and from
    // 1 in the options: slice 2 is index 1 and frame 2 is index 1. The maximum follows the slices,
    // at index 3 in this file.
    const MultichannelCase cases[] = {
        {"three channels, no choice", "hyperstack_c3.tif", {}, std::nullopt},
        {"channels 4, none and 1, maximum of the slices, frame 2",
         "hyperstack_c4_z3_t2.tif",
         {"--channels", "4,0,1", "--slice", "max", "--frame", "2"},
         std::array<int, 5>{4, 0, 1, 3, 1}},
        {"channels 2 and 3, slice 2, the first frame by default",
         "hyperstack_c4_z3_t2.tif",
         {"--channels", "2,3", "--slice", "2"},
         std::array<int, 5>{2, 3, 0, 1, 0}},
    };
    for (const MultichannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = channelFixture(c.file);
        QTemporaryDir appDir;
        QTemporaryDir cliDir;
        ASSERT_TRUE(appDir.isValid() && cliDir.isValid());
        QByteArray windowInfo;
        {
            TandrelNimbraController controller;
            const std::unique_ptr<QMainWindow> window(loadMainWindow(controller));
            controller.applicationDidFinishLaunching();
            window->show();
            // Returns true even while the sheet is still waiting for a choice; the image itself is
            // checked further down, once OK has been clicked.
            ASSERT_TRUE(controller.applicationOpenFile(path));
            auto* sheet = window->findChild<ChannelChoiceDialog*>();
            // Works in both directions: a sheet that appears unasked fails just as one that does
            // not appear. The block below can then rely on popups having a value whenever there is
            // a sheet.
            ASSERT_EQ(sheet != nullptr, c.popups.has_value());
            if (sheet) {
                for (int colour = 0; colour < 3; ++colour)
                    sheet->channelPopup[colour]->setCurrentIndex((*c.popups)[colour]);
                sheet->slicePopup->setCurrentIndex((*c.popups)[3]);
                sheet->framePopup->setCurrentIndex((*c.popups)[4]);
                ASSERT_TRUE(sheet->okButton->isEnabled());
                sheet->okButton->click();
            }
            ASSERT_TRUE(controller.currentDisplayedImage());
            windowInfo = infoText(controller.state().imageInfoRecord);
            saveAnalysis(controller, appDir.filePath("stack"));
        }

        // The same options go to info and to analyse, so both commands have to pick the same
        // channels, slice and frame as the sheet did.
        const ProgramRun info = runNimbra(QStringList{"info", path} + c.options);
        ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
        EXPECT_EQ(info.out.toStdString(), windowInfo.toStdString());
        const ProgramRun run = runNimbra(
            QStringList{"analyse", path, "--images", "--output", cliDir.filePath("stack")} +
            c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        expectSameFiles(appDir.path(), cliDir.path());
    }
}

} // namespace
} // namespace nimbra::test
