// The scatter-gram region and the coefficients as the user reaches them through the window.
#include "app/help_viewer.h"
#include "background/background_controller.h"
#include "roi/cropping_image_view.h"
#include "support/gui_fixtures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <functional>
#include <gtest/gtest.h>

namespace {

using nimbra::Point;
using nimbra::test::dragOnScatterGram;
using nimbra::test::LaunchedApplication;
using nimbra::test::Rgb;

// Pair 0 puts green on X and red on Y: the pixels' scatter-gram points are (50, 100), (200, 200),
// (0, 0) and (250, 10).
const std::vector<Rgb> imagePixels = {{100, 50, 0}, {200, 200, 0}, {0, 0, 0}, {10, 250, 30}};
// No fixture pixel has this colour, so a white pixel in the preview can only come from a
// reflection.
const Rgb white{255, 255, 255};

// The launched application with its window shown and the four-pixel image open, which is the
// starting point of every test here. No region is drawn yet, so both region buttons start
// disabled.
struct RegionWindow : LaunchedApplication
{
    RegionWindow()
    {
        window->show();
        // Mouse events are sent to real widget positions, so the window has to be on screen and
        // laid out before a test clicks or drags.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        controller.applicationOpenFile(nimbra::test::writeTiffImage(
            dir.filePath("image.tif"), nimbra::test::rgbImage(2, 2, imagePixels)));
    }

    // A rectangle around the first pixel's point only.
    void drawRegionAroundFirstPixel()
    {
        // X 40 to 60 and Y 90 to 110 hold (50, 100); the other points, (200, 200), (0, 0) and
        // (250, 10), fall outside.
        dragOnScatterGram(controller.scatterGramGraph, {40, 90}, {60, 110});
    }
    void clickOutsideTheRegion()
    {
        // A press and release at one point, with no drag, removes the region instead of drawing a
        // new one.
        QTest::mouseClick(controller.scatterGramGraph, Qt::LeftButton, {},
                          nimbra::test::widgetPoint(controller.scatterGramGraph, {150, 30}));
    }
    std::vector<QString> regionColumn() const
    {
        const TandrelNimbraController& c = controller;
        std::vector<QString> texts;
        // Tests compare this column by position: count then percentage for Y, X and both axes,
        // then the region's total count and percentage. Changing the order here means changing the
        // expected lists.
        for (const QLabel* field :
             {c.yAxisROIPixelCountText, c.yAxisROIPixelPercentText, c.xAxisROIPixelCountText,
              c.xAxisROIPixelPercentText, c.xyAxisROIPixelCountText, c.xyAxisROIPixelPercentText,
              c.pixelCountROITotal, c.pixelROIPercentTotal})
            texts.push_back(field->text());
        return texts;
    }
    std::vector<Rgb> shownPixels() const
    {
        const std::optional<nimbra::Image>& image = controller.roiPreview->image();
        // A preview without an image gives an empty list, so a comparison with expected pixels
        // fails instead of reading an empty optional.
        return image ? nimbra::test::pixelsOf(image->bitmap()) : std::vector<Rgb>{};
    }

    // Constructed before the constructor body runs, so the body can already write the image into
    // it.
    QTemporaryDir dir;
};

TEST(RegionAnalysisWindow, EmptyClickGreysTheRegionAndDisablesItsButtons)
{
    RegionWindow app;
    TandrelNimbraController& c = app.controller;
    EXPECT_FALSE(c.calculateROIButton->isEnabled());
    EXPECT_FALSE(c.reflectROIButton->isEnabled());

    app.drawRegionAroundFirstPixel();
    EXPECT_TRUE(c.calculateROIButton->isEnabled());
    EXPECT_TRUE(c.reflectROIButton->isEnabled());
    // The region's one pixel has both green and red, so it counts under neither single axis but
    // once under both: 1 of 1 is 100.00 percent.
    EXPECT_EQ(app.regionColumn(),
              (std::vector<QString>{"0", "0.00", "0", "0.00", "1", "100.00", "1", "100.00"}));
    // Called directly instead of through the button, so the coefficient can be read at once
    // without answering the background warning.
    c.calculateROI();
    EXPECT_EQ(c.coefficient_M1->text(), "1.0000");

    app.clickOutsideTheRegion();
    // Dashes mean that there is no region, unlike "0", which is a real count inside one. The
    // coefficients are cleared to empty text instead.
    EXPECT_EQ(app.regionColumn(), std::vector<QString>(8, QStringLiteral("--")));
    EXPECT_TRUE(c.coefficient_M1->text().isEmpty());
    EXPECT_TRUE(c.coefficient_M2->text().isEmpty());
    EXPECT_FALSE(c.calculateROIButton->isEnabled());
    EXPECT_FALSE(c.reflectROIButton->isEnabled());
}

