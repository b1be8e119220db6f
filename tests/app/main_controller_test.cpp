/*
 * Drives the main controller through its menus, buttons, notifications and file opening, then
 * compares its state with what the views show. Each test launches an application of its own, or
 * one per case, and writes the image files it needs to a temporary directory. Several tests run a
 * table of named cases, and where the cases share one application each starts from what the last
 * one left. The recent documents list and the help viewer are shared instances that outlive an
 * application, so tests that depend on them clear or reset them first.
 */
#include "app/help_viewer.h"
#include "app/notification_names.h"
#include "app/recent_documents.h"
#include "background/background_controller.h"
#include "panels/show_image_info_controller.h"
#include "roi/crop_marker.h"
#include "roi/cropping_image_view.h"
#include "roi/scatter_gram_view.h"
#include "support/gui_fixtures.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using nimbra::test::LaunchedApplication;
using nimbra::test::Rgb;

// Every command whose enabling depends on the state, and the rest.
struct MenuState
{
    const char* name;
    // Takes the application from the previous entry's state to this one.
    std::function<void(LaunchedApplication&)> action;
    // Expected for the commands that need an image: image info, background correction, page layout
    // and print.
    bool imageLoaded;
    // Expected for restoring the original, which needs a correction as well as an image.
    bool restoreEnabled;
};

TEST(MainController, MenuItemsFollowTheWorkingImages)
{
    QTemporaryDir dir;
    const QString first = nimbra::test::writeTiffImage(
        dir.filePath("first.tif"), nimbra::test::uniformImage(4, 3, {10, 80, 120}));
    const QString second = nimbra::test::writeTiffImage(
        dir.filePath("second.tif"), nimbra::test::uniformImage(2, 2, {90, 20, 5}));
    // The menu command has to come first, since it brings up the background controller whose
    // button is clicked. The ASSERT leaves just this lambda when it fails.
    const auto applyCorrection = [](LaunchedApplication& app) {
        app.controller.menu.performBackgroundCorrection->trigger();
        ASSERT_TRUE(app.controller.backgroundController());
        app.controller.backgroundController()->applyButton->click();
    };
    // The entries run in order on one application and must not be rearranged: the restore needs
    // the correction before it, and the second load has to follow a correction to show that
    // loading clears the flag.
    const std::vector<MenuState> states = {
        {"before any image", [](LaunchedApplication&) {}, false, false},
        {"after a load",
         [&](LaunchedApplication& app) { app.controller.applicationOpenFile(first); }, true, false},
        {"after a background correction", applyCorrection, true, true},
        {"after a restore",
         [](LaunchedApplication& app) { app.controller.menu.restoreImageToOriginal->trigger(); },
         true, false},
        {"after another correction", applyCorrection, true, true},
        {"a second load is not corrected",
         [&](LaunchedApplication& app) { app.controller.applicationOpenFile(second); }, true,
         false},
    };

    LaunchedApplication app;
    const MenuCommands& m = app.controller.menu;
    for (const MenuState& state : states) {
        SCOPED_TRACE(state.name);
        state.action(app);
        EXPECT_EQ(app.controller.initialImageHasBeenSelected(), state.imageLoaded);
        for (QAction* item :
             {m.showImageInfoPanel, m.performBackgroundCorrection, m.runPageLayout, m.print}) {
            // The validation answer and the action's own enabled state are compared separately. No
            // menu is opened here, so the actions must already have been updated by the state
            // change itself.
            EXPECT_EQ(app.controller.validateMenuItem(item), state.imageLoaded)
                << item->objectName().toStdString();
            EXPECT_EQ(item->isEnabled(), state.imageLoaded) << item->objectName().toStdString();
        }
        EXPECT_EQ(app.controller.validateMenuItem(m.restoreImageToOriginal), state.restoreEnabled);
        EXPECT_EQ(m.restoreImageToOriginal->isEnabled(), state.restoreEnabled);
        // These stay enabled in every state, even before any image is loaded.
        for (QAction* item :
             {m.openDocument, m.saveResults, m.quit, m.cut, m.copy, m.paste, m.showPreferencePanel,
              m.showAboutBox, m.showHelp, m.showKeyboardShortcutHelp, m.showHotTipsHelp,
              m.openHotTipsWebSite, m.visitWebsite, m.provideFeedbackViaEmail}) {
            EXPECT_TRUE(app.controller.validateMenuItem(item)) << item->objectName().toStdString();
            EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        }
    }
}

