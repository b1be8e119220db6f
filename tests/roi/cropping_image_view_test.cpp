// The main window's image view taking drags, drops and pastes.
#include "app/notification_names.h"
#include "app/recent_documents.h"
#include "roi/cropping_image_view.h"
#include "support/gui_fixtures.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using nimbra::test::LaunchedApplication;
using nimbra::test::NotificationCounter;
using nimbra::test::Rgb;

// A launched application with its window on screen and three small TIFF files in a temporary
// folder. Each test constructs its own, so view and controller are new each time. The members here
// are destroyed before the base, so the folder goes while the controller still exists.
struct ImageViewWindow : LaunchedApplication
{
    ImageViewWindow()
    {
        window->show();
        // Clicks and repaints in the tests need an exposed window. This is an EXPECT because the
        // ASSERT macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view = controller.roiPreview;
        // Each file of its own colour, to tell which one was loaded.
        const std::pair<const char*, Rgb> images[] = {
            {"first.tif", {40, 90, 7}}, {"second.tif", {1, 2, 3}}, {"third.tif", {4, 5, 6}}};
        for (const auto& [name, colour] : images)
            files << nimbra::test::writeTiffImage(dir.filePath(name),
                                                  nimbra::test::uniformImage(3, 2, colour));
    }

    // Carries file URLs and no image data. Events hold a bare pointer to the data, so the caller
    // must keep the result alive until the event is handled; a temporary inside a call to enter
    // lasts just long enough.
    std::unique_ptr<QMimeData> fileDrag(const QStringList& paths) const
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }

    // Sends a drag entering the view; returns the accepted action (IgnoreAction when refused).
    Qt::DropAction enter(const QMimeData& data, Qt::DropActions allowed)
    {
        const QPoint centre = view->rect().center();
        QDragEnterEvent event(centre, allowed, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        // An event that was not accepted can still carry a drop action, so acceptance is asked
        // first.
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }
    void leave()
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(view, &event);
    }
    // Returns nothing; tests look at the view and controller afterwards. Call enter first, as the
    // platform would, since it is on entering that the view records a dragged file's path.
    void drop(const QMimeData& data, Qt::DropActions allowed)
    {
        QDropEvent event(QPointF(view->rect().center()), allowed, &data, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }

    QTemporaryDir dir;
    QStringList files;
    TROI_CroppingImageView* view = nullptr;
};

TEST(ImageView, DropOfThreeFilesOpensTheFirst)
{
    // The list is shared by the process, and the last check expects exactly one entry in it.
    nimbra::RecentDocuments::shared().clear();
    ImageViewWindow app;
    const std::unique_ptr<QMimeData> data = app.fileDrag(app.files);
    EXPECT_EQ(app.enter(*data, Qt::CopyAction | Qt::LinkAction), Qt::LinkAction);
    app.drop(*data, Qt::CopyAction | Qt::LinkAction);

    EXPECT_EQ(app.view->draggedImageFilenamePath(), app.files[0]);
    const TandrelNimbraController& c = app.controller;
    ASSERT_TRUE(c.currentDisplayedImage());
    EXPECT_EQ(nimbra::test::pixelAt(c.currentDisplayedImage()->bitmap(), 0, 0), (Rgb{40, 90, 7}));
    EXPECT_EQ(c.state().imageInfoRecord.imageFileName, "first.tif");
    EXPECT_EQ(c.state().imageInfoRecord.imageFolderPath, app.dir.path());
    EXPECT_EQ(nimbra::RecentDocuments::shared().paths(), QStringList{app.files[0]});
}

// The data is made by a function because the files exist only once a window has been built, while
// the table is written before that. recordedFile is 0 where the earlier drag's path must stay and
// 2 where the third file must replace it.
struct DragCase
{
    const char* name;
    std::function<std::unique_ptr<QMimeData>(const ImageViewWindow&)> data;
    Qt::DropActions allowed;
    bool leaveAfterwards;
    Qt::DropAction accepted;
    int recordedFile; // index into files: the path the view holds afterwards
};

