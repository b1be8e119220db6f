// Background correction as the user runs it from the analysis window.
#include "background/background_controller.h"
#include "roi/cropping_image_view.h"
#include "support/gui_fixtures.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using nimbra::test::LaunchedApplication;
using nimbra::test::Rgb;

// The samples lie on both sides of the levels used below: at 50 a sample of 50 goes to 0 and 51
// stays, at 40 a sample of 40 goes and 49 stays.
const std::vector<Rgb> loaded = {{50, 51, 10}, {49, 200, 50}, {255, 0, 51}, {20, 30, 40}};

// Starts the application with a 2 by 2 image open and the background window visible, reached by
// the same button click a user makes. Members are built before the constructor body runs, so dir
// is ready when the image is written.
struct BackgroundWindow : LaunchedApplication
{
    BackgroundWindow()
    {
        window->show();
        controller.applicationOpenFile(nimbra::test::writeTiffImage(
            dir.filePath("image.tif"), nimbra::test::rgbImage(2, 2, loaded)));
        QTest::mouseClick(controller.backgroundButton, Qt::LeftButton);
        background = controller.backgroundController();
        // GoogleTest's fatal ASSERT macros cannot be used in a constructor, so a failure here is
        // recorded and the body goes on.
        EXPECT_TRUE(background && background->window()->isVisible());
    }

    // Reads the bitmap in the controller's state, while shown() reads the one in the image view,
    // so a test can tell whether both were updated.
    std::vector<Rgb> displayed() const
    {
        return nimbra::test::pixelsOf(*controller.state().displayedBitmap());
    }
    std::vector<Rgb> shown() const
    {
        return nimbra::test::pixelsOf(controller.roiPreview->image()->bitmap());
    }
    void chooseTab(int index)
    {
        QTabBar* tabs = background->autoManualTabView->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(background->autoManualTabView->currentIndex(), index);
    }
    // A radio button takes clicks on its circle and its title only.
    void choosePreset(int row)
    {
        // The row is also the button's id in the group, which lets checkedId confirm the click.
        QAbstractButton* preset = background->autoSelection->button(row);
        QTest::mouseClick(preset, Qt::LeftButton, {}, QPoint(6, preset->height() / 2));
        ASSERT_EQ(background->autoSelection->checkedId(), row);
    }
    void typeThreshold(const QString& text)
    {
        QLineEdit* entry = background->thresholdEntryValue;
        entry->setFocus();
        // With the old text selected the typed keys replace it, and Return then commits the value.
        entry->selectAll();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }

    QTemporaryDir dir;
    BackgroundController* background = nullptr;
};

TEST(BackgroundWindow, PresetLevelZeroesDimSamplesAndAnalysesAgain)
{
    BackgroundWindow app;
    TandrelNimbraController& c = app.controller;
    EXPECT_EQ(c.xAxisPixelCountText->text(), "0");

    app.choosePreset(1);
    QTest::mouseClick(app.background->applyButton, Qt::LeftButton);

    // Preset row 1 works at level 50: in the first pixel red 50 and blue 10 go to 0 while green 51
    // stays, and the last pixel, with no sample above 40, turns black.
    const std::vector<Rgb> at50 = {{0, 51, 0}, {0, 200, 0}, {255, 0, 51}, {0, 0, 0}};
    EXPECT_EQ(app.displayed(), at50);
    EXPECT_EQ(app.shown(), at50);
    EXPECT_EQ(nimbra::test::pixelsOf(c.currentDisplayedImage()->bitmap()), at50);
    EXPECT_TRUE(c.state().imageInfoRecord.isBackgroundCorrected);
    EXPECT_TRUE(c.menu.restoreImageToOriginal->isEnabled());
    // Pair 0: the two pixels left with only green lit are counted on X.
    EXPECT_EQ(c.xAxisPixelCountText->text(), "2");
    // Two of four pixels: the one that turned black still counts in the total.
    EXPECT_EQ(c.xAxisPixelPercentText->text(), "50.00");

    // A reset has to undo more than the pixels: the flag, the menu item and the counts go back as
    // well.
    QTest::mouseClick(app.background->resetImageButton, Qt::LeftButton);
    EXPECT_EQ(app.displayed(), loaded);
    EXPECT_EQ(app.shown(), loaded);
    EXPECT_FALSE(c.state().imageInfoRecord.isBackgroundCorrected);
    EXPECT_FALSE(c.menu.restoreImageToOriginal->isEnabled());
    EXPECT_EQ(c.xAxisPixelCountText->text(), "0");
}

TEST(BackgroundWindow, ChannelPopupLimitsTheCorrection)
{
    BackgroundWindow app;
    QComboBox* channel = app.background->rgbChannelPopUpMenu;
    channel->setFocus();
    QTest::keyClick(channel, Qt::Key_Home); // red
    QTest::keyClick(channel, Qt::Key_Down); // green
    app.choosePreset(1);
    QTest::mouseClick(app.background->applyButton, Qt::LeftButton);
    // Green 30 in the last pixel is the one sample that falls. Red 49 and blue 10 are below the
    // level too and would be 0 if the other channels were touched.
    EXPECT_EQ(app.displayed(),
              (std::vector<Rgb>{{50, 51, 10}, {49, 200, 50}, {255, 0, 51}, {20, 0, 40}}));
}

TEST(BackgroundWindow, ManualThresholdAtZeroStillCountsAsCorrected)
{
    BackgroundWindow app;
    app.chooseTab(1);
    ASSERT_EQ(app.background->thresholdSlider->value(), 0);
    QTest::mouseClick(app.background->applyButton, Qt::LeftButton);
    // At level 0 no sample changes, yet the flag and the menu item record that a correction was
    // run.
    EXPECT_EQ(app.displayed(), loaded);
    EXPECT_TRUE(app.controller.state().imageInfoRecord.isBackgroundCorrected);
    EXPECT_TRUE(app.controller.menu.restoreImageToOriginal->isEnabled());
}

TEST(BackgroundWindow, SliderAndEntryFieldStayEqual)
{
    BackgroundWindow app;
    app.chooseTab(1);
    QSlider* slider = app.background->thresholdSlider;
    QLineEdit* entry = app.background->thresholdEntryValue;

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_GT(slider->value(), 0);
    EXPECT_EQ(entry->text(), QString::number(slider->value()));

    app.typeThreshold(QStringLiteral("40"));
    EXPECT_EQ(slider->value(), 40);
    // The threshold is a static member, so it belongs to the class and not to this window.
    EXPECT_EQ(BackgroundController::backgroundThreshold, 40);

    QTest::mouseClick(app.background->applyButton, Qt::LeftButton);
    EXPECT_EQ(entry->text(), "40");
    // Level 40 takes blue 10 from the first pixel and all of the last one, whose largest sample is
    // exactly 40.
    EXPECT_EQ(app.displayed(),
              (std::vector<Rgb>{{50, 51, 0}, {49, 200, 50}, {255, 0, 51}, {0, 0, 0}}));

    // Beyond the slider's end the slider stops there, and an apply uses what it shows.
    app.typeThreshold(QStringLiteral("300"));
    EXPECT_EQ(slider->value(), slider->maximum());
    QTest::mouseClick(app.background->applyButton, Qt::LeftButton);
    EXPECT_EQ(entry->text(), QString::number(slider->maximum()));
}

} // namespace
