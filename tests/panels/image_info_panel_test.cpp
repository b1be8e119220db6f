// The image information panel opened from the menu of the main window.
#include "background/background_controller.h"
#include "panels/show_image_info_controller.h"
#include "roi/cropping_image_view.h"
#include "support/gui_fixtures.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using nimbra::test::LaunchedApplication;

// The panel's fields, in the order file name, folder, type, file size, size, bit depth,
// resolution, background corrected.
std::vector<QString> panelFields(const ShowImageInfoController& panel)
{
    std::vector<QString> texts;
    for (const QLabel* field :
         {panel.fileName, panel.filePath, panel.fileType, panel.fileSize, panel.size,
          panel.bitDepth, panel.resolution, panel.backgroundCorrected})
        texts.push_back(field->text());
    return texts;
}

// Counts by window title and not through the controller, so a second panel would be noticed even
// if the controller pointed to one of them only.
int visibleImageInfoWindows()
{
    int count = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Image Info"))
            ++count;
    return count;
}

TEST(ImageInfoPanel, OnePanelWithTheFactsOfItsOpening)
{
    // Declared before the application, so the folder with the images outlives the objects that
    // opened them.
    QTemporaryDir dir;
    const QString first = nimbra::test::writeTiffImage(
        dir.filePath("first.tif"), nimbra::test::uniformImage(30, 20, {10, 20, 30}));
    const QString second = nimbra::test::writeTiffImage(
        dir.filePath("second.tif"), nimbra::test::uniformImage(512, 384, {50, 60, 70}));
    // 30 x 20 pixels of three bytes are 1800 bytes, about 1.76 KB; the expected "1 KB" is
    // therefore a size cut down to whole kilobytes, not rounded.
    const std::vector<QString> firstFacts = {
        "first.tif",      dir.path(), "TIFF Image",      "1 KB",
        "30 x 20 pixels", "24",       "72.0 x 72.0 dpi", "No"};

    LaunchedApplication app;
    TandrelNimbraController& c = app.controller;
    c.applicationOpenFile(first);
    c.menu.showImageInfoPanel->trigger();
    ShowImageInfoController* panel = c.showImageInfoController();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panelFields(*panel), firstFacts);

    // Another image and a correction while the panel is open change none of its fields.
    c.applicationOpenFile(second);
    // The correction takes two steps: this call brings up its controller, and the click on its
    // button applies it.
    c.performBackgroundCorrection();
    c.backgroundController()->applyButton->click();
    // With the panel open, the menu item must lead back to the same controller, and the window
    // count shows that no second panel was made beside it.
    c.menu.showImageInfoPanel->trigger();
    EXPECT_EQ(c.showImageInfoController(), panel);
    EXPECT_EQ(visibleImageInfoWindows(), 1);
    EXPECT_EQ(panelFields(*panel), firstFacts);

    panel->window()->close();
    // The controller's pointer must be null as soon as the window is closed, before any pending
    // deletion has run.
    EXPECT_EQ(c.showImageInfoController(), nullptr);
    // Runs pending deleteLater() requests now, because no event loop does it between the
    // statements of a test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(visibleImageInfoWindows(), 0);

    // A panel opened anew reads the present state: the second file, with 512 x 384 x 3 = 589824
    // bytes or 576 KB, and "Yes" for the correction that the first panel did not take up.
    c.showImageInfoPanel();
    ASSERT_TRUE(c.showImageInfoController());
    EXPECT_EQ(panelFields(*c.showImageInfoController()),
              (std::vector<QString>{"second.tif", dir.path(), "TIFF Image", "576 KB",
                                    "512 x 384 pixels", "24", "72.0 x 72.0 dpi", "Yes"}));
    EXPECT_EQ(visibleImageInfoWindows(), 1);
}

TEST(ImageInfoPanel, PastedImageHasNoFile)
{
    LaunchedApplication app;
    TandrelNimbraController& c = app.controller;
    QApplication::clipboard()->setImage(
        nimbra::toQImage(nimbra::test::uniformImage(7, 5, {1, 1, 1}).bitmap()));
    c.roiPreview->paste();
    c.showImageInfoPanel();
    ASSERT_TRUE(c.showImageInfoController());
    const std::vector<QString> fields = panelFields(*c.showImageInfoController());
    // The indices follow the order of panelFields(). Without a file, name, folder and type have no
    // value and the file size falls to "0 KB", while the size in pixels still comes from the
    // bitmap.
    EXPECT_EQ(fields[0], "Not available");
    EXPECT_EQ(fields[1], "Not available");
    EXPECT_EQ(fields[2], "Not available");
    EXPECT_EQ(fields[3], "0 KB");
    EXPECT_EQ(fields[4], "7 x 5 pixels");
}

} // namespace
