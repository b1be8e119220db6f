// The cross-check that matters most: the same image through the application's window and
// through the command line gives the very same files.
#include "app/main_window.h"
#include "app/tandrel_nimbra_controller.h"
#include "background/background_controller.h"
#include "program_run.h"
#include "roi/crop_marker.h"
#include "roi/scatter_gram_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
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
    int clickCount = 1;
};

std::vector<Mouse> dragFrom(Point from, Point to)
{
    return {{Mouse::down, from}, {Mouse::dragged, to}, {Mouse::up, to}};
}

// A polygon as the user clicks it: a drag to the second vertex, a click on each further one, and
// a double click on the last to close it.
std::vector<Mouse> polygonThrough(const std::vector<Point>& vertices)
{
    std::vector<Mouse> events = dragFrom(vertices[0], vertices[1]);
    for (std::size_t i = 2; i < vertices.size(); ++i)
        for (const Mouse& m : {Mouse{Mouse::down, vertices[i]}, Mouse{Mouse::up, vertices[i]}})
            events.push_back(m);
    events.push_back({Mouse::down, vertices.back(), 2});
    events.push_back({Mouse::up, vertices.back(), 2});
    return events;
}

struct MatchCase
{
    const char* name;
    int pair = 0;
    std::optional<int> background = std::nullopt;
    int backgroundChannel = 3;
    bool presetLevel = false; // the automatic tab's first row (25) instead of the slider
    const char* show = "Rr,R,k,m";
    CoefficientSwitches checkboxes = {};
    const char* region = nullptr; // as the command line takes it
    int selectionTool = 0;
    std::vector<Mouse> gesture = {}; // the same region drawn on the view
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
    static const char* const channels[] = {"red", "green", "blue", "all"};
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
    static const int indices[] = {0, 1, 3, 4, 6, 7};
    return indices[pair];
}

// Drives the window as a user would and saves under the base path.
void saveThroughTheApplication(const MatchCase& c, const QString& image, const QString& base)
{
    TandrelNimbraController controller;
    const std::unique_ptr<QMainWindow> window(loadMainWindow(controller));
    controller.applicationDidFinishLaunching();

    controller.channelsPopupMenu->setCurrentIndex(popupIndexOfPair(c.pair));
    controller.getChannelsRGBCombo();
    ASSERT_TRUE(controller.applicationOpenFile(image));
    ASSERT_TRUE(controller.currentDisplayedImage());

    if (c.background) {
        controller.performBackgroundCorrection();
        BackgroundController* background = controller.backgroundController();
        ASSERT_TRUE(background);
        if (c.presetLevel) {
            ASSERT_EQ(*c.background, 25);
            background->autoManualTabView->setCurrentIndex(0);
            background->autoSelection->button(0)->setChecked(true);
        } else {
            background->autoManualTabView->setCurrentIndex(1);
            background->thresholdSlider->setValue(*c.background);
        }
        background->rgbChannelPopUpMenu->setCurrentIndex(c.backgroundChannel);
        background->getRGBChannel();
        background->applyButton->click();
        ASSERT_TRUE(controller.state().imageInfoRecord.isBackgroundCorrected);
    }

    controller.checkbox_Rr->setChecked(c.checkboxes.Rr);
    controller.checkbox_R->setChecked(c.checkboxes.R);
    controller.checkbox_k1->setChecked(c.checkboxes.k1);
    controller.checkbox_m1->setChecked(c.checkboxes.m1);
    controller.calculateCoefficients();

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
        if (controller.calculateROIButton->isEnabled())
            controller.calculateROI();
        if (c.reflect && controller.reflectROIButton->isEnabled())
            controller.reflectWhitePixels();
    }

    controller.saveFileFormatPopupMenu->setCurrentIndex(c.format);
    controller.saveImages->setChecked(c.images);
    controller.outputPixelCoefficientData(base);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ApplicationMatch : public testing::TestWithParam<MatchCase>
{
};

TEST_P(ApplicationMatch, TheCommandLineWritesWhatTheApplicationSaves)
{
    const MatchCase& c = GetParam();
    const QString image = QStringLiteral(NIMBRA_TEST_DATA_DIR "/cli/cells.tif");
    QTemporaryDir appDir;
    QTemporaryDir cliDir;
    ASSERT_TRUE(appDir.isValid() && cliDir.isValid());
    saveThroughTheApplication(c, image, appDir.filePath("results"));

    QStringList options = commandLineOptions(c);
    const ProgramRun printed = runNimbra(QStringList{"analyse", image} + options);
    options << "--output" << cliDir.filePath("results") << "--format"
            << (c.format == 0 ? "xls" : "txt");
    if (c.images)
        options << "--images";
    const ProgramRun written = runNimbra(QStringList{"analyse", image} + options);
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();

    const QStringList files = QDir(appDir.path()).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(QDir(cliDir.path()).entryList(QDir::Files), files);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray saved = readAll(appDir.filePath(name));
        EXPECT_FALSE(saved.isEmpty());
        EXPECT_EQ(readAll(cliDir.filePath(name)), saved);
        if (name.startsWith(QLatin1String("results."))) {
            EXPECT_EQ(printed.out, saved);
        }
    }
}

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
        return "Case" + std::to_string(info.index);
    });

} // namespace
} // namespace nimbra::test
