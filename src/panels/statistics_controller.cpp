/*
 * Calculates colocalization statistics for the displayed image on the calling thread, runs the
 * randomisation test on a worker thread, and shows both in one window. The stored results and the
 * running test are each tied to a subject, an image and channel pair, and isCurrent() compares it
 * with the present one before a test result is accepted or thresholds are applied. State lives in
 * statistics_, subject_, testSubject_ and significanceNote_; the handlers change these and then
 * call displayStatistics(), which derives the texts and enabled controls from them. A replaced
 * scatter gram drops stale results and cancels a stale test, whose end still arrives through the
 * future watcher.
 */
#include "panels/statistics_controller.h"

#include "app/sheets.h"

#include "analysis/channel_pair.h"
#include "analysis/number_format.h"
#include "app/bundle_info.h"
#include "app/help_viewer.h"
#include "app/localization.h"
#include "app/notification_center.h"
#include "app/notification_names.h"
#include "app/tandrel_nimbra_controller.h"
#include "output/results_files.h"
#include "roi/scatter_gram_view.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using nimbra::localized;

namespace {

// readSettings() and writeSettings() share these keys; renaming one makes the values already
// stored under the old name unreachable.
const QString blockSizeKey = QStringLiteral("Statistics/Block Size");
const QString randomisationsKey = QStringLiteral("Statistics/Randomisations");
const QString thresholdSearchKey = QStringLiteral("Statistics/Threshold Search");

// Used in two places: scatterGramReplaced() sets it when it cancels a stale test, and
// significanceTestEnded() when a test ran to its end but its subject or the shown results are no
// longer current.
const char* const discardedNote =
    "The image or the channel pair changed during the test; its result was discarded.";
// Also the fallback for a future that ends without a result while no other reason has been noted.
const char* const cancelledNote = "The test was cancelled.";

// The field is read-only but takes focus on a click, so a value can be selected and copied while
// the Tab key passes over it.
QLineEdit* valueField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    field->setMinimumWidth(90);
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

} // namespace

// The connections are made here and not in loadWindow(), so the end of a test and a new scatter
// gram are handled whether or not the window has been loaded.
StatisticsController::StatisticsController(TandrelNimbraController& controller)
    : controller_(controller)
{
    // One test at a time; its rounds spread over the global pool.
    testPool_.setMaxThreadCount(1);
    // The watcher emits its signals through the event loop of its own thread, not on the worker,
    // so these handlers may touch widgets and members without locking.
    QObject::connect(&testWatcher_, &QFutureWatcherBase::finished, this,
                     [this] { significanceTestEnded(); });
    QObject::connect(&testWatcher_, &QFutureWatcherBase::progressValueChanged, this,
                     [this](int done) {
                         // The outlet is null until loadWindow() has run.
                         if (significanceProgress)
                             significanceProgress->setValue(done);
                     });
    // Connected only if the view exists at construction. The view has to be created before this
    // controller for scatterGramReplaced() to be called.
    if (controller_.scatterGramGraph)
        QObject::connect(controller_.scatterGramGraph,
                         &TROI_ScatterGramCroppingImageView::scatterGramReplaced, this,
                         [this] { scatterGramReplaced(); });
}

StatisticsController::~StatisticsController()
{
    // cancel() only raises the flag that the test reads through isCancelled; the wait then blocks
    // until the worker has returned. Without the cancel, the destructor would sit through the
    // remaining randomisations.
    testWatcher_.cancel();
    testWatcher_.waitForFinished();
}