// Takes both ways out of the warning in turn: the first opens the background window and calculates
// nothing, the second calculates without correcting.
TEST(RegionAnalysisWindow, RegionCalculationOnAnUncorrectedImageAsksFirst)
{
    RegionWindow app;
    TandrelNimbraController& c = app.controller;
    app.drawRegionAroundFirstPixel();

    QTest::mouseClick(c.calculateROIButton, Qt::LeftButton);
    // The click returns while the warning is still open, so the handler must not wait for the
    // answer; a box that blocked there would hang the test.
    auto* alert = nimbra::test::activeModal<QMessageBox>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowTitle(), "Warning");
    EXPECT_EQ(alert->informativeText(), "Before running the colocalization calculations the "
                                        "background should first be corrected.");
    ASSERT_TRUE(nimbra::test::answerModal(QStringLiteral("Background...")));
    ASSERT_TRUE(c.backgroundController());
    EXPECT_TRUE(c.backgroundController()->window()->isVisible());
    EXPECT_TRUE(c.coefficient_M1->text().isEmpty());
    EXPECT_FALSE(c.saveButton->isEnabled());
    // Closed here so that the last check proves that "Calculate" does not open the background
    // window again.
    c.backgroundController()->doneCloseWindow();

    QTest::mouseClick(c.calculateROIButton, Qt::LeftButton);
    ASSERT_TRUE(nimbra::test::answerModal(QStringLiteral("Calculate")));
    EXPECT_EQ(c.coefficient_M1->text(), "1.0000");
    EXPECT_EQ(c.coefficient_M2->text(), "1.0000");
    EXPECT_TRUE(c.saveButton->isEnabled());
    EXPECT_FALSE(c.backgroundController()->window()->isVisible());
}

TEST(RegionAnalysisWindow, RegionCalculationOnACorrectedImageAsksNothing)
{
    RegionWindow app;
    TandrelNimbraController& c = app.controller;
    // This call comes first because it makes the background controller available; the next two
    // lines dereference it without a check. The region is drawn only after the correction has been
    // applied.
    c.performBackgroundCorrection();
    c.backgroundController()->applyButton->click();
    c.backgroundController()->doneCloseWindow();
    app.drawRegionAroundFirstPixel();
    QTest::mouseClick(c.calculateROIButton, Qt::LeftButton);
    // The result is present right after the click, with no question in between.
    EXPECT_FALSE(nimbra::test::activeModal<QMessageBox>());
    EXPECT_EQ(c.coefficient_M1->text(), "1.0000");
    EXPECT_TRUE(c.saveButton->isEnabled());
}

// One button of the whole-image warning and what pressing it must cause. Each row sets exactly one
// of the three outcomes, and the test also checks that the other two did not happen.
struct WarningAnswer
{
    const char* name;
    // Matches the "tag" property set on the button, so the lookup does not depend on the caption.
    int tag;
    bool calculates;
    bool opensBackground;
    bool opensHelp;
};