TEST(MainController, MenusValidateTheirItemsWhenTheyOpen)
{
    LaunchedApplication app;
    QAction* print = app.controller.menu.print;
    const QList<QObject*> holders = print->associatedObjects();
    // An action can sit in several widgets, so the menu is picked out by type.
    auto it = std::find_if(holders.begin(), holders.end(),
                           [](QObject* o) { return qobject_cast<QMenu*>(o) != nullptr; });
    ASSERT_NE(it, holders.end());
    auto* fileMenu = qobject_cast<QMenu*>(*it);
    // Puts the item in the wrong state on purpose. No image is loaded, so opening the menu has to
    // disable it again.
    print->setEnabled(true);
    Q_EMIT fileMenu->aboutToShow();
    EXPECT_FALSE(print->isEnabled());
}

TEST(MainController, PastedImageArrivesOnlyFromTheImageView)
{
    LaunchedApplication app;
    TandrelNimbraController& c = app.controller;
    const nimbra::Image pasted = nimbra::test::uniformImage(3, 2, {0, 200, 0});

    // Another object announcing a new selection changes nothing, even with a new image in view.
    c.roiPreview->setImage(pasted);
    // The address of this local serves as a sender that is certainly not the image view.
    int other = 0;
    nimbra::NotificationCenter::defaultCenter().postNotification(
        nimbra::imageSelectionChangedNotification, static_cast<const void*>(&other));
    EXPECT_FALSE(c.initialImageHasBeenSelected());
    EXPECT_FALSE(c.currentDisplayedImage());

    QApplication::clipboard()->setImage(nimbra::toQImage(pasted.bitmap()));
    // Now the view itself takes in the image and announces it, and the controller accepts the same
    // picture it ignored above.
    c.roiPreview->paste();
    EXPECT_TRUE(c.initialImageHasBeenSelected());
    ASSERT_TRUE(c.currentDisplayedImage());
    EXPECT_EQ(nimbra::test::pixelsOf(c.currentDisplayedImage()->bitmap()),
              nimbra::test::pixelsOf(pasted.bitmap()));
    EXPECT_EQ(c.state().imageInfoRecord.imageSize, (nimbra::Size{3, 2}));
    // A pasted image comes from no file, so the name is null and not merely empty.
    EXPECT_TRUE(c.state().imageInfoRecord.imageFileName.isNull());
    // All 3 × 2 = 6 pixels have green 200 and red 0.
    EXPECT_EQ(c.xAxisPixelCountText->text(), "6") << "pair 0 counts the green pixels on X";
}

TEST(MainController, PasteCommandPastesIntoTheImageView)
{
    LaunchedApplication app;
    TandrelNimbraController& c = app.controller;
    QApplication::clipboard()->setImage(
        nimbra::toQImage(nimbra::test::uniformImage(2, 2, {7, 8, 9}).bitmap()));
    c.menu.paste->trigger();
    ASSERT_TRUE(c.currentDisplayedImage());
    // The image is uniform, so one pixel is enough, and its three different values would reveal
    // swapped channels.
    EXPECT_EQ(nimbra::test::pixelAt(c.currentDisplayedImage()->bitmap(), 1, 1), (Rgb{7, 8, 9}));
}

TEST(MainController, ColourChangeFromAnySenderReplacesTheMarker)
{
    int someObject = 0;
    // One sender of each kind a notification can carry here: none, a pointer and a string.
    const std::vector<std::pair<const char*, nimbra::NotificationObject>> senders = {
        {"no object", {}},
        {"another object", static_cast<const void*>(&someObject)},
        {"a string", QStringLiteral("somebody")},
    };
    LaunchedApplication app;
    TandrelNimbraController& c = app.controller;
    nimbra::UserPreferences& prefs = c.userPreferences();
    float opacity = 0.1f;
    for (const auto& [name, sender] : senders) {
        SCOPED_TRACE(name);
        // A drag makes a selection that is not empty; without it the later check that the
        // selection was cleared would prove nothing.
        c.scatterGramGraph->mouseDown({{10, 10}, 1, {}});
        c.scatterGramGraph->mouseUp({{60, 50}, 1, {}});
        ASSERT_FALSE(nimbra::isEmptyRect(c.scatterGramGraph->selectedRectSize()));
        const TROI_CropMarker* before = c.scatterGramGraph->selectionMarker();
        prefs.roiBorderColor = QColor(Qt::blue);
        prefs.roiFillColor = QColor(Qt::green);
        // Raises the running value and stores it, giving about 0.3, 0.5 and 0.7 over the three
        // rounds. A marker kept from an earlier round would therefore have the wrong fill.
        prefs.roiOpacity = opacity += 0.2f;

        nimbra::NotificationCenter::defaultCenter().postNotification(
            nimbra::roiColorChangedNotification, sender);

        const TROI_CropMarker* after = c.scatterGramGraph->selectionMarker();
        // Compares addresses alone; the old marker is not read after the notification.
        EXPECT_NE(after, before);
        EXPECT_TRUE(nimbra::isEmptyRect(c.scatterGramGraph->selectedRectSize()));
        EXPECT_EQ(after->strokeColor(), QColor(Qt::blue));
        QColor fill(Qt::green);
        // The opacity goes into the alpha of the fill, while the border stays fully opaque.
        fill.setAlphaF(opacity);
        EXPECT_EQ(after->fillColor(), fill);
    }
}