// Builds the widgets and connections but fills in no results or settings; windowDidLoad() does
// that. The outlets are plain pointers owned by their Qt parents, so they must not be deleted here
// or used once the window is gone.
std::unique_ptr<QWidget> StatisticsController::loadWindow()
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(window.get());
    // Warnings and notes wrap; the window must grow to show them whole.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    imageText = new QLabel(window.get());
    imageText->setWordWrap(true);
    layout->addWidget(imageText);

    auto* costes = new QGroupBox(localized("Automatic Threshold (Costes)"), window.get());
    auto* grid = new QGridLayout(costes);
    thresholdSearchPopUpMenu = new QComboBox(costes);
    thresholdSearchPopUpMenu->addItem(localized("Step down from the brightest value"));
    thresholdSearchPopUpMenu->addItem(localized("Bisection"));
    auto* searchLabel = new QLabel(localized("Search:"), costes);
    searchLabel->setBuddy(thresholdSearchPopUpMenu);
    grid->addWidget(searchLabel, 0, 0);
    grid->addWidget(thresholdSearchPopUpMenu, 0, 1, 1, 3);
    // Takes the two outlets by reference, creates their fields and stores them in the members
    // passed in, so each of these members is null before its row() call. Labels go into columns 0
    // and 2, fields into 1 and 3.
    const auto row = [&](int r, QLabel* leftLabel, QLineEdit*& left, QLabel* rightLabel,
                         QLineEdit*& right) {
        left = valueField(costes);
        right = valueField(costes);
        grid->addWidget(leftLabel, r, 0);
        grid->addWidget(left, r, 1);
        grid->addWidget(rightLabel, r, 2);
        grid->addWidget(right, r, 3);
    };
    // Created without text because it depends on the channel pair; displayStatistics() writes the
    // channel names into both labels.
    costesT1Label = new QLabel(costes);
    costesT2Label = new QLabel(costes);
    row(1, costesT1Label, costesT1, costesT2Label, costesT2);
    row(2, new QLabel(localized("Slope:"), costes), slope,
        new QLabel(localized("Intercept:"), costes), intercept);
    row(3, new QLabel(localized("r below thresholds:"), costes), rBelow,
        new QLabel(localized("r above thresholds:"), costes), rAbove);
    row(4, new QLabel(localized("tM1:"), costes), thresholdM1,
        new QLabel(localized("tM2:"), costes), thresholdM2);
    warningsText = new QLabel(costes);
    warningsText->setWordWrap(true);
    grid->addWidget(warningsText, 5, 0, 1, 4);
    layout->addWidget(costes);

    auto* ranks = new QGroupBox(localized("Rank and Sign Statistics"), window.get());
    auto* rankGrid = new QGridLayout(ranks);
    spearmanRho = valueField(ranks);
    icq = valueField(ranks);
    rankGrid->addWidget(new QLabel(localized("Spearman's rho:"), ranks), 0, 0);
    rankGrid->addWidget(spearmanRho, 0, 1);
    rankGrid->addWidget(new QLabel(localized("ICQ:"), ranks), 0, 2);
    rankGrid->addWidget(icq, 0, 3);
    layout->addWidget(ranks);

    auto* significance = new QGroupBox(localized("Significance (Costes)"), window.get());
    auto* testGrid = new QGridLayout(significance);
    blockSizeField = new QSpinBox(significance);
    // The ranges also guard the stored settings: QSpinBox clamps what setValue() is given, so a
    // stored block size of 0 comes out as 1 and 500000 stored randomisations as 100000.
    blockSizeField->setRange(1, nimbra::maximumSignificanceBlockSize);
    blockSizeField->setSuffix(localized(" pixels"));
    randomisationsField = new QSpinBox(significance);
    randomisationsField->setRange(1, 100000);
    auto* blockLabel = new QLabel(localized("Block size:"), significance);
    blockLabel->setBuddy(blockSizeField);
    auto* roundsLabel = new QLabel(localized("Randomisations:"), significance);
    roundsLabel->setBuddy(randomisationsField);
    testGrid->addWidget(blockLabel, 0, 0);
    testGrid->addWidget(blockSizeField, 0, 1);
    testGrid->addWidget(roundsLabel, 0, 2);
    testGrid->addWidget(randomisationsField, 0, 3);
    testSignificanceButton = new QPushButton(localized("Test Significance"), significance);
    cancelButton = new QPushButton(localized("Cancel"), significance);
    significanceProgress = new QProgressBar(significance);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(testSignificanceButton);
    testRow->addWidget(significanceProgress, 1);
    testRow->addWidget(cancelButton);
    testGrid->addLayout(testRow, 1, 0, 1, 4);
    costesP = valueField(significance);
    testGrid->addWidget(new QLabel(localized("Costes P:"), significance), 2, 0);
    testGrid->addWidget(costesP, 2, 1);
    significanceText = new QLabel(significance);
    significanceText->setWordWrap(true);
    testGrid->addWidget(significanceText, 3, 0, 1, 4);
    layout->addWidget(significance);

    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("?"), window.get());
    help->setFixedWidth(help->sizeHint().height());
    help->setToolTip(localized("Help on the statistics"));
    useAsBackgroundButton = new QPushButton(localized("Use as Background Levels"), window.get());
    useAsBackgroundButton->setToolTip(
        localized("Set the samples below T1 in the X channel and below T2 in the Y channel to 0"));
    saveButton = new QPushButton(localized("Save..."), window.get());
    calculateButton = new QPushButton(localized("Calculate"), window.get());
    calculateButton->setDefault(true);
    auto* done = new QPushButton(localized("Done"), window.get());
    buttons->addWidget(help);
    buttons->addWidget(useAsBackgroundButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(done);
    buttons->addWidget(calculateButton);
    layout->addLayout(buttons);

    // Passing a member pointer lets one helper serve all the buttons, and the inner lambda drops
    // the checked flag that clicked carries. Naming this as the context ends the connection
    // together with the controller.
    const auto onClick = [this](QPushButton* button, void (StatisticsController::*method)()) {
        QObject::connect(button, &QPushButton::clicked, this,
                         [this, method] { (this->*method)(); });
    };
    onClick(calculateButton, &StatisticsController::calculateStatistics);
    onClick(testSignificanceButton, &StatisticsController::testSignificance);
    onClick(cancelButton, &StatisticsController::cancelSignificanceTest);
    onClick(useAsBackgroundButton, &StatisticsController::useAsBackgroundLevels);
    onClick(saveButton, &StatisticsController::saveStatistics);
    onClick(help, &StatisticsController::showStatisticsHelp);
    onClick(done, &StatisticsController::doneCloseWindow);
    // The other search gives other thresholds: what is shown must say which.
    QObject::connect(thresholdSearchPopUpMenu, &QComboBox::activated, this, [this] {
        // The activated signal comes only from a choice by the user, so setCurrentIndex() in
        // readSettings() starts no calculation. With no results shown, the choice is merely stored
        // for the next one.
        writeSettings();
        if (statistics_)
            calculateStatistics();
    });
    return window;
}