TEST(ImageView, DragsEnteringTheView)
{
    const auto third = [](const ImageViewWindow& app) { return app.fileDrag({app.files[2]}); };
    const auto imageData = [](const ImageViewWindow&) {
        auto data = std::make_unique<QMimeData>();
        data->setImageData(nimbra::toQImage(nimbra::test::uniformImage(2, 2, {9, 9, 9}).bitmap()));
        return data;
    };
    // What a web browser sends for an image dragged out of a page.
    const auto webImage = [imageData](const ImageViewWindow& app) {
        std::unique_ptr<QMimeData> data = imageData(app);
        data->setUrls({QUrl(QStringLiteral("https://example.org/cells.png"))});
        return data;
    };
    // Local files need a source that allows linking, and image data one that allows copying. A web
    // address is no local file, so that drag is taken for its image and leaves the recorded path
    // alone. Leaving the view does not undo a path recorded on entry.
    const std::vector<DragCase> cases = {
        {"a file drag that may only copy is refused", third, Qt::CopyAction, false,
         Qt::IgnoreAction, 0},
        {"an image with a web address is copied", webImage, Qt::CopyAction | Qt::LinkAction,
         false, Qt::CopyAction, 0},
        {"image data without files is copied", imageData, Qt::CopyAction | Qt::LinkAction, false,
         Qt::CopyAction, 0},
        {"image data from a source that only links is refused", imageData, Qt::LinkAction, false,
         Qt::IgnoreAction, 0},
        {"a file drag that enters and leaves still records its file", third,
         Qt::CopyAction | Qt::LinkAction, true, Qt::LinkAction, 2},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageViewWindow app;
        // Each case starts by recording the first file, so an unchanged path can be told from one
        // never set.
        ASSERT_EQ(app.enter(*app.fileDrag({app.files[0]}), Qt::LinkAction), Qt::LinkAction);
        app.leave();
        const std::unique_ptr<QMimeData> data = c.data(app);
        EXPECT_EQ(app.enter(*data, c.allowed), c.accepted);
        if (c.leaveAfterwards)
            app.leave();
        EXPECT_EQ(app.view->draggedImageFilenamePath(), app.files[c.recordedFile]);
        EXPECT_FALSE(app.controller.currentDisplayedImage()) << "entering loads nothing";
    }
}

// Image data has no file: the path a file drag left behind must not be taken as its source.
TEST(ImageView, DroppedImageDataHasNoFile)
{
    ImageViewWindow app;
    app.enter(*app.fileDrag({app.files[1]}), Qt::LinkAction);
    app.leave();
    auto data = std::make_unique<QMimeData>();
    data->setImageData(nimbra::toQImage(nimbra::test::uniformImage(2, 1, {9, 8, 7}).bitmap()));
    // Entering with image data leaves the second file's path in place, as the table above shows;
    // it is the drop that must clear it.
    ASSERT_EQ(app.enter(*data, Qt::CopyAction), Qt::CopyAction);
    app.drop(*data, Qt::CopyAction);
    ASSERT_TRUE(app.controller.currentDisplayedImage());
    EXPECT_EQ(nimbra::test::pixelAt(app.controller.currentDisplayedImage()->bitmap(), 1, 0),
              (Rgb{9, 8, 7}));
    EXPECT_TRUE(app.view->draggedImageFilenamePath().isNull());
    EXPECT_TRUE(app.controller.state().imageInfoRecord.imageFileName.isNull());
    EXPECT_FALSE(nimbra::RecentDocuments::shared().paths().contains(app.files[1]));
}

TEST(ImageView, DropOfAnUnreadableFileIsReportedAndChangesNothing)
{
    ImageViewWindow app;
    app.controller.applicationOpenFile(app.files[1]);
    const std::optional<nimbra::Image> before = app.controller.currentDisplayedImage();
    const QString broken = app.dir.filePath("broken.tif");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A little-endian TIFF signature followed by plain text, so the file starts like a TIFF but
    // has no usable contents. The length is given because the zero byte would end the string
    // early: 4 + 13 = 17.
    file.write("II*\0 nothing more", 17);
    file.close();

    const std::unique_ptr<QMimeData> data = app.fileDrag({broken});
    // The drag is accepted all the same; the failure shows only at the drop.
    ASSERT_EQ(app.enter(*data, Qt::LinkAction), Qt::LinkAction);
    app.drop(*data, Qt::LinkAction);
    // The alert is still open when drop returns, so it has to be answered before the test goes on.
    auto* alert = nimbra::test::activeModal<QMessageBox>();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->text().contains("broken.tif"));
    EXPECT_TRUE(nimbra::test::answerModal(QStringLiteral("OK")));
    ASSERT_TRUE(app.controller.currentDisplayedImage());
    EXPECT_TRUE(app.controller.currentDisplayedImage()->sharesPixelsWith(*before));
    EXPECT_TRUE(app.view->image()->sharesPixelsWith(*before));
    EXPECT_EQ(app.controller.state().imageInfoRecord.imageFileName, "second.tif");
}