TEST(MainController, OnlyTheImageInfoPanelsCloseReleasesItsController)
{
    LaunchedApplication app;
    TandrelNimbraController& c = app.controller;
    c.showImageInfoPanel();
    ShowImageInfoController* panel = c.showImageInfoController();
    ASSERT_TRUE(panel);
    int someObject = 0;
    // A missing sender, the name of another window and an unrelated pointer must all leave the
    // panel's controller in place.
    for (const nimbra::NotificationObject& sender :
         {nimbra::NotificationObject{}, nimbra::NotificationObject{QStringLiteral("showPrefs")},
          nimbra::NotificationObject{static_cast<const void*>(&someObject)}}) {
        nimbra::NotificationCenter::defaultCenter().postNotification(
            nimbra::windowCloseNotification, sender);
        EXPECT_EQ(c.showImageInfoController(), panel);
    }
    // The string is what identifies the closing panel, so it has to match the name the controller
    // expects.
    nimbra::NotificationCenter::defaultCenter().postNotification(nimbra::windowCloseNotification,
                                                                 QStringLiteral("showImageInfo"));
    EXPECT_EQ(c.showImageInfoController(), nullptr);
}

// What the window shows and records of the current image, to compare before and after.
struct Snapshot
{
    // Copies everything at once, so later changes in the controller do not reach the snapshot. The
    // image copies are kept to compare pixel storage later.
    explicit Snapshot(const TandrelNimbraController& c)
        : shown(c.roiPreview->image()), current(c.currentDisplayedImage()),
          info(c.state().imageInfoRecord), counts(c.state().scatterGram.counts),
          sums(c.state().scatterGram.sums), text(nimbra::resultsText(c.state().resultFields())),
          initialImage(c.initialImageHasBeenSelected()),
          recent(nimbra::RecentDocuments::shared().paths())
    {}

    // Takes a second snapshot and compares the two member by member. The checks are not fatal, so
    // one run reports all differences.
    void expectUnchanged(const TandrelNimbraController& c) const
    {
        const Snapshot now(c);
        EXPECT_EQ(now.shown.has_value(), shown.has_value());
        // The pixels are compared when both sides hold an image; a change from none to one, or
        // back, has already failed above.
        if (shown && now.shown) {
            // Asks for the same pixel storage and not just equal pixels, so replacing the image
            // with an identical one counts as a change.
            EXPECT_TRUE(now.shown->sharesPixelsWith(*shown));
        }
        EXPECT_EQ(now.current.has_value(), current.has_value());
        if (current && now.current) {
            EXPECT_TRUE(now.current->sharesPixelsWith(*current));
        }
        // The record is compared field by field, so a field added to it needs a line here to be
        // covered.
        EXPECT_EQ(now.info.imageFileName, info.imageFileName);
        EXPECT_EQ(now.info.imageFolderPath, info.imageFolderPath);
        EXPECT_EQ(now.info.imageFileType, info.imageFileType);
        EXPECT_EQ(now.info.imageFileSizeKB, info.imageFileSizeKB);
        EXPECT_EQ(now.info.imageSize, info.imageSize);
        EXPECT_EQ(now.info.imageBitDepth, info.imageBitDepth);
        EXPECT_EQ(now.info.horizontalDPI, info.horizontalDPI);
        EXPECT_EQ(now.info.verticalDPI, info.verticalDPI);
        EXPECT_EQ(now.info.isBackgroundCorrected, info.isBackgroundCorrected);
        EXPECT_EQ(now.counts, counts);
        EXPECT_EQ(now.sums, sums);
        EXPECT_EQ(now.text, text);
        EXPECT_EQ(now.initialImage, initialImage);
        EXPECT_EQ(now.recent, recent);
    }