void StatisticsController::windowDidLoad()
{
    window()->setWindowTitle(localized("Statistics"));
    readSettings();
    displayStatistics();
    // Centred last, since displayStatistics() sets and hides wrapping texts that change the size
    // the layout asks for.
    nimbra::centerWindow(window());
}

void StatisticsController::windowWillClose()
{
    writeSettings();
    // A test nobody watches would only take the processor.
    if (isTestingSignificance()) {
        // The note is set before the cancel because significanceTestEnded() keeps a reason that is
        // already there. testSubject_ stays set until that handler runs, so the test still counts
        // as running here.
        significanceNote_ = localized(cancelledNote);
        testWatcher_.cancel();
    }
}

// The defaults are blocks of 3 pixels, 100 randomisations and the stepwise search. A stored search
// value other than 1, say 7, falls back to index 0, so the menu never ends up without a selection.
void StatisticsController::readSettings()
{
    QSettings settings;
    blockSizeField->setValue(settings.value(blockSizeKey, 3).toInt());
    randomisationsField->setValue(settings.value(randomisationsKey, 100).toInt());
    thresholdSearchPopUpMenu->setCurrentIndex(
        settings.value(thresholdSearchKey, 0).toInt() == 1 ? 1 : 0);
}

void StatisticsController::writeSettings() const
{
    // Without a window there are no controls to read, and what is stored must stay as it is.
    if (!isWindowLoaded())
        return;
    QSettings settings;
    settings.setValue(blockSizeKey, blockSizeField->value());
    settings.setValue(randomisationsKey, randomisationsField->value());
    settings.setValue(thresholdSearchKey, thresholdSearchPopUpMenu->currentIndex());
}

