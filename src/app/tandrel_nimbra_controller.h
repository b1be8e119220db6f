#pragma once

#include "analysis/analysis_session.h"
#include "app/tandrel_controller.h"
#include "app/user_preferences.h"
#include "image/channel_merge.h"
#include "image/multichannel_tiff.h"
#include "image/normalisation.h"
#include "image/read_result.h"

#include <QColor>
#include <QPointer>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QWidget;
class BackgroundController;
class PreferenceNimbraController;
class QSettings;
class ShowImageInfoController;
class StatisticsController;
class TROI_CroppingImageView;
class TROI_ScatterGramCroppingImageView;

namespace nimbra {
class RotatedLabel;
struct Notification;
} // namespace nimbra

// The menu commands whose enabling the controller decides; each carries the name of its command
// so validateMenuItem() can tell them apart.
struct MenuCommands
{
    QAction* openDocument = nullptr;
    QAction* openChannels = nullptr;
    QAction* saveResults = nullptr;
    QAction* runPageLayout = nullptr;
    QAction* print = nullptr;
    QAction* quit = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* showPreferencePanel = nullptr;
    QAction* showImageInfoPanel = nullptr;
    QAction* performBackgroundCorrection = nullptr;
    QAction* restoreImageToOriginal = nullptr;
    QAction* showStatisticsPanel = nullptr;
    QAction* showHelp = nullptr;
    QAction* showKeyboardShortcutHelp = nullptr;
    QAction* showHotTipsHelp = nullptr;
    QAction* openHotTipsWebSite = nullptr;
    QAction* visitWebsite = nullptr;
    QAction* provideFeedbackViaEmail = nullptr;
    QAction* showAboutBox = nullptr;
};

// The main controller: owner of the analysis state and of the analysis window's controls, target
// of the menu commands, delegate of the application and of the main window. Its methods are glue
// between the controls and the engine of nimbra_core.
class TandrelNimbraController : public TandrelController
{
    Q_OBJECT

public:
    explicit TandrelNimbraController(QObject* parent = nullptr);
    ~TandrelNimbraController() override;

    // Launch and quit.
    void awakeFromNib() override;
    void continueFinishLaunching() override;
    void saveUserPreferences() override;
    void restoreUserPreferences();

    // Menu validation: whether the command's item is enabled now.
    bool validateMenuItem(const QAction* item) const;
    // Applies validateMenuItem() to every command; run whenever the state changes and when a menu
    // opens.
    void updateMenuItems();

    // Main window delegate.
    void windowDidBecomeKey();
    bool windowShouldClose();

    // Opening images.
    void loadSupportedFileTypes();
    bool fileIsValidImageType(const QString& type) const;
    void openDocument();
    void openPanelDidEnd(int returnCode, const QString& path);
    // The platform's request to open a file; always answers true.
    bool applicationOpenFile(const QString& path);
    // Normalises the image of the file, or with a null path the image the view shows, and puts it
    // into the view. False when it cannot be read (reported to the user).
    bool loadImageFromThisPath(const QString& path);

    // Images whose channels come as separate files: the Open Channels sheet.
    void openChannels();
    // Brings a merged image in as an opened file comes in; the image information names its
    // sources. False when it cannot be normalised (reported to the user).
    bool openMergedChannels(const nimbra::MergedChannels& merged, const QStringList& paths);

    // The working images.
    void imageChanged(TROI_CroppingImageView* sender);
    void createCopyOfOriginal();
    void restoreImageToOriginal();
    // Corrects the background of the displayed image for a window that then announces the new
    // image; when the memory cannot be had, says so on that window and returns false.
    bool removeBackground(const nimbra::BackgroundLevels& levels, QWidget* alertWindow);

    // The image information record's file facts.
    void setImageInfoNamePath(const QString& path);
    void setImageFileType(const QString& path);
    void setImageFileSizeInKB(const QString& path);