    std::optional<nimbra::Image> shown;
    std::optional<nimbra::Image> current;
    nimbra::ImageInfoRecord info;
    nimbra::ColourClassCounts counts;
    nimbra::CoefficientSums sums;
    // The result fields as text, which catches a change in the computed values or in how they are
    // shown.
    QString text;
    bool initialImage;
    QStringList recent;
};

struct BadFile
{
    const char* name;
    // Relative to the test's temporary directory, and expected to appear in the alert's text.
    const char* fileName;
    std::optional<QByteArray> contents; // none: the file does not exist
};

TEST(MainController, UnreadableFileIsReportedAndChangesNothing)
{
    // An empty QByteArray still creates a file of zero bytes, unlike nullopt, which writes
    // nothing.
    const std::vector<BadFile> files = {
        {"missing file", "missing.tif", std::nullopt},
        {"empty file", "empty.tif", QByteArray()},
        {"text file", "notes.tif", QByteArray("these are not pixels\n")},
    };
    QTemporaryDir dir;
    const QString good = nimbra::test::writeTiffImage(
        dir.filePath("good.tif"), nimbra::test::uniformImage(5, 4, {30, 60, 90}));
    // Runs once with nothing loaded and once with an image to protect.
    for (const bool imageBefore : {false, true}) {
        // The list outlives each application, so without clearing it the second pass could start
        // with old entries.
        nimbra::RecentDocuments::shared().clear();
        LaunchedApplication app;
        TandrelNimbraController& c = app.controller;
        if (imageBefore) {
            c.applicationOpenFile(good);
            ASSERT_EQ(nimbra::RecentDocuments::shared().paths(), QStringList{good});
            // Puts the coefficients among the results that a failed load must leave alone.
            c.calculateCoefficients();
        }
        for (const BadFile& file : files) {
            SCOPED_TRACE(std::string(file.name) + (imageBefore ? " after an image" : " first"));
            const QString path = dir.filePath(file.fileName);
            if (file.contents) {
                // The file object ends with this block, which closes the file and writes out its
                // contents before the controller opens it.
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(*file.contents);
            }
            const Snapshot before(c);
            // The result is true although nothing loads: the failure reaches the user through the
            // alert and not through the return value.
            EXPECT_TRUE(c.applicationOpenFile(path));

            // The call above has already returned, so the alert is open without blocking the test.
            auto* alert = nimbra::test::activeModal<QMessageBox>();
            ASSERT_TRUE(alert);
            EXPECT_TRUE(alert->text().contains(QString::fromLatin1(file.fileName)))
                << alert->text().toStdString();
            // Each alert is answered before the next file, so the one found in the next round
            // belongs to that file.
            EXPECT_TRUE(nimbra::test::answerModal(QStringLiteral("OK")));
            EXPECT_FALSE(nimbra::test::activeModal<QMessageBox>());
            before.expectUnchanged(c);
        }
    }
}

TEST(MainController, OpenedFileBecomesTheFirstRecentDocument)
{
    nimbra::RecentDocuments::shared().clear();
    QTemporaryDir dir;
    const QString a = nimbra::test::writeTiffImage(dir.filePath("a.tif"),
                                                   nimbra::test::uniformImage(2, 2, {1, 2, 3}));
    const QString b = nimbra::test::writeTiffImage(dir.filePath("b.tif"),
                                                   nimbra::test::uniformImage(2, 2, {4, 5, 6}));
    LaunchedApplication app;
    app.controller.applicationOpenFile(a);
    app.controller.applicationOpenFile(b);
    app.controller.applicationOpenFile(a);
    // Opening a again moves it to the front and adds no second entry: the list goes from a to b, a
    // and then to a, b.
    EXPECT_EQ(nimbra::RecentDocuments::shared().paths(), (QStringList{a, b}));
    // The record holds the bare file name, while the recent list holds full paths.
    EXPECT_EQ(app.controller.state().imageInfoRecord.imageFileName, "a.tif");
}

