// Saving the results from the analysis window: the text file as the window shows it, the images
// beside it, the names they get, replacing files and failed writes.
#include "image/image_loader.h"
#include "support/gui_fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

using nimbra::test::dragOnScatterGram;
using nimbra::test::LaunchedApplication;
using nimbra::test::Rgb;

// Pair 0 (green on X, red on Y). The region of bins x 0 to 120, y 40 to 220 holds the first,
// second and fifth pixels: (100, 200), (0, 100) and (100, 50) as (x, y).
const std::vector<Rgb> fixturePixels = {{200, 100, 0}, {100, 0, 0},     {0, 50, 0}, {0, 0, 0},
                                        {50, 100, 0},  {255, 255, 255}, {0, 0, 80}, {10, 20, 30}};

// Reads raw bytes with no line-ending conversion, so comparisons are exact. A file that cannot be
// opened gives the same empty result as an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returned as a set so that directory order does not matter, while an unexpected extra file fails
// a comparison just as a missing one does. Subfolders are not listed.
std::set<QString> filesIn(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    return {names.begin(), names.end()};
}

// The launched application with the 4 by 2 fixture open. Its input sits in a folder of its own, so
// the listing of an output folder shows only what a save wrote.
struct SavingWindow : LaunchedApplication
{
    SavingWindow()
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        controller.applicationOpenFile(nimbra::test::writeTiffImage(
            images.filePath("fixture.tif"), nimbra::test::rgbImage(4, 2, fixturePixels)));
    }

    // The lower Y bound of 40 keeps out the third pixel at (50, 0), the two at (0, 0) and the last
    // at (20, 10); the white one at (255, 255) lies beyond both upper bounds.
    void drawRegion() { dragOnScatterGram(controller.scatterGramGraph, {0, 40}, {120, 220}); }

    // Both calculations (M1 and M2 when a region is drawn), answering the warnings with
    // "calculate anyway".
    void calculate()
    {
        // The button is enabled only while a region exists, so without one this step is skipped
        // and no warning is left waiting for an answer.
        if (controller.calculateROIButton->isEnabled()) {
            QTest::mouseClick(controller.calculateROIButton, Qt::LeftButton);
            EXPECT_TRUE(nimbra::test::answerModal(QStringLiteral("Calculate")));
        }
        QTest::mouseClick(controller.calculateCoefficientButton, Qt::LeftButton);
        // The whole-image warning is a window kept by the controller, not a message box, so its
        // button is found by tag; 1 stands for calculating anyway.
        for (QPushButton* b :
             controller.backgroundCorrectionWarningWindow->findChildren<QPushButton*>())
            if (b->property("tag").toInt() == 1)
                QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(controller.saveButton->isEnabled());
    }

    // Index 0 saves with the extension .xls and index 1 with .txt, as the expected names in the
    // tests show.
    void chooseOutput(int formatIndex, bool withImages)
    {
        controller.saveFileFormatPopupMenu->setCurrentIndex(formatIndex);
        controller.saveImages->setChecked(withImages);
    }

    QTemporaryDir images;
};

TEST(ResultsSaving, TextFileHoldsWhatTheWindowShows)
{
    SavingWindow app;
    app.drawRegion();
    QTest::mouseClick(app.controller.checkbox_R, Qt::LeftButton);
    // Confirms that the box started checked; otherwise the click would have turned it on and the
    // comparison below would be made against the wrong state.
    ASSERT_FALSE(app.controller.checkbox_R->isChecked());
    app.calculate();
    app.chooseOutput(0, false);

    QTemporaryDir out;
    app.controller.outputPixelCoefficientData(out.filePath("results"));
    EXPECT_EQ(filesIn(out.path()), std::set<QString>{"results.xls"});
    // Compared byte for byte with the stored file, so any change to labels, number formats, order
    // or line endings in the output needs a new results_4x2.xls.
    EXPECT_EQ(readAll(out.filePath("results.xls")),
              readAll(QStringLiteral(NIMBRA_TEST_DATA_DIR "/app/results_4x2.xls")));
    EXPECT_FALSE(nimbra::test::activeModal<QMessageBox>());
    EXPECT_TRUE(app.controller.saveButton->isEnabled()) << "saving changes no state";
}