    // Results output.
    void saveResults();
    void savePanelDidEnd(int returnCode, const QString& path);
    // Writes the results file (and the images when asked) for the name as typed, after one
    // confirmation when files would be replaced; failures are reported.
    void outputPixelCoefficientData(const QString& path);
    // Prints the image on one page of the printer, fitted and centred; returns where it went,
    // in points from the top-left corner of the paper.
    static QRectF printImage(QPrinter& printer, const nimbra::Image& image);
    // The print settings that page setup edits and printing uses.
    static QPrinter& sharedPrinter();

    // Menu commands.
    void runPageLayout();
    void print();
    void showAboutBox();
    void showImageInfoPanel();
    void showPreferencePanel();
    void performBackgroundCorrection();
    void showStatisticsPanel();
    void showHelp();
    void showKeyboardShortcutHelp();
    void showHotTipsHelp();
    void openHotTipsWebSite();
    void visitWebsite();
    void provideFeedbackViaEmail();
    void showBackgroundHelp();
    void cut();
    void copy();
    void paste();

    // Notification handlers.
    void selectionChanged(const nimbra::Notification& notification);
    void changeROIColorPrefs(const nimbra::Notification& notification);
    void releaseThisWindow(const nimbra::Notification& notification);
    void updateDisplayedImage(const nimbra::Notification* notification);
    void scatterGramROISelected(const nimbra::Notification& notification);

    // The analysis shown in the window.
    void getChannelsRGBCombo();
    void getSelectionTool();
    void prepareForCalculatingCoefficients();
    void drawScatterGram();
    void drawEmptyScatterGram();
    void drawColorBars();
    void displayROIPreview();
    void setROIPixelInfo(bool enabled);
    void calculateCoefficientsNow();
    void colocalizationWarningSheetDidEnd(int tag);
    void calculateCoefficients();
    void clearAllCoefficients();
    void selectAllCoefficients();
    void calculateROINow();
    void colocalizationScatterGramWarningSheetDidEnd(int returnCode);
    void calculateROI();
    void reflectWhitePixels();
    void displayWhitePixelImage();

    // Accessors other windows use.
    const std::optional<nimbra::Image>& currentDisplayedImage() const
    {
        return session_.currentDisplayedImage;
    }
    bool initialImageHasBeenSelected() const { return session_.initialImageHasBeenSelected; }
    const nimbra::AnalysisSession& state() const { return session_; }
    // The name P the results of the shown image were last saved under; empty until they are.
    const QString& resultsBasePath() const { return resultsBasePath_; }
    ShowImageInfoController* showImageInfoController() const { return showImageInfoController_.get(); }
    BackgroundController* backgroundController() const { return backgroundController_.get(); }
    PreferenceNimbraController* preferenceController() const { return preferenceController_.get(); }
    StatisticsController* statisticsController() const { return statisticsController_.get(); }
    nimbra::UserPreferences& userPreferences() { return userPreferences_; }
    // Background correction writes into the displayed bitmap through the session.
    nimbra::AnalysisSession& session() { return session_; }

    // Outlets, set by the window layout.
    MenuCommands menu;
    QAction* restoreImageMenuItem = nullptr;
    QWidget* colocalizationMainView = nullptr;
    TROI_ScatterGramCroppingImageView* scatterGramGraph = nullptr;
    TROI_CroppingImageView* roiPreview = nullptr;
    QLabel* xAxisColorText = nullptr;
    nimbra::RotatedLabel* yAxisColorText = nullptr;
    QGroupBox* pixelInformationBox = nullptr;
    QDialog* backgroundCorrectionWarningWindow = nullptr;

    QLabel* pixelCountTotal = nullptr;
    QLabel* pixelPercentTotal = nullptr;
    QLabel* pixelCountROITotal = nullptr;
    QLabel* pixelROIPercentTotal = nullptr;
    QLabel* xAxisPixelColorText = nullptr;
    QLabel* yAxisPixelColorText = nullptr;
    QLabel* xyAxisPixelColorText = nullptr;
    QLabel* xAxisPixelCountText = nullptr;
    QLabel* yAxisPixelCountText = nullptr;
    QLabel* xyAxisPixelCountText = nullptr;
    QLabel* xAxisPixelPercentText = nullptr;
    QLabel* yAxisPixelPercentText = nullptr;
    QLabel* xyAxisPixelPercentText = nullptr;
    QLabel* xAxisROIPixelCountText = nullptr;
    QLabel* yAxisROIPixelCountText = nullptr;
    QLabel* xyAxisROIPixelCountText = nullptr;
    QLabel* xAxisROIPixelPercentText = nullptr;
    QLabel* yAxisROIPixelPercentText = nullptr;
    QLabel* xyAxisROIPixelPercentText = nullptr;
    QLabel* pixelScatterGramTitle = nullptr;
    QLabel* pixelScatterGramCountTitle = nullptr;
    QLabel* pixelScatterGramPercentTitle = nullptr;