TEST(MainController, OpenCommandLoadsTheChosenFileOnly)
{
    QTemporaryDir dir;
    const QString path = nimbra::test::writeTiffImage(
        dir.filePath("chosen.tif"), nimbra::test::uniformImage(3, 3, {9, 99, 199}));
    for (const QDialogButtonBox::StandardButton answer :
         {QDialogButtonBox::Cancel, QDialogButtonBox::Open}) {
        SCOPED_TRACE(answer == QDialogButtonBox::Open ? "open" : "cancel");
        // A new application for each answer, so nothing carries over from cancel to open.
        LaunchedApplication app;
        app.window->show();
        app.controller.menu.openDocument->trigger();
        auto* panel = nimbra::test::activeModal<QFileDialog>();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->nameFilters().join(' ').contains("*.tif"));
        // The file is selected in both rounds, leaving the button as the one difference between
        // them.
        panel->selectFile(path);
        // Finding the button box relies on the dialog being built from Qt widgets; a native panel
        // would have no such child.
        auto* buttons = panel->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons && buttons->button(answer));
        QTest::mouseClick(buttons->button(answer), Qt::LeftButton);
        EXPECT_FALSE(nimbra::test::activeModal<QFileDialog>());
        const bool opened = answer == QDialogButtonBox::Open;
        EXPECT_EQ(app.controller.initialImageHasBeenSelected(), opened);
        EXPECT_EQ(app.controller.state().imageInfoRecord.imageFileName,
                  opened ? QStringLiteral("chosen.tif") : QString());
    }
}

struct HelpCommand
{
    const char* name;
    std::function<void(TandrelNimbraController&)> command;
    // Relative to the help folder, as pageUrl expects.
    const char* page;
};

TEST(MainController, HelpCommandsOpenTheirPages)
{
    // Makes a command that asks for coefficients on an image without background correction, which
    // brings up the warning, and clicks the button with the given tag. The warning has to close as
    // the help opens.
    const auto warningButton = [](int tag) {
        return [tag](TandrelNimbraController& c) {
            // The shared application below keeps its image uncorrected, so the warning appears
            // here.
            c.calculateCoefficientsNow();
            ASSERT_TRUE(c.backgroundCorrectionWarningWindow->isVisible());
            for (QPushButton* b : c.backgroundCorrectionWarningWindow->findChildren<QPushButton*>())
                if (b->property("tag").toInt() == tag)
                    QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_FALSE(c.backgroundCorrectionWarningWindow->isVisible());
        };
    };
    const std::vector<HelpCommand> commands = {
        {"keyboard shortcuts", [](TandrelNimbraController& c) { c.showKeyboardShortcutHelp(); },
         "200/TandrelNimbra213.html"},
        {"hot tips", [](TandrelNimbraController& c) { c.menu.showHotTipsHelp->trigger(); },
         "200/TandrelNimbra214.html"},
        {"the calculation warning's help button", warningButton(0), "src/TandrelNimbra206.html"},
        {"the background help button",
         [](TandrelNimbraController& c) {
             QTest::mouseClick(c.backgroundHelpButton, Qt::LeftButton);
         },
         "src/TandrelNimbra206.html"},
        {"help contents", [](TandrelNimbraController& c) { c.menu.showHelp->trigger(); },
         "index.html"},
    };
    QTemporaryDir dir;
    LaunchedApplication app;
    app.controller.applicationOpenFile(nimbra::test::writeTiffImage(
        dir.filePath("image.tif"), nimbra::test::uniformImage(2, 2, {50, 50, 50})));
    nimbra::HelpViewer& help = nimbra::HelpViewer::shared();
    for (const HelpCommand& command : commands) {
        SCOPED_TRACE(command.name);
        // Closing the window and loading a page that no command in the table opens means that both
        // checks below depend on the command. This matters most for the two neighbouring entries
        // that lead to the same page.
        help.close();
        help.browser()->setSource(nimbra::HelpViewer::pageUrl(QStringLiteral("src/regions.html")));
        command.command(app.controller);
        EXPECT_TRUE(help.isVisible());
        EXPECT_EQ(help.browser()->source(),
                  nimbra::HelpViewer::pageUrl(QString::fromLatin1(command.page)));
    }
}

TEST(MainController, ClosingTheWindowEndsTheApplication)
{
    LaunchedApplication app;
    app.window->show();
    // Nothing runs until exec starts the event loop, so the close is queued and happens inside it.
    // Closing the window directly here would come before there was a loop to end.
    QTimer::singleShot(0, app.window.get(), [&] { app.window->close(); });
    // A safety net so a broken close cannot hang the test run.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    // Exit code 0 means that closing the window ended the loop; 99 means that the timer had to.
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
