#pragma once

#include "analysis/statistics/colocalization_statistics.h"
#include "app/window_controller.h"
#include "image/image.h"
#include "output/file_writer.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;
class TandrelNimbraController;

// The statistics window: automatic thresholds with their significance, Spearman's rho and the ICQ
// of the current image and channel pair. Everything is computed on request; results that no
// longer belong to the image and pair being analysed are dropped, so the window never shows
// numbers of another scatter gram. The significance test runs off the main thread.
class StatisticsController : public nimbra::WindowController
{
public:
    explicit StatisticsController(TandrelNimbraController& controller);
    ~StatisticsController() override;

    // Control actions.
    void calculateStatistics();
    void testSignificance();
    void cancelSignificanceTest();
    void useAsBackgroundLevels();
    void saveStatistics();
    void savePanelDidEnd(int returnCode, const QString& path);
    // Writes P_Statistics.txt for the name P as typed, after one confirmation when it would
    // replace a file; a failure is reported.
    void outputStatistics(const QString& basePath);
    nimbra::WriteResult writeStatistics(const QString& path);
    void showStatisticsHelp();
    void doneCloseWindow();

    // The results shown, when they belong to the current image and pair.
    const std::optional<nimbra::ColocalizationStatistics>& statistics() const
    {
        return statistics_;
    }
    bool isTestingSignificance() const;
    // Waits until a running test has ended and its end has been handled (for tests).
    void waitForSignificanceTest();

    // Outlets.
    QLabel* imageText = nullptr;
    QComboBox* thresholdSearchPopUpMenu = nullptr;
    QLabel* costesT1Label = nullptr;
    QLabel* costesT2Label = nullptr;
    QLineEdit* costesT1 = nullptr;
    QLineEdit* costesT2 = nullptr;
    QLineEdit* slope = nullptr;
    QLineEdit* intercept = nullptr;
    QLineEdit* rBelow = nullptr;
    QLineEdit* rAbove = nullptr;
    QLineEdit* thresholdM1 = nullptr;
    QLineEdit* thresholdM2 = nullptr;
    QLabel* warningsText = nullptr;
    QLineEdit* spearmanRho = nullptr;
    QLineEdit* icq = nullptr;
    QSpinBox* blockSizeField = nullptr;
    QSpinBox* randomisationsField = nullptr;
    QLineEdit* costesP = nullptr;
    QProgressBar* significanceProgress = nullptr;
    QLabel* significanceText = nullptr;
    QPushButton* calculateButton = nullptr;
    QPushButton* testSignificanceButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* useAsBackgroundButton = nullptr;
    QPushButton* saveButton = nullptr;

protected:
    std::unique_ptr<QWidget> loadWindow() override;
    void windowDidLoad() override;
    void windowWillClose() override;

private:
    // What results belong to: the displayed image (by identity) and the pair of its pass.
    struct Subject
    {
        std::optional<nimbra::Image> image;
        int rgbCombo = 0;
    };
    Subject currentSubject() const;
    bool isCurrent(const Subject& subject) const;
    void scatterGramReplaced();
    void significanceTestEnded();
    void displayStatistics();
    void showOverlay();
    void readSettings();
    void writeSettings() const;

    TandrelNimbraController& controller_;
    std::optional<nimbra::ColocalizationStatistics> statistics_;
    Subject subject_;
    // The test in progress and what it is run on.
    QThreadPool testPool_;
    QFutureWatcher<nimbra::SignificanceResult> testWatcher_;
    std::optional<Subject> testSubject_;
    QString significanceNote_;
};
