/*
 * Drives the two sheets that build one RGB image from separate channels and checks what reaches
 * the session. One sheet merges channels picked from several files; the other picks channels,
 * slice and frame from a single file that holds more than three channels. Tests set files and
 * popups as a user would, press OK or reject the sheet, then compare the session's bitmap and
 * image record with images read directly from the fixtures. Remembered choices live in the
 * settings, so they are cleared before each launch.
 */
#include "app/main_window.h"
#include "app/tandrel_nimbra_controller.h"
#include "image/image_loader.h"
#include "image/multichannel_tiff.h"
#include "image/tiff_fixture.h"
#include "panels/open_channels_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The macro has to be a string literal: it is joined with "/channels/" at compile time, and the
// file name is added at run time.
QString fixture(const char* name)
{
    return QStringLiteral(NIMBRA_TEST_DATA_DIR "/channels/") + QLatin1String(name);
}

struct LaunchedApplication
{
    LaunchedApplication()
    {
        // Has to come before the launch. A choice stored by an earlier test would otherwise preset
        // the channel sheet, whose test expects the first popup at index 1.
        QSettings().remove(QStringLiteral("ChannelChoices"));
        window.reset(loadMainWindow(controller));
        controller.applicationDidFinishLaunching();
        window->show();
    }
    // Members are destroyed in reverse order, so the window goes before the controller it was
    // loaded with.
    TandrelNimbraController controller;
    std::unique_ptr<QMainWindow> window;
};

// Looks through all descendants of the window and returns null, with a failed expectation, when
// there is no such sheet; callers assert the result before they use it. A closed sheet that is
// still waiting for deletion would be found as well.
template <typename Dialog> Dialog* openSheet(QMainWindow& window)
{
    Dialog* sheet = window.findChild<Dialog*>();
    EXPECT_TRUE(sheet);
    if (sheet) {
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    }
    return sheet;
}

// Qt emits activated() for a choice by the user but not for setCurrentIndex(), so the signal is
// sent by hand to reach the dialog's handler.
void choose(QComboBox* popup, int index)
{
    popup->setCurrentIndex(index);
    emit popup->activated(index);
}

