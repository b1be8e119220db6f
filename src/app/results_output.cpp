// The main controller's outputs: the results file with its images, page setup and printing.
#include "app/localization.h"
#include "app/sheets.h"
#include "app/tandrel_nimbra_controller.h"
#include "output/print_layout.h"
#include "output/results_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

using nimbra::confirmReplacingFiles;
using nimbra::localized;

// Page setup and printing share this one printer, so choices made in the page setup dialog hold
// for the next print. It is built on first use because a QPrinter needs the application object to
// exist.
QPrinter& TandrelNimbraController::sharedPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// Returns while the panel is still open; the finished handler carries on through
// savePanelDidEnd(), outputPixelCoefficientData() and writeResults().
void TandrelNimbraController::saveResults()
{
    auto* panel = new QFileDialog(window, localized("Save Results"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    // The name is taken as typed: the extensions are added to it, so the dialog must not ask
    // about replacing a file of exactly that name.
    panel->setOption(QFileDialog::DontConfirmOverwrite);
    // A native dialog has no Qt layout, so saveFileView could not be placed in it.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->selectFile(QStringLiteral("untitled"));
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) {
        grid->addWidget(saveFileView, grid->rowCount(), 0, 1, grid->columnCount());
        saveFileView->show();
    }
    panel->setWindowModality(Qt::WindowModal);
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        saveFileView->hide();
        // Adding the view to the grid made it a child of the panel, which deletes itself and its
        // children after closing. Without this step the next save would use a destroyed view.
        saveFileView->setParent(window);
        savePanelDidEnd(result == QDialog::Accepted ? 1 : 0, panel->selectedFiles().value(0));
    });
    panel->open();
}

void TandrelNimbraController::savePanelDidEnd(int returnCode, const QString& path)
{
    if (returnCode == 1 && !path.isEmpty())
        outputPixelCoefficientData(path);
}

// The full set of output paths is planned before anything is written, so one question can cover
// every file that exists.
void TandrelNimbraController::outputPixelCoefficientData(const QString& path)
{
    const nimbra::ResultsOutputPlan plan = session_.resultsOutputPlan(
        path, saveFileFormatPopupMenu->currentIndex(), saveImages->isChecked());
    const QStringList existing = nimbra::existingPaths(plan.paths());
    if (existing.isEmpty()) {
        writeResults(plan);
        return;
    }
    // The lambda takes its own copy of the plan, because this call has returned by the time the
    // user answers.
    confirmReplacingFiles(window, localized("Save Results"), existing,
                          [this, plan] { writeResults(plan); });
}

// Errors from all files are gathered into a single sheet, one reason per line; the base path is
// recorded even if some files failed.
void TandrelNimbraController::writeResults(const nimbra::ResultsOutputPlan& plan)
{
    const std::vector<nimbra::WriteResult> failures = session_.outputPixelCoefficientData(plan);
    resultsBasePath_ = plan.basePath;
    if (failures.empty())
        return;
    QStringList reasons;
    for (const nimbra::WriteResult& failure : failures)
        reasons << failure.error;
    nimbra::beginWarningSheet(window, localized("Save Results"),
                              localized("Not every file could be saved."), reasons.join(u'\n'));
}

void TandrelNimbraController::runPageLayout()
{
    QPageSetupDialog dialog(&sharedPrinter(), window);
    dialog.exec();
}

void TandrelNimbraController::print()
{
    if (!session_.currentDisplayedImage)
        return;
    auto* dialog = new QPrintDialog(&sharedPrinter(), window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, qOverload<QPrinter*>(&QPrintDialog::accepted), this, [this](QPrinter*) {
        // Checked again because the dialog does not block this method, and the displayed image may
        // be gone by the time it is accepted.
        if (session_.currentDisplayedImage)
            printImage(sharedPrinter(), *session_.currentDisplayedImage);
    });
    dialog->open();
}

// Returns the image's place on the paper in points, measured from the top left corner, or an empty
// rectangle if painting cannot start.
QRectF TandrelNimbraController::printImage(QPrinter& printer, const nimbra::Image& image)
{
    // One page, the image fitted to the printable area and centred both ways.
    printer.setFullPage(true);
    // With full page set, the painter's origin is the corner of the paper, so the margins count
    // only through printLayout().
    const QPageLayout page = printer.pageLayout();
    const QRectF paper = page.fullRect(QPageLayout::Point);
    const QMarginsF margins = page.margins(QPageLayout::Point);
    const nimbra::PrintLayout layout = nimbra::printLayout(
        image.size(), nimbra::Size{float(paper.width()), float(paper.height())},
        nimbra::PageMargins{float(margins.left()), float(margins.right()), float(margins.top()),
                            float(margins.bottom())});
    const nimbra::Rect r = layout.imageRect;
    // The layout measures y upward from the bottom edge, QPainter downward from the top. On paper
    // 842 points high, an image 300 high at y 100 starts at 842 - 100 - 300 = 442.
    const QRectF target(r.origin.x, paper.height() - r.origin.y - r.size.height, r.size.width,
                        r.size.height);
    QPainter painter;
    if (!painter.begin(&printer))
        return {};
    // Lets the target stay in points: at 1200 dots per inch, one point is 1200 / 72, about 16.7
    // device pixels.
    const double scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, nimbra::toQImage(image.bitmap()));
    painter.end();
    return target;
}