// Goes through the real save dialog, where the typed name is kept whole: "run 1.txt" with the text
// format becomes "run 1.txt.txt", and the image suffixes also follow the typed extension.
TEST(ResultsSaving, SaveSheetWritesUnderTheNameAsTyped)
{
    SavingWindow app;
    app.calculate();
    QTemporaryDir out;
    QTest::mouseClick(app.controller.saveButton, Qt::LeftButton);
    auto* sheet = nimbra::test::activeModal<QFileDialog>();
    ASSERT_TRUE(sheet);
    // The format and image options are placed inside the dialog while it is open, so they are set
    // after it appears.
    EXPECT_TRUE(app.controller.saveFileView->isVisibleTo(sheet));
    app.chooseOutput(1, true);
    sheet->setDirectory(out.path());
    sheet->selectFile(out.filePath("run 1.txt"));
    auto* buttons = sheet->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons && buttons->button(QDialogButtonBox::Save));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    EXPECT_EQ(filesIn(out.path()),
              (std::set<QString>{"run 1.txt.txt", "run 1.txt_Image.tif", "run 1.txt_SGram.tif"}));
    // Qt deletes children with their parent, so the options view has to return to the main window
    // before the dialog goes away.
    EXPECT_EQ(app.controller.saveFileView->parent(), app.window.get()) << "kept for the next save";
}

// A typed name with the output options, and the exact set of files that a save must then leave in
// an empty folder.
struct NamingCase
{
    const char* name;
    const char* typed;
    int formatIndex;
    bool withImages;
    bool reflect;
    std::set<QString> files;
};

TEST(ResultsSaving, FileNames)
{
    // The reflected image is written only when images are on and a reflection was made; the last
    // row has a reflection but images off and gives the text file alone.
    const std::vector<NamingCase> cases = {
        {"spreadsheet with images after a reflection",
         "results",
         0,
         true,
         true,
         {"results.xls", "results_Image.tif", "results_SGram.tif", "results_ImgReflect.tif"}},
        {"text with images, no reflection",
         "results.txt",
         1,
         true,
         false,
         {"results.txt.txt", "results.txt_Image.tif", "results.txt_SGram.tif"}},
        {"images off after a reflection", "results", 1, false, true, {"results.txt"}},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.name);
        SavingWindow app;
        app.drawRegion();
        if (c.reflect)
            QTest::mouseClick(app.controller.reflectROIButton, Qt::LeftButton);
        app.chooseOutput(c.formatIndex, c.withImages);
        QTemporaryDir out;
        const QString base = out.filePath(QString::fromLatin1(c.typed));
        // No coefficients were calculated in this test; calling the method directly still writes
        // the files.
        app.controller.outputPixelCoefficientData(base);
        EXPECT_EQ(filesIn(out.path()), c.files);
        if (!c.withImages)
            continue;

        const nimbra::ReadResult shown = nimbra::readImageFile(base + "_Image.tif");
        ASSERT_TRUE(shown.image) << shown.error.toStdString();
        // The image file keeps the original colours even after a reflection, which goes to its own
        // file, and the pixels survive the round trip unchanged.
        EXPECT_EQ(nimbra::test::pixelsOf(shown.image->bitmap()), fixturePixels);
        const nimbra::ReadResult gram = nimbra::readImageFile(base + "_SGram.tif");
        ASSERT_TRUE(gram.image) << gram.error.toStdString();
        // One column and one row for each possible 8-bit channel value.
        EXPECT_EQ(gram.image->size(), (nimbra::Size{256, 256}));
        // The bin of (x, y) = (100, 200) is column 100 of row 255 - 200.
        EXPECT_NE(nimbra::test::pixelAt(gram.image->bitmap(), 100, 55), (Rgb{0, 0, 0}));
        if (c.reflect) {
            const nimbra::ReadResult reflected = nimbra::readImageFile(base + "_ImgReflect.tif");
            ASSERT_TRUE(reflected.image) << reflected.error.toStdString();
            std::vector<Rgb> expected = fixturePixels;
            // Indexes of the three pixels inside the region. The pixel at index 5 is white in the
            // fixture already, so it proves nothing about the reflection.
            for (int i : {0, 1, 4})
                expected[std::size_t(i)] = {255, 255, 255};
            EXPECT_EQ(nimbra::test::pixelsOf(reflected.image->bitmap()), expected);
        }
    }
}

