/*
 * Runs the statistics panel against a synthetic image of cells and compares its fields with
 * results computed directly by the analysis functions. A fixture launches the application; its
 * helpers open an image and then the panel. From there the tests follow the numbers into the
 * density view, the background correction, the significance test and the saved text file. Results
 * belong to one image and one channel pair, so several tests change either of them and check that
 * the old numbers disappear. The image is computed without random input, so a test can build it
 * again for comparison.
 */
#include "analysis/number_format.h"
#include "analysis/scatter_gram.h"
#include "analysis/statistics/colocalization_statistics.h"
#include "analysis/test_images.h"
#include "app/main_window.h"
#include "app/tandrel_nimbra_controller.h"
#include "panels/statistics_controller.h"
#include "roi/cropping_image_view.h"
#include "roi/scatter_gram_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Lets GoogleTest print the text of a QString in its messages. It stands outside the unnamed
// namespace because GoogleTest looks it up in the namespace of QString, which is the global one.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using nimbra::test::sampleAt;

// Green (X of pair 0) in soft blobs, red following it with an offset, blue unrelated, and a dim
// uneven background, so that the thresholds fall inside the range.
nimbra::Bitmap cellsBitmap()
{
    nimbra::Bitmap bitmap = nimbra::test::makeBitmap(48, 36, nimbra::test::Layout::meshed3);
    for (int row = 0; row < 36; ++row)
        for (int x = 0; x < 48; ++x) {
            // Negative products are cut to 0, so the background between the blobs is flat and blob
            // runs from 0 to 1.
            const double blob = std::max(0.0, std::sin(x / 5.0) * std::cos(row / 4.0));
            // Noise is 0 to 16, so green is at most 10 + 16 + 200 = 226 and red at most 20 + 10 +
            // 150 = 180; neither overflows its byte. The first pixel has no blob and no noise,
            // which gives green 10, red 20 and blue 0.
            const int noise = (x * 7 + row * 13) % 17;
            sampleAt(bitmap, x, row, 1) = static_cast<std::uint8_t>(10 + noise + 200 * blob);
            sampleAt(bitmap, x, row, 0) =
                static_cast<std::uint8_t>(20 + (noise * 3) % 11 + 150 * blob);
            sampleAt(bitmap, x, row, 2) = static_cast<std::uint8_t>((x * row) % 64);
        }
    return bitmap;
}

struct StatisticsWindow : testing::Test
{
    StatisticsWindow()
    {
        window.reset(loadMainWindow(controller));
        controller.applicationDidFinishLaunching();
    }

    // Does by hand what opening a file would have to bring about: the view gets the image, the
    // session copies it as the original, and imageChanged() has it analysed. The view must come
    // first, since the later steps work on the image it shows.
    void openImage(nimbra::Bitmap bitmap)
    {
        controller.roiPreview->setImage(nimbra::Image(std::move(bitmap)));
        controller.createCopyOfOriginal();
        controller.imageChanged(nullptr);
    }

    // Shows the panel before asking for its controller, because the pointer is dereferenced
    // without a check.
    StatisticsController& panel()
    {
        controller.showStatisticsPanel();
        return *controller.statisticsController();
    }

    // Declared before the window so that it is destroyed after it.
    TandrelNimbraController controller;
    std::unique_ptr<QMainWindow> window;
};

TEST_F(StatisticsWindow, MenuItemOnceAnImageIsOpen)
{
    EXPECT_FALSE(controller.validateMenuItem(controller.menu.showStatisticsPanel));
    openImage(cellsBitmap());
    EXPECT_TRUE(controller.validateMenuItem(controller.menu.showStatisticsPanel));
    // The item must already be enabled in its own right, since trigger() does nothing on a
    // disabled action.
    EXPECT_TRUE(controller.menu.showStatisticsPanel->isEnabled());
    controller.menu.showStatisticsPanel->trigger();
    ASSERT_NE(controller.statisticsController(), nullptr);
    EXPECT_TRUE(controller.statisticsController()->window()->isVisible());
}