TEST(OpenChannelsDialog, TwoFilesAndOkPutTheMergedImageIntoTheSession)
{
    LaunchedApplication app;
    QTemporaryDir dir;
    // A valid image of 2 x 2 one-byte samples, made only to disagree in size with the 96 x 96
    // fixtures.
    nimbra::test::TiffFixture small;
    small.width = 2;
    small.height = 2;
    small.samplesPerPixel = 1;
    small.photometric = 1;
    small.data = {1, 2, 3, 4};
    const QString smallPath = dir.filePath(QStringLiteral("small.tif"));
    ASSERT_TRUE(nimbra::test::writeFile(smallPath, nimbra::test::writeTiff(small)));

    app.controller.openChannels();
    auto* sheet = openSheet<OpenChannelsDialog>(*app.window);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->okButton->isEnabled());
    EXPECT_TRUE(sheet->explanation->text().contains(QLatin1String("Choose two or three")));

    sheet->setFile(0, fixture("ihc_red.tif"));
    EXPECT_EQ(sheet->fileField[0]->text(), QStringLiteral("ihc_red.tif"));
    // This file has a single channel, so there is nothing to choose and the row's channel popup
    // stays disabled.
    EXPECT_FALSE(sheet->channelPopup[0]->isEnabled());
    sheet->setFile(1, smallPath);
    EXPECT_FALSE(sheet->okButton->isEnabled());
    EXPECT_TRUE(sheet->explanation->text().contains(QLatin1String("2 x 2 pixels")))
        << sheet->explanation->text().toStdString();

    // A file that can't be read must empty the row, not leave "small.tif" standing there, and the
    // explanation has to name the file that failed.
    sheet->setFile(1, dir.filePath(QStringLiteral("missing.tif")));
    EXPECT_TRUE(sheet->fileField[1]->text().isEmpty());
    EXPECT_TRUE(sheet->explanation->text().contains(QLatin1String("missing.tif")));

    sheet->setFile(1, fixture("ihc_green.tif"));
    // Index 0 is red, which the first row already uses. Two rows of the same colour can't be
    // merged, so OK stays disabled until the second row moves to green at index 1.
    choose(sheet->colourPopup[1], 0);
    EXPECT_FALSE(sheet->okButton->isEnabled());
    EXPECT_TRUE(sheet->explanation->text().contains(QLatin1String("red")));
    choose(sheet->colourPopup[1], 1);
    ASSERT_TRUE(sheet->okButton->isEnabled()) << sheet->explanation->text().toStdString();
    EXPECT_FALSE(sheet->preview->pixmap().isNull());

    QTest::mouseClick(sheet->okButton, Qt::LeftButton);
    const nimbra::AnalysisSession& session = app.controller.state();
    ASSERT_TRUE(session.currentDisplayedImage);
    const nimbra::ReadResult rgb = nimbra::readImageFile(fixture("ihc_red_green.tif"));
    ASSERT_TRUE(rgb.image);
    // The merge of the two single-channel files has to equal, sample for sample, the fixture that
    // holds both channels as one RGB image.
    EXPECT_EQ(session.currentDisplayedImage->bitmap(), rgb.image->bitmap());
    EXPECT_TRUE(session.originalImage);
    EXPECT_TRUE(session.initialImageHasBeenSelected);
    const nimbra::ImageInfoRecord& record = session.imageInfoRecord;
    // A merged image has no file of its own, so the record's name is put together from the source
    // files and the colours they are shown in.
    EXPECT_EQ(record.imageFileName, QStringLiteral("ihc_red.tif (red) + ihc_green.tif (green)"));
    EXPECT_EQ(record.imageFolderPath, QStringLiteral(NIMBRA_TEST_DATA_DIR "/channels"));
    EXPECT_EQ(record.imageFileType, QStringLiteral("TIFF Image (channels)"));
    EXPECT_EQ(record.imageSize, (nimbra::Size{96.0f, 96.0f}));
    EXPECT_FALSE(record.isBackgroundCorrected);
}

TEST(OpenChannelsDialog, AnRgbImageOffersItsChannels)
{
    LaunchedApplication app;
    app.controller.openChannels();
    auto* sheet = openSheet<OpenChannelsDialog>(*app.window);
    ASSERT_TRUE(sheet);
    sheet->setFile(0, fixture("ihc_red_green.tif"));
    sheet->setFile(1, fixture("ihc_red.tif"));
    ASSERT_TRUE(sheet->channelPopup[0]->isEnabled());
    EXPECT_EQ(sheet->channelPopup[0]->count(), 3);
    // The row shown as red starts with the red channel: the same plane twice.
    EXPECT_EQ(sheet->channelPopup[0]->currentIndex(), 0);
    // Shows the green plane of the RGB file as red, while the other row still supplies the red
    // plane as green. The two samples of a pixel come out exchanged.
    choose(sheet->channelPopup[0], 1);
    ASSERT_TRUE(sheet->merged().image);
    EXPECT_EQ(sheet->merged().description,
              QStringLiteral("ihc_red_green.tif green (red) + ihc_red.tif (green)"));
    const nimbra::ReadResult rgb = nimbra::readImageFile(fixture("ihc_red_green.tif"));
    const nimbra::Bitmap& merged = sheet->merged().image->bitmap();
    const nimbra::Bitmap& source = rgb.image->bitmap();
    // Only the first pixel is compared: merged red is source green, and merged green is source
    // red.
    EXPECT_EQ(merged.bitmapData()[0], source.bitmapData()[1]);
    EXPECT_EQ(merged.bitmapData()[1], source.bitmapData()[0]);
    // The merged image existed only in the dialog up to here; rejecting it must leave the session
    // without an image.
    sheet->reject();
    EXPECT_FALSE(app.controller.state().currentDisplayedImage);
}