    QLineEdit* coefficient_Rr = nullptr;
    QLineEdit* coefficient_R = nullptr;
    QLineEdit* coefficient_k1 = nullptr;
    QLineEdit* coefficient_k2 = nullptr;
    QLineEdit* coefficient_m1 = nullptr;
    QLineEdit* coefficient_m2 = nullptr;
    QLineEdit* coefficient_M1 = nullptr;
    QLineEdit* coefficient_M2 = nullptr;
    QCheckBox* checkbox_Rr = nullptr;
    QCheckBox* checkbox_R = nullptr;
    QCheckBox* checkbox_k1 = nullptr;
    QCheckBox* checkbox_m1 = nullptr;

    QPushButton* calculateCoefficientButton = nullptr;
    QPushButton* clearCoefficientButton = nullptr;
    QPushButton* selectAllCoefficientButton = nullptr;
    QPushButton* calculateROIButton = nullptr;
    QPushButton* reflectROIButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* backgroundButton = nullptr;
    QPushButton* backgroundHelpButton = nullptr;
    QLabel* x1Colorbar = nullptr;
    QLabel* x2Colorbar = nullptr;
    QLabel* y1Colorbar = nullptr;
    QLabel* y2Colorbar = nullptr;
    QComboBox* channelsPopupMenu = nullptr;
    QComboBox* selectionToolPopupMenu = nullptr;
    QCheckBox* densityViewCheckbox = nullptr;
    QWidget* saveFileView = nullptr;
    QCheckBox* saveImages = nullptr;
    QComboBox* saveFileFormatPopupMenu = nullptr;

    // Channel name colours.
    const QColor myRedColor = QColor::fromRgbF(0.8f, 0.0f, 0.0f, 1.0f);
    const QColor myGreenColor = QColor::fromRgbF(0.0f, 0.6f, 0.0f, 1.0f);
    const QColor myBlueColor = QColor::fromRgbF(0.0f, 0.0f, 0.7f, 1.0f);

protected:
    void applicationFinishedLaunching() override;

private:
    void registerNotifications();
    void showHelpPage(const QString& pagePath);
    bool openImageAtPath(const QString& path);
    // The open panel's filters for the openable types.
    QStringList imageNameFilters() const;
    // A TIFF file whose pages are channels: opened, or the channels asked for first; nullopt for
    // any other file.
    std::optional<bool> openMultichannelTiff(const QString& path);
    bool openChosenChannels(const QString& path, const nimbra::ChannelChoice& choice);
    void showNormalisedImage(nimbra::NormalisedImage normalised);
    // Shows the analysis of a new image and enables what it makes possible.
    void showChangedImage();
    void reportUnreadableImage(const QString& path, const QString& reason);
    // Shows what a new analysis pass gave: the scatter gram, the image and the result fields;
    // saving waits for the next calculation.
    void displayAnalysis();
    void displayResultFields();
    void writeResults(const nimbra::ResultsOutputPlan& plan);
    nimbra::CoefficientSwitches coefficientSwitches() const;

    nimbra::AnalysisSession session_;
    QString resultsBasePath_;
    nimbra::ReadLimits readLimits_;
    std::unique_ptr<ShowImageInfoController> showImageInfoController_;
    std::unique_ptr<BackgroundController> backgroundController_;
    std::unique_ptr<PreferenceNimbraController> preferenceController_;
    std::unique_ptr<StatisticsController> statisticsController_;
    nimbra::UserPreferences userPreferences_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<nimbra::UserDefaults> userDefaults_;
};