TEST_F(StatisticsWindow, CalculateShowsTheStatisticsOfTheCurrentPass)
{
    openImage(cellsBitmap());
    StatisticsController& p = panel();
    // Opening the panel calculates nothing: the fields stay empty and there is nothing to save
    // until the button is pressed.
    EXPECT_TRUE(p.costesT1->text().isEmpty());
    EXPECT_FALSE(p.saveButton->isEnabled());
    QTest::mouseClick(p.calculateButton, Qt::LeftButton);

    const nimbra::Bitmap bitmap = cellsBitmap();
    // Computed past the panel, over the whole image and for pair 0, which has green as X and red
    // as Y. That is why T1 is labelled Green and T2 Red below.
    const nimbra::ColocalizationStatistics expected = nimbra::calculateStatistics(
        nimbra::calculateScatterGram(bitmap, nimbra::test::geometryOf(bitmap),
                                     nimbra::test::wholeImage(bitmap), 0)
            .histogram);
    // Without found thresholds the comparisons below would say nothing about them, so the test
    // stops here.
    ASSERT_TRUE(expected.costes.found);
    ASSERT_TRUE(p.statistics());
    EXPECT_EQ(p.costesT1->text(), QString::number(expected.costes.T1));
    EXPECT_EQ(p.costesT2->text(), QString::number(expected.costes.T2));
    // The coefficients go through the panel's own number format, so both sides are rounded alike.
    EXPECT_EQ(p.slope->text(), nimbra::formatCoefficient(expected.costes.slope));
    EXPECT_EQ(p.thresholdM1->text(), nimbra::formatCoefficient(expected.costes.tM1));
    EXPECT_EQ(p.spearmanRho->text(), nimbra::formatCoefficient(expected.spearmanRho));
    EXPECT_EQ(p.icq->text(), nimbra::formatCoefficient(expected.icq));
    EXPECT_EQ(p.costesT1Label->text(), QStringLiteral("T1 (Green):"));
    EXPECT_EQ(p.costesT2Label->text(), QStringLiteral("T2 (Red):"));
    EXPECT_TRUE(p.saveButton->isEnabled());
    EXPECT_TRUE(p.useAsBackgroundButton->isEnabled());

    // The other search is applied at once.
    p.thresholdSearchPopUpMenu->setCurrentIndex(1);
    // Setting the index in code does not emit activated(), so the signal is sent by hand as if the
    // user had chosen the entry.
    emit p.thresholdSearchPopUpMenu->activated(1);
    EXPECT_EQ(p.statistics()->costes.search, nimbra::ThresholdSearch::bisection);

    // A new pair makes the numbers another scatter gram's: they go.
    controller.channelsPopupMenu->setCurrentIndex(3); // Red / Green
    // Called directly because the index was set in code, which Qt does not report as a choice by
    // the user.
    controller.getChannelsRGBCombo();
    EXPECT_FALSE(p.statistics());
    EXPECT_TRUE(p.costesT1->text().isEmpty());
    // The labels follow the new pair although no numbers have been calculated for it.
    EXPECT_EQ(p.costesT1Label->text(), QStringLiteral("T1 (Red):"));
}

TEST_F(StatisticsWindow, DensityViewWithTheThresholdLines)
{
    openImage(cellsBitmap());
    TROI_ScatterGramCroppingImageView* view = controller.scatterGramGraph;
    EXPECT_TRUE(view->densityPicture().isNull());
    // setChecked() emits toggled() but not clicked(), so a view connected to clicked() alone would
    // fail here.
    controller.densityViewCheckbox->setChecked(true);
    EXPECT_TRUE(view->isDensityView());
    EXPECT_EQ(view->densityPicture(),
              nimbra::densityImage(controller.state().scatterGram.histogram));
    // What is saved stays the painted scatter gram.
    EXPECT_TRUE(view->image()->sharesPixelsWith(*controller.state().scatterGramImage()) ||
                view->image()->bitmap() == controller.state().scatterGramImage()->bitmap());

    StatisticsController& p = panel();
    p.calculateStatistics();
    // The overlay appears only with calculated statistics and takes its two lines from the same
    // thresholds that the panel shows.
    ASSERT_TRUE(view->statisticsOverlay());
    EXPECT_EQ(view->statisticsOverlay()->T1, p.statistics()->costes.T1);
    EXPECT_EQ(view->statisticsOverlay()->T2, p.statistics()->costes.T2);
    view->repaint();

    controller.channelsPopupMenu->setCurrentIndex(1); // Blue / Red
    controller.getChannelsRGBCombo();
    // Thresholds of the old pair would be wrong on the new scatter gram, so the lines go, while
    // the density picture is made again from the new histogram.
    EXPECT_FALSE(view->statisticsOverlay());
    EXPECT_EQ(view->densityPicture(),
              nimbra::densityImage(controller.state().scatterGram.histogram));
    controller.densityViewCheckbox->setChecked(false);
    EXPECT_TRUE(view->densityPicture().isNull());
}