TEST(OpenChannelsDialog, AFileOfThreeChannelsOrFewerOpensWithoutAsking)
{
    LaunchedApplication app;
    EXPECT_TRUE(app.controller.applicationOpenFile(fixture("hyperstack_c2.tif")));
    // Two channels fit into red and green as they are, so the image is in the session at once and
    // the record names the assignment: channel 1 red, channel 2 green.
    EXPECT_FALSE(app.window->findChild<ChannelChoiceDialog*>());
    const nimbra::AnalysisSession& session = app.controller.state();
    ASSERT_TRUE(session.currentDisplayedImage);
    EXPECT_EQ(session.currentDisplayedImage->bitmap(),
              nimbra::readImageFile(fixture("hyperstack_c2.tif")).image->bitmap());
    EXPECT_EQ(session.imageInfoRecord.imageFileName,
              QStringLiteral("hyperstack_c2.tif channel 1 (red) + channel 2 (green)"));
}

TEST(ChannelChoiceDialog, AsksForChannelsSliceAndFrameAndRemembersTheChoice)
{
    LaunchedApplication app;
    const QString path = fixture("hyperstack_c4_z3_t2.tif");
    // The call reports success although no image is in the session yet; the sheet is still waiting
    // for an answer.
    EXPECT_TRUE(app.controller.applicationOpenFile(path));
    auto* sheet = openSheet<ChannelChoiceDialog>(*app.window);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(app.controller.state().currentDisplayedImage);
    // Index 0 means no channel, so index n is channel n, and four channels make five entries. The
    // slice popup has three slices and, as its last entry, their maximum, which makes four.
    EXPECT_EQ(sheet->channelPopup[0]->currentIndex(), 1);
    EXPECT_EQ(sheet->channelPopup[0]->count(), 5);
    EXPECT_EQ(sheet->slicePopup->count(), 4);
    EXPECT_TRUE(sheet->framePopup->isVisibleTo(sheet));

    // With no channel chosen for any colour there is nothing to merge, and OK must be disabled.
    for (QComboBox* popup : sheet->channelPopup)
        choose(popup, 0);
    EXPECT_FALSE(sheet->okButton->isEnabled());
    // Channel 4 goes to red and channel 1 to blue, with green left empty. Slice index 3 is the
    // maximum of the three slices; frame index 1 is the second frame.
    choose(sheet->channelPopup[0], 4);
    choose(sheet->channelPopup[2], 1);
    choose(sheet->slicePopup, 3);
    choose(sheet->framePopup, 1);
    ASSERT_TRUE(sheet->okButton->isEnabled());
    // Copied before the click, because the sheet may be disposed of once it is accepted.
    const nimbra::ChannelChoice chosen = sheet->choice();
    QTest::mouseClick(sheet->okButton, Qt::LeftButton);

    const nimbra::AnalysisSession& session = app.controller.state();
    ASSERT_TRUE(session.currentDisplayedImage);
    const nimbra::MergedChannels expected = nimbra::readMultichannelTiff(path, chosen);
    ASSERT_TRUE(expected.image);
    EXPECT_EQ(session.currentDisplayedImage->bitmap(), expected.image->bitmap());
    EXPECT_EQ(session.imageInfoRecord.imageFileName,
              QStringLiteral("hyperstack_c4_z3_t2.tif channel 4 (red) + channel 1 (blue), maximum "
                             "of 3 slices, frame 2 of 2"));
    // Deletes the accepted sheet if that is still pending; otherwise openSheet() could find it
    // again instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The next file of the same shape starts from that choice; cancelling changes nothing.
    EXPECT_TRUE(app.controller.applicationOpenFile(path));
    auto* again = openSheet<ChannelChoiceDialog>(*app.window);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->choice(), chosen);
    again->reject();
    // The session is held by reference, so this reads the state after the sheet was rejected,
    // which must still show the earlier image.
    EXPECT_EQ(session.currentDisplayedImage->bitmap(), expected.image->bitmap());
}

} // namespace