// The pair is read from the histogram itself, so it names the channels that the scatter gram was
// counted from. The image is copied into the subject, which therefore keeps its own handle on it.
StatisticsController::Subject StatisticsController::currentSubject() const
{
    const nimbra::AnalysisSession& session = controller_.state();
    return Subject{session.currentDisplayedImage, session.scatterGram.histogram.rgbCombo()};
}

// Images match when they share their pixels, not when their contents are equal: a separate copy
// with identical values counts as another image. A missing image on either side is never current,
// so a default Subject does not match even if its pair does.
bool StatisticsController::isCurrent(const Subject& subject) const
{
    const Subject now = currentSubject();
    return subject.image && now.image && subject.image->sharesPixelsWith(*now.image) &&
           subject.rgbCombo == now.rgbCombo;
}

void StatisticsController::calculateStatistics()
{
    const Subject now = currentSubject();
    // Without an image there is nothing to calculate, and clearing the old results also disables
    // saving and the use of the thresholds.
    if (!now.image) {
        statistics_.reset();
        displayStatistics();
        return;
    }
    // The test does not depend on the search: a new calculation of the same image keeps it.
    std::optional<nimbra::SignificanceResult> test;
    // This has to be read before statistics_ and subject_ are replaced below, since it depends on
    // both old values.
    if (statistics_ && isCurrent(subject_))
        test = statistics_->significance;
    // window() is asked before the menu is read, because the menu is null until the window has
    // been loaded. Index 1 is Bisection, by the order of the addItem() calls in loadWindow().
    const bool bisection = window() && thresholdSearchPopUpMenu->currentIndex() == 1;
    statistics_ = nimbra::calculateStatistics(controller_.state().scatterGram.histogram,
                                              bisection ? nimbra::ThresholdSearch::bisection
                                                        : nimbra::ThresholdSearch::stepwise);
    statistics_->significance = test;
    // Set together with statistics_: the two form a pair, and a result left with an older subject
    // would be judged against the wrong image.
    subject_ = now;
    showOverlay();
    displayStatistics();
}

// Brings the lines in the scatter gram into step with statistics_. When there are no results, or
// no thresholds were found, it passes an empty overlay so that the lines of an earlier calculation
// do not stay on screen.
void StatisticsController::showOverlay()
{
    TROI_ScatterGramCroppingImageView* view = controller_.scatterGramGraph;
    if (!view)
        return;
    if (statistics_ && statistics_->costes.found) {
        const nimbra::CostesThresholds& c = statistics_->costes;
        view->setStatisticsOverlay(nimbra::ScatterGramOverlay{c.slope, c.intercept, c.T1, c.T2});
    } else {
        view->setStatisticsOverlay(std::nullopt);
    }
}

// testSubject_ doubles as the running flag: testSignificance() sets it and significanceTestEnded()
// clears it. A cancelled test therefore still counts as running until its end has been handled,
// which keeps a second one from starting in between.
bool StatisticsController::isTestingSignificance() const
{
    return testSubject_.has_value();
}