TEST_F(StatisticsWindow, UseAsBackgroundLevelsCorrectsThePairsChannels)
{
    openImage(cellsBitmap());
    StatisticsController& p = panel();
    p.calculateStatistics();
    // A copy, because the click below makes the panel drop its statistics.
    const nimbra::CostesThresholds costes = p.statistics()->costes;
    ASSERT_TRUE(costes.found);
    // Outside the blobs green runs from 10 to 26 and red from 20 to 30. Thresholds above 20 and 25
    // therefore make sure that some samples lie below them.
    ASSERT_GT(costes.T1, 20);
    ASSERT_GT(costes.T2, 25);
    QTest::mouseClick(p.useAsBackgroundButton, Qt::LeftButton);

    const nimbra::Bitmap before = cellsBitmap();
    const nimbra::Bitmap& after = *controller.state().displayedBitmap();
    int zeroedGreen = 0;
    for (int row = 0; row < 36; ++row)
        for (int x = 0; x < 48; ++x) {
            const auto sample = [&](const nimbra::Bitmap& b, int c) {
                return sampleAt(b, x, row, c);
            };
            const int green = sample(before, 1);
            const int red = sample(before, 0);
            // A sample at or above its level keeps its value and one below becomes 0; nothing is
            // subtracted. With T1 = 21, for instance, green 20 turns to 0 and 21 stays 21. T1
            // applies to green and T2 to red, as in pair 0.
            EXPECT_EQ(sample(after, 1), green >= costes.T1 ? green : 0);
            EXPECT_EQ(sample(after, 0), red >= costes.T2 ? red : 0);
            // Blue is not part of the pair and must come through unchanged.
            EXPECT_EQ(sample(after, 2), sample(before, 2));
            zeroedGreen += green < costes.T1 ? 1 : 0;
        }
    // Makes sure the loop has seen samples that were really set to zero, not just an unchanged
    // image.
    EXPECT_GT(zeroedGreen, 0);
    EXPECT_TRUE(controller.state().imageInfoRecord.isBackgroundCorrected);
    // The session analysed the corrected image; the numbers of the old one are gone.
    EXPECT_EQ(controller.state().scatterGram.histogram.count(false, 0, 0) +
                  controller.state().scatterGram.histogram.count(true, 0, 0),
              [&] {
                  // Counts the pixels that are 0 in both channels of the pair; each comparison
                  // adds 0 or 1. The histogram keeps two counts for that cell, and their sum has
                  // to match.
                  std::int64_t black = 0;
                  for (int row = 0; row < 36; ++row)
                      for (int x = 0; x < 48; ++x)
                          black +=
                              sampleAt(after, x, row, 0) == 0 && sampleAt(after, x, row, 1) == 0;
                  return black;
              }());
    EXPECT_FALSE(p.statistics());
    EXPECT_FALSE(p.useAsBackgroundButton->isEnabled());
}

TEST_F(StatisticsWindow, SignificanceOffTheMainThread)
{
    openImage(cellsBitmap());
    StatisticsController& p = panel();
    p.blockSizeField->setValue(4);
    p.randomisationsField->setValue(30);
    QTest::mouseClick(p.testSignificanceButton, Qt::LeftButton);
    // The panel must be in its running state as soon as the click returns: the settings are locked
    // and only cancelling is possible. The result is looked at only after the wait below.
    EXPECT_TRUE(p.isTestingSignificance());
    EXPECT_FALSE(p.testSignificanceButton->isEnabled());
    EXPECT_TRUE(p.cancelButton->isEnabled());
    EXPECT_FALSE(p.blockSizeField->isEnabled());
    p.waitForSignificanceTest();

    nimbra::SignificanceSettings settings;
    settings.blockSize = 4;
    settings.randomisations = 30;
    const nimbra::Bitmap bitmap = cellsBitmap();
    // Runs the same test directly with equal settings. Comparing the randomised coefficients one
    // by one works only while equal settings give the same random sequence.
    const nimbra::SignificanceResult expected = nimbra::costesSignificance(
        bitmap, nimbra::test::geometryOf(bitmap), nimbra::test::wholeImage(bitmap), 0, settings);
    // Calculate was never pressed here, so the significance test has to supply the other
    // statistics too.
    ASSERT_TRUE(p.statistics());
    ASSERT_TRUE(p.statistics()->significance);
    EXPECT_EQ(p.statistics()->significance->randomisedR, expected.randomisedR);
    EXPECT_EQ(p.costesP->text(), nimbra::formatCoefficient(expected.P));
    EXPECT_FALSE(p.cancelButton->isEnabled());
    EXPECT_TRUE(p.testSignificanceButton->isEnabled());

    // Saved with the thresholds; the settings are kept for the next window.
    QTemporaryDir dir;
    // The path has no suffix; "_Statistics.txt" is added to it when the file is written.
    p.outputStatistics(dir.filePath(QStringLiteral("cells")));
    QFile file(dir.filePath(QStringLiteral("cells_Statistics.txt")));
    // Opened without the text flag, so line ends are not translated and the bytes can be compared
    // exactly.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text, nimbra::statisticsText(*p.statistics()));
    EXPECT_TRUE(text.contains("Block size\t4\n"));
    EXPECT_EQ(QSettings().value(QStringLiteral("Statistics/Block Size")).toInt(), 4);

    // The note on the test goes with the results when the pair changes.
    EXPECT_FALSE(p.significanceText->text().isEmpty());
    controller.channelsPopupMenu->setCurrentIndex(1);
    controller.getChannelsRGBCombo();
    EXPECT_TRUE(p.significanceText->text().isEmpty());
    EXPECT_TRUE(p.costesP->text().isEmpty());
}