TEST(ImageView, PasteTakesAnImageFromTheClipboard)
{
    ImageViewWindow app;
    app.enter(*app.fileDrag({app.files[0]}), Qt::LinkAction);
    app.leave();
    // Registered before the first paste and for this view alone. The count runs on through the
    // test, so 1 after the last paste means that nothing more was posted.
    NotificationCounter posted(nimbra::imageSelectionChangedNotification,
                               static_cast<const void*>(app.view));

    QApplication::clipboard()->setText(QStringLiteral("no image here"));
    app.view->paste();
    EXPECT_EQ(posted.count, 0);
    EXPECT_FALSE(app.view->image());
    EXPECT_EQ(app.view->draggedImageFilenamePath(), app.files[0]);

    QApplication::clipboard()->setImage(
        nimbra::toQImage(nimbra::test::uniformImage(4, 1, {120, 0, 250}).bitmap()));
    app.view->paste();
    EXPECT_EQ(posted.count, 1);
    ASSERT_TRUE(app.view->image());
    EXPECT_EQ(nimbra::test::pixelAt(app.view->image()->bitmap(), 3, 0), (Rgb{120, 0, 250}));
    EXPECT_TRUE(app.view->draggedImageFilenamePath().isNull());
    EXPECT_TRUE(app.controller.state().imageInfoRecord.imageFileName.isNull());

    // With an image in the view, an empty clipboard leaves it there.
    QApplication::clipboard()->clear();
    app.view->paste();
    EXPECT_EQ(posted.count, 1);
    ASSERT_TRUE(app.view->image());
    EXPECT_EQ(nimbra::test::pixelAt(app.view->image()->bitmap(), 0, 0), (Rgb{120, 0, 250}));
}

// One action and the state expected after it. Steps share a window, so each starts from what the
// one before left, and moving or removing one can change the rest.
struct FocusStep
{
    const char* name;
    std::function<void(ImageViewWindow&)> action;
    bool focused;
    bool ringDrawn;
};

TEST(ImageView, PasteFocusAndItsOwnRing)
{
    const auto click = [](ImageViewWindow& app) { QTest::mouseClick(app.view, Qt::LeftButton); };
    // repaint draws at once, where update would only queue the drawing, so the ring flag can be
    // read straight after.
    const auto paint = [](ImageViewWindow& app) { app.view->repaint(); };
    const auto becomeKey = [](ImageViewWindow& app) { app.controller.windowDidBecomeKey(); };
    // ringDrawn says that the view has drawn its ring, not that it has the focus: it stays true
    // when the focus goes to the scatter gram. Becoming key with the focus clears it, so that the
    // next repaint draws anew; without the focus it is left alone.
    const std::vector<FocusStep> steps = {
        {"a click claims the focus", click, true, false},
        {"after launch the view draws no ring of its own", paint, true, false},
        {"without the platform's ring it draws its own",
         [](ImageViewWindow& app) {
             // The setting stays for the remaining steps, which is why a later plain repaint draws
             // the ring again.
             app.view->setOSIsTigerOrLater(false);
             app.view->repaint();
         },
         true, true},
        {"a second click changes nothing", click, true, true},
        {"the window becoming key asks for the ring again", becomeKey, true, false},
        {"which the next drawing draws", paint, true, true},
        {"drawing on the scatter gram takes the focus away",
         [](ImageViewWindow& app) {
             nimbra::test::dragOnScatterGram(app.controller.scatterGramGraph, {5, 5}, {50, 50});
         },
         false, true},
        {"the window becoming key without the focus changes nothing", becomeKey, false, true},
    };
    ImageViewWindow app;
    for (const FocusStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.action(app);
        EXPECT_EQ(app.view->viewIsFocusedForPasting(), step.focused);
        EXPECT_EQ(app.view->focusRingHasBeenDrawn(), step.ringDrawn);
    }
}

} // namespace