void StatisticsController::testSignificance()
{
    if (isTestingSignificance())
        return;
    // The test result is stored inside statistics_, so current results must exist first. Missing
    // or stale ones are calculated here; if there is still nothing afterwards, no image is open
    // and the method gives up.
    if (!statistics_ || !isCurrent(subject_))
        calculateStatistics();
    if (!statistics_)
        return;
    // Called for its effect: the spin boxes and the progress bar used below exist only once the
    // window has been loaded.
    window();
    writeSettings();
    nimbra::SignificanceSettings settings;
    settings.blockSize = blockSizeField->value();
    settings.randomisations = randomisationsField->value();

    const nimbra::AnalysisSession& session = controller_.state();
    // The displayed image is immutable and holds the displayed bitmap's pixels, so the test reads
    // it on its own thread while the window goes on.
    const nimbra::Image image = *subject_.image;
    // Local copies, because the worker must not read the session, which the main thread may change
    // during the test.
    const nimbra::ImageGeometry geometry = session.imageGeometry;
    const nimbra::Rect region = session.currentSelectedRect;
    const int rgbCombo = subject_.rgbCombo;
    // Set before the future starts, so that the test already counts as running when
    // displayStatistics() is called below.
    testSubject_ = subject_;
    // A note left from an earlier test would be taken by significanceTestEnded() as the reason for
    // this one's end.
    significanceNote_.clear();
    significanceProgress->setRange(0, settings.randomisations);
    significanceProgress->setValue(0);
    // The lambda uses locals only, so [=] copies them and does not capture this; keep members out
    // of it, since it runs on the pool's thread.
    testWatcher_.setFuture(
        QtConcurrent::run(&testPool_, [=](QPromise<nimbra::SignificanceResult>& promise) {
            promise.setProgressRange(0, settings.randomisations);
            // The callbacks link the test to its future: progress goes out to the watcher, and a
            // cancel() on the watcher comes in through isCancelled. They hold the promise by
            // reference, so the control must not outlive this lambda.
            nimbra::SignificanceControl control;
            control.progress = [&promise](int done, int) { promise.setProgressValue(done); };
            control.isCancelled = [&promise] { return promise.isCanceled(); };
            promise.addResult(nimbra::costesSignificance(image.bitmap(), geometry, region, rgbCombo,
                                                         settings, control));
        }));
    displayStatistics();
}

// Only asks the test to stop. The buttons keep their testing state until the watcher reports the
// end and significanceTestEnded() refreshes the window.
void StatisticsController::cancelSignificanceTest()
{
    if (!isTestingSignificance())
        return;
    significanceNote_ = localized(cancelledNote);
    testWatcher_.cancel();
}