TEST_F(StatisticsWindow, CancelledOrOverTakenTestsLeaveNoResult)
{
    nimbra::Bitmap big = nimbra::test::randomBitmap(200, 150, nimbra::test::Layout::meshed3, 4);
    openImage(std::move(big));
    StatisticsController& p = panel();
    // So many randomisations that the test is still running when Cancel is clicked.
    p.randomisationsField->setValue(100000);
    p.testSignificance();
    QTest::mouseClick(p.cancelButton, Qt::LeftButton);
    p.waitForSignificanceTest();
    // Cancelling drops only the significance; the statistics themselves must still exist, or this
    // line would dereference null.
    EXPECT_FALSE(p.statistics()->significance);
    EXPECT_TRUE(p.costesP->text().isEmpty());
    EXPECT_EQ(p.significanceText->text(), QStringLiteral("The test was cancelled."));

    // The pair changes while the test runs: its result is not shown for the new pair.
    p.randomisationsField->setValue(50);
    p.testSignificance();
    // Changed before the wait, so the result arrives when the panel already belongs to another
    // pair.
    controller.channelsPopupMenu->setCurrentIndex(4); // Blue / Green
    controller.getChannelsRGBCombo();
    p.waitForSignificanceTest();
    // The change of pair has removed the statistics, and the late result must not bring them back.
    EXPECT_FALSE(p.statistics());
    EXPECT_TRUE(p.costesP->text().isEmpty());
    EXPECT_EQ(
        p.significanceText->text(),
        QStringLiteral(
            "The image or the channel pair changed during the test; its result was discarded."));
}

TEST_F(StatisticsWindow, FailedSaveIsReported)
{
    openImage(cellsBitmap());
    StatisticsController& p = panel();
    p.calculateStatistics();
    const nimbra::WriteResult result =
        p.writeStatistics(QStringLiteral("/nonexistent-folder/x_Statistics.txt"));
    EXPECT_FALSE(result.ok());
    // The alert is found as a child of the panel's window while the test goes on, so it must not
    // be one that blocks until it is answered.
    const QList<QMessageBox*> alerts = p.window()->findChildren<QMessageBox*>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front()->informativeText(), result.error);
    alerts.front()->close();
}

// The save panel of the statistics, once open; null when none is.
QFileDialog* openSavePanel(StatisticsController& p)
{
    p.saveStatistics();
    const QList<QFileDialog*> panels = p.window()->findChildren<QFileDialog*>();
    // Children are listed in the order they were added, so the last one is the panel just opened,
    // even if an earlier one has not been deleted yet.
    return panels.isEmpty() ? nullptr : panels.back();
}

TEST_F(StatisticsWindow, SavePanelStartsBesideTheResultsOfTheShownImage)
{
    openImage(cellsBitmap());
    StatisticsController& p = panel();
    p.calculateStatistics();
    QTemporaryDir dir;
    const QString results = dir.filePath(QStringLiteral("cells"));
    // Saves the coefficients under this base name with ".xls" added, which gives the image a place
    // that the save panel can start from.
    controller.outputPixelCoefficientData(results);
    ASSERT_TRUE(QFile::exists(results + QStringLiteral(".xls")));

    QFileDialog* save = openSavePanel(p);
    ASSERT_NE(save, nullptr);
    // The proposal is the base name without a suffix, so both result files end up side by side.
    EXPECT_EQ(save->selectedFiles(), QStringList{results});
    // QFileDialog declares accept() as protected. Through the base class it can be called, and
    // virtual dispatch still runs the version of QFileDialog.
    static_cast<QDialog*>(save)->accept(); // QFileDialog hides it
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("cells_Statistics.txt"))));

    // Another image has no results saved yet.
    openImage(cellsBitmap());
    // Opening the image has removed the statistics, so they are calculated again before saving.
    p.calculateStatistics();
    save = openSavePanel(p);
    ASSERT_NE(save, nullptr);
    ASSERT_EQ(save->selectedFiles().size(), 1);
    // Only the file name is compared; the folder that the panel starts in is left open.
    EXPECT_EQ(QFileInfo(save->selectedFiles().front()).fileName(), QStringLiteral("untitled"));
    save->reject();
}

} // namespace