TEST(ResultsSaving, ReplacingFilesAsksOnceAndNamesThem)
{
    SavingWindow app;
    app.calculate();
    app.chooseOutput(0, true);
    QTemporaryDir out;
    const QString base = out.filePath("results");
    // Only two of the three files to be written exist beforehand, so the question must name these
    // two and leave out the scatter-gram. Each file is closed at the end of its pass, which puts
    // its text on disk before the save runs.
    for (const char* suffix : {".xls", "_Image.tif"}) {
        QFile old(base + suffix);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }

    app.controller.outputPixelCoefficientData(base);
    auto* confirm = nimbra::test::activeModal<QMessageBox>();
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->informativeText().contains("results.xls"));
    EXPECT_TRUE(confirm->informativeText().contains("results_Image.tif"));
    EXPECT_FALSE(confirm->informativeText().contains("results_SGram.tif"));
    // Cancelling stops the whole save: the existing files keep their text, and the scatter-gram,
    // which would have replaced nothing, is not written either.
    ASSERT_TRUE(nimbra::test::answerModal(QStringLiteral("Cancel")));
    EXPECT_EQ(readAll(base + ".xls"), "earlier");
    EXPECT_EQ(readAll(base + "_Image.tif"), "earlier");
    EXPECT_FALSE(QFile::exists(base + "_SGram.tif"));

    // The earlier refusal is not remembered, so the same call asks again.
    app.controller.outputPixelCoefficientData(base);
    ASSERT_TRUE(nimbra::test::answerModal(QStringLiteral("Replace")));
    EXPECT_TRUE(readAll(base + ".xls").startsWith("Pixel Information\n"));
    EXPECT_TRUE(nimbra::readImageFile(base + "_Image.tif").image);
    EXPECT_TRUE(QFile::exists(base + "_SGram.tif"));
    // One answer covers both existing files; no second question follows for the image.
    EXPECT_FALSE(nimbra::test::activeModal<QMessageBox>());
}

TEST(ResultsSaving, FailedWriteIsReportedWithTheFilesName)
{
    SavingWindow app;
    app.calculate();
    app.chooseOutput(0, false);
    QTemporaryDir out;
    // A folder that cannot exist: its parent is a regular file.
    QFile plain(out.filePath("plain"));
    // Opening for writing creates the empty file. With "plain" a regular file, "plain/results.xls"
    // cannot be opened whatever permissions the test runs with.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    app.controller.outputPixelCoefficientData(out.filePath("plain/results"));
    auto* alert = nimbra::test::activeModal<QMessageBox>();
    ASSERT_TRUE(alert);
    // The message names the file with its added extension, not the base name that was passed in.
    EXPECT_TRUE(alert->informativeText().contains("results.xls"))
        << alert->informativeText().toStdString();
    EXPECT_TRUE(nimbra::test::answerModal(QStringLiteral("OK")));
    // The failed save leaves nothing behind; only the file made by the test remains.
    EXPECT_EQ(filesIn(out.path()), std::set<QString>{"plain"});
}

} // namespace