TEST(RegionAnalysisWindow, CoefficientWarningButtons)
{
    const std::vector<WarningAnswer> answers = {
        {"calculate anyway", 1, true, false, false},
        {"correct the background first", -1, false, true, false},
        {"help", 0, false, false, true},
    };
    for (const WarningAnswer& answer : answers) {
        SCOPED_TRACE(answer.name);
        // The help viewer is shared by the whole process and outlives each window, so one left
        // open earlier would spoil the visibility check below.
        nimbra::HelpViewer::shared().close();
        // A new window for each answer, so coefficients and the save button start out empty and
        // disabled.
        RegionWindow app;
        TandrelNimbraController& c = app.controller;
        QTest::mouseClick(c.calculateCoefficientButton, Qt::LeftButton);
        QDialog* warning = c.backgroundCorrectionWarningWindow;
        ASSERT_TRUE(warning->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), warning);
        QPushButton* button = nullptr;
        // A button without the property reads as 0, which is also the help button's tag, and the
        // last match wins; other buttons in this dialog therefore need a non-zero tag.
        for (QPushButton* b : warning->findChildren<QPushButton*>())
            if (b->property("tag").toInt() == answer.tag)
                button = b;
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);

        EXPECT_FALSE(warning->isVisible());
        EXPECT_EQ(c.coefficient_Rr->text().isEmpty(), !answer.calculates);
        EXPECT_EQ(c.saveButton->isEnabled(), answer.calculates);
        // The background controller can be null when that window was never asked for, and this
        // counts as not open.
        EXPECT_EQ(c.backgroundController() && c.backgroundController()->window()->isVisible(),
                  answer.opensBackground);
        EXPECT_EQ(nimbra::HelpViewer::shared().isVisible(), answer.opensHelp);
    }
}

TEST(RegionAnalysisWindow, ReflectionShowsTheRegionsPixelsWhiteUntilAnEmptyClick)
{
    RegionWindow app;
    TandrelNimbraController& c = app.controller;
    app.drawRegionAroundFirstPixel();
    QTest::mouseClick(c.reflectROIButton, Qt::LeftButton);
    // Only the first pixel lies in the region, so it alone turns white.
    EXPECT_EQ(app.shownPixels(),
              (std::vector<Rgb>{white, imagePixels[1], imagePixels[2], imagePixels[3]}));
    EXPECT_TRUE(c.state().reflectedImageValid);
    // The displayed image itself keeps its colours: printing and saving use it.
    EXPECT_EQ(nimbra::test::pixelsOf(c.currentDisplayedImage()->bitmap()), imagePixels);

    // A new region leaves the reflection shown; a new reflection replaces it.
    dragOnScatterGram(c.scatterGramGraph, {190, 190}, {210, 210});
    EXPECT_EQ(app.shownPixels()[0], white);
    QTest::mouseClick(c.reflectROIButton, Qt::LeftButton);
    // The first pixel has its own colour again: a reflection is made from the displayed image, not
    // on top of the previous reflection.
    EXPECT_EQ(app.shownPixels(),
              (std::vector<Rgb>{imagePixels[0], white, imagePixels[2], imagePixels[3]}));

    // Removing the region also drops the reflection, both from the view and from the state.
    app.clickOutsideTheRegion();
    EXPECT_EQ(app.shownPixels(), imagePixels);
    EXPECT_FALSE(c.state().reflectedImageValid);
}

// Unlike an empty click, a change of channel pair clears the figures but leaves the buttons
// enabled and the reflection stored, so the view and the state differ on purpose.
TEST(RegionAnalysisWindow, NewPairGreysTheRegionButKeepsItsButtonsAndTheReflection)
{
    RegionWindow app;
    TandrelNimbraController& c = app.controller;
    app.drawRegionAroundFirstPixel();
    QTest::mouseClick(c.reflectROIButton, Qt::LeftButton);
    ASSERT_EQ(app.shownPixels()[0], white);

    c.channelsPopupMenu->setFocus();
    // One step down from pair 0 selects pair 1, through the same key handling a user would
    // trigger.
    QTest::keyClick(c.channelsPopupMenu, Qt::Key_Down); // blue / red
    EXPECT_EQ(c.state().rgbCombo, 1);
    EXPECT_EQ(app.regionColumn(), std::vector<QString>(8, QStringLiteral("--")));
    EXPECT_TRUE(c.calculateROIButton->isEnabled());
    EXPECT_TRUE(c.reflectROIButton->isEnabled());
    EXPECT_EQ(app.shownPixels(), imagePixels) << "the view shows the image without white pixels";
    EXPECT_TRUE(c.state().reflectedImageValid) << "the reflection is still the one saved";
    ASSERT_TRUE(c.state().reflectedImage);
    // Pixel (0, 0) is still white in the stored reflection although the preview no longer shows
    // it.
    EXPECT_EQ(nimbra::test::pixelAt(c.state().reflectedImage->bitmap(), 0, 0), white);
}

} // namespace