void StatisticsController::waitForSignificanceTest()
{
    // Blocks until the worker is through, but testSubject_ is still set at that point. The loop
    // below then runs the event loop of this thread, so other pending events can be handled before
    // the method returns.
    testWatcher_.waitForFinished();
    // The watcher announces the end through the event loop.
    while (isTestingSignificance())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void StatisticsController::significanceTestEnded()
{
    // Cleared first, so that displayStatistics() at the end finds no running test and enables the
    // controls again; the local copy is still needed for the check below.
    const std::optional<Subject> tested = std::exchange(testSubject_, std::nullopt);
    const QFuture<nimbra::SignificanceResult> future = testWatcher_.future();
    // Checked before result() is called, which needs a result to be there. A reason that was noted
    // when the test was cancelled, such as the discarded note, is kept.
    if (future.isCanceled() || future.resultCount() == 0) {
        if (significanceNote_.isEmpty())
            significanceNote_ = localized(cancelledNote);
    } else if (!tested || !isCurrent(*tested) || !statistics_ || !isCurrent(subject_)) {
        // Both the tested subject and the shown results must still be current. Recalculating the
        // same image with the other search passes this check and the test counts; opening another
        // image fails it.
        significanceNote_ = localized(discardedNote);
    } else {
        const nimbra::SignificanceResult result = future.result();
        switch (result.status) {
        case nimbra::SignificanceStatus::failed:
            // A failed or cancelled test changes only the note: the significance of an earlier
            // completed test stays in statistics_ and its P value stays in the field.
            significanceNote_ = localized(result.error);
            break;
        case nimbra::SignificanceStatus::cancelled:
            significanceNote_ = localized(cancelledNote);
            break;
        case nimbra::SignificanceStatus::completed:
            // Stored whole, so that calculateStatistics() can carry it over to a new calculation
            // of the same subject.
            statistics_->significance = result;
            significanceNote_ =
                localized("Observed r %1 over %2 pixels in whole blocks; %3 pixels at the right "
                          "and bottom edges were left out.")
                    .arg(nimbra::formatCoefficient(result.observedR))
                    .arg(result.pixelsTested)
                    .arg(result.pixelsLeftOut);
            break;
        }
    }
    displayStatistics();
}

// The signal may also come for an unchanged image and pair; then the results are kept and only the
// lines are drawn again.
void StatisticsController::scatterGramReplaced()
{
    if (statistics_ && !isCurrent(subject_)) {
        statistics_.reset();
        // This must come before the check of the running test, which may set the discarded note;
        // in the other order that note would be wiped here.
        significanceNote_.clear();
    }
    if (testSubject_ && !isCurrent(*testSubject_)) {
        significanceNote_ = localized(discardedNote);
        // testSubject_ is left alone, because the watcher still has to report the end and
        // significanceTestEnded() clears it then.
        testWatcher_.cancel();
    }
    // The view forgets its lines with every new picture.
    if (statistics_)
        showOverlay();
    if (isWindowLoaded())
        displayStatistics();
}

// Rewrites the whole window from the stored state and changes none of it, so it can be called
// after any change and as often as needed.
void StatisticsController::displayStatistics()
{
    if (!isWindowLoaded())
        return;
    const nimbra::AnalysisSession& session = controller_.state();
    const bool hasImage = session.currentDisplayedImage.has_value();
    // Looked up even with no image, so the T1 and T2 labels name their channels at all times.
    const nimbra::ChannelPair& pair = nimbra::channelPair(session.scatterGram.histogram.rgbCombo());
    const QString xName = localized(pair.xAxisText);
    const QString yName = localized(pair.yAxisText);
    if (!hasImage) {
        imageText->setText(localized("No image is open."));
    } else {
        const QString name = session.imageInfoRecord.imageFileName.isEmpty()
                                 ? localized("Untitled image")
                                 : session.imageInfoRecord.imageFileName;
        imageText->setText(localized("%1, channels %2 (X) / %3 (Y), all pixels of the image")
                               .arg(name, xName, yName));
    }
    costesT1Label->setText(localized("T1 (%1):").arg(xName));
    costesT2Label->setText(localized("T2 (%1):").arg(yName));

    // Three levels decide what is shown: s for any results, c for the thresholds inside them,
    // found for thresholds that are valid. If the search found none, the threshold fields are
    // blank while rho and ICQ still appear. Both pointers lead into statistics_ and must not be
    // kept.
    const nimbra::ColocalizationStatistics* s = statistics_ ? &*statistics_ : nullptr;
    const nimbra::CostesThresholds* c = s ? &s->costes : nullptr;
    const bool found = c && c->found;
    costesT1->setText(found ? QString::number(c->T1) : QString());
    costesT2->setText(found ? QString::number(c->T2) : QString());
    // The 0.0 only fills the table when nothing was found; the loop then writes an empty text and
    // not a zero that could pass for a result.
    const std::pair<QLineEdit*, double> thresholdFields[] = {
        {slope, found ? c->slope : 0.0},     {intercept, found ? c->intercept : 0.0},
        {rBelow, found ? c->rBelow : 0.0},   {rAbove, found ? c->rAbove : 0.0},
        {thresholdM1, found ? c->tM1 : 0.0}, {thresholdM2, found ? c->tM2 : 0.0},
    };
    for (const auto& [field, value] : thresholdFields)
        field->setText(found ? nimbra::formatCoefficient(value) : QString());
    spearmanRho->setText(s ? nimbra::formatCoefficient(s->spearmanRho) : QString());
    icq->setText(s ? nimbra::formatCoefficient(s->icq) : QString());
    QStringList warnings;
    // The warnings are shown whether or not thresholds were found.
    if (c)
        for (const char* warning : c->warnings)
            warnings << localized(warning);
    warningsText->setText(warnings.join(u'\n'));
    // Hidden when empty, so that the label takes no room in the layout.
    warningsText->setVisible(!warnings.isEmpty());

    const bool tested =
        s && s->significance && s->significance->status == nimbra::SignificanceStatus::completed;
    costesP->setText(tested ? nimbra::formatCoefficient(s->significance->P) : QString());
    significanceText->setText(significanceNote_);
    significanceText->setVisible(!significanceNote_.isEmpty());

    const bool testing = isTestingSignificance();
    // Calculate stays available during a test, because a new calculation of the same subject does
    // not disturb it. The block size and the number of randomisations are locked, as the test
    // copied them at its start and a change would no longer describe it.
    calculateButton->setEnabled(hasImage);
    testSignificanceButton->setEnabled(hasImage && !testing);
    cancelButton->setEnabled(testing);
    significanceProgress->setVisible(testing);
    blockSizeField->setEnabled(!testing);
    randomisationsField->setEnabled(!testing);
    useAsBackgroundButton->setEnabled(found);
    saveButton->setEnabled(s != nullptr);
}

void StatisticsController::useAsBackgroundLevels()
{
    // The button is disabled without thresholds, but the method is public and repeats the
    // conditions, including that the results still belong to the displayed image.
    if (!statistics_ || !isCurrent(subject_) || !statistics_->costes.found)
        return;
    if (!controller_.removeBackground(
            nimbra::backgroundLevelsForThresholds(statistics_->costes, statistics_->rgbCombo),
            window()))
        return;
    // Posted only after removeBackground() has returned true, with this controller as the sender.
    nimbra::NotificationCenter::defaultCenter().postNotification(
        nimbra::backgroundNewImageNotification, static_cast<const void*>(this));
}

void StatisticsController::saveStatistics()
{
    if (!statistics_)
        return;
    // The panel is opened without blocking and deletes itself on closing, so the choice arrives
    // later in the lambda below.
    auto* panel = new QFileDialog(window(), localized("Save Statistics"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    // "_Statistics.txt" is added to the name as typed, as the results are saved.
    panel->setOption(QFileDialog::DontConfirmOverwrite);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    // Beside the results once they are saved, so that accepting keeps the two together.
    const QString& results = controller_.resultsBasePath();
    panel->selectFile(results.isEmpty() ? QStringLiteral("untitled") : results);
    panel->setWindowModality(Qt::WindowModal);
    QObject::connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        // Translates the dialog's result into the 1 or 0 that savePanelDidEnd() expects. value(0)
        // gives an empty string when no file is selected, which is ignored there like a cancel.
        savePanelDidEnd(result == QDialog::Accepted ? 1 : 0, panel->selectedFiles().value(0));
    });
    panel->open();
}

void StatisticsController::savePanelDidEnd(int returnCode, const QString& path)
{
    if (returnCode == 1 && !path.isEmpty())
        outputStatistics(path);
}

// The name typed is only a base: for "cells" the file looked for and written is the one ending in
// "cells_Statistics.txt". The check for an existing file is therefore made here, on the final
// path.
void StatisticsController::outputStatistics(const QString& basePath)
{
    const QString path = nimbra::statisticsPath(basePath);
    if (nimbra::existingPaths({path}).isEmpty()) {
        writeStatistics(path);
        return;
    }
    // The path is captured by value, so the write does not depend on this method still running
    // when the answer comes.
    nimbra::confirmReplacingFiles(window(), localized("Save Statistics"), {path},
                                  [this, path] { writeStatistics(path); });
}

nimbra::WriteResult StatisticsController::writeStatistics(const QString& path)
{
    // Checked again because a new scatter gram can drop the results while the save panel or the
    // question is open. That case becomes an ordinary failure and no file is written.
    const nimbra::WriteResult result =
        statistics_ ? nimbra::writeFileAtomically(path, nimbra::statisticsText(*statistics_))
                    : nimbra::writeFailure(path, localized("there are no statistics to save"));
    // Both kinds of failure are reported in the same sheet, and the caller also receives the
    // result.
    if (!result.ok())
        nimbra::beginWarningSheet(window(), localized("Save Statistics"),
                                  localized("The statistics could not be saved."), result.error);
    return result;
}

void StatisticsController::showStatisticsHelp()
{
    nimbra::HelpViewer& viewer = nimbra::HelpViewer::shared();
    viewer.showHelp();
    viewer.gotoPage(
        nimbra::BundleInfo::mainBundle().stringForKey(QStringLiteral("CFBundleHelpBookName")),
        QStringLiteral("src/statistics.html"));
}

void StatisticsController::doneCloseWindow()
{
    performClose();
}
