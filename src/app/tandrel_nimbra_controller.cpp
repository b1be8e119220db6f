/*
 * Connects the analysis window's controls, the menu commands and the panels to the analysis
 * session and the user preferences. The constructor prepares the settings, awakeFromNib() then
 * sets up the controls and needs their outlets in place, and the base class calls the two later
 * launch hooks. After that, work arrives as menu commands or as notifications that call back into
 * this object. Most panels are built when first asked for and then kept; the image information
 * panel is given up when it closes.
 */
#include "app/tandrel_nimbra_controller.h"

#include "app/bundle_info.h"
#include "app/help_viewer.h"
#include "app/notification_center.h"
#include "app/notification_names.h"
#include "app/rotated_label.h"
#include "background/background_controller.h"
#include "panels/about_box_controller.h"
#include "panels/preference_nimbra_controller.h"
#include "panels/show_image_info_controller.h"
#include "panels/statistics_controller.h"
#include "roi/cropping_image_view.h"
#include "roi/scatter_gram_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QComboBox>
#include <QDesktopServices>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

using nimbra::Notification;
using nimbra::NotificationCenter;

// Members are initialised in the order the class declares them, not the order listed here.
// settings_ is declared before userDefaults_, which is built on it, and must stay so; destruction
// then runs in reverse. The defaults are registered before restoreUserPreferences() first reads
// through them.
TandrelNimbraController::TandrelNimbraController(QObject* parent)
    : TandrelController(parent)
    , settings_(std::make_unique<QSettings>())
    , userDefaults_(std::make_unique<nimbra::UserDefaults>(*settings_))
{
    nimbra::registerDefaults(*userDefaults_);
}

TandrelNimbraController::~TandrelNimbraController()
{
    // The registered handlers capture this, so they must be gone before the object is; a later
    // notification would otherwise call into a destroyed controller.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void TandrelNimbraController::registerNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The view's address is the sender filter and is read now, so roiPreview must already be set;
    // assigning the outlet later would not change the filter. The same holds for scatterGramGraph
    // below.
    center.addObserver(this, nimbra::imageSelectionChangedNotification,
                       static_cast<const void*>(roiPreview),
                       [this](const Notification& n) { selectionChanged(n); });
    // The preferences panel does not exist yet, so any sender matches.
    center.addObserver(this, nimbra::roiColorChangedNotification, {},
                       [this](const Notification& n) { changeROIColorPrefs(n); });
    center.addObserver(this, nimbra::windowCloseNotification, {},
                       [this](const Notification& n) { releaseThisWindow(n); });
    // updateDisplayedImage() takes a pointer, which is valid only for the duration of this call.
    center.addObserver(this, nimbra::backgroundNewImageNotification, {},
                       [this](const Notification& n) { updateDisplayedImage(&n); });
    center.addObserver(this, nimbra::scatterGramROISelectedNotification,
                       static_cast<const void*>(scatterGramGraph),
                       [this](const Notification& n) { scatterGramROISelected(n); });
}

// Runs after the window layout has set the outlets, which are used here without null checks. The
// preferences are restored here too, ahead of the launch hooks.
void TandrelNimbraController::awakeFromNib()
{
    registerNotifications();
    scatterGramGraph->selectionMarkerStyle(0);
    selectionToolPopupMenu->setCurrentIndex(0);
    yAxisColorText->rotateByAngle(-90.0);
    drawEmptyScatterGram();
    drawColorBars();
    calculateROIButton->setEnabled(false);
    reflectROIButton->setEnabled(false);
    prepareForCalculatingCoefficients();
    setROIPixelInfo(false);
    roiPreview->setAcceptDrops(true);
    roiPreview->onImageDropped = [this] { imageChanged(roiPreview); };
    roiPreview->onUnreadableImage = [this](const QString& path, const QString& reason) {
        reportUnreadableImage(path, reason);
    };
    // These buttons start disabled because there is no image to work on yet.
    saveButton->setEnabled(false);
    backgroundButton->setEnabled(false);
    calculateCoefficientButton->setEnabled(false);
    restoreUserPreferences();
    updateMenuItems();
}

void TandrelNimbraController::applicationFinishedLaunching()
{
    roiPreview->setOSIsTigerOrLater(true);
    roiPreview->setAllowsCutCopyPaste(true);
}

// Runs after applicationFinishedLaunching() and once the recent documents are available.
void TandrelNimbraController::continueFinishLaunching()
{
    loadSupportedFileTypes();
    getSelectionTool();
    updateMenuItems();
}

void TandrelNimbraController::restoreUserPreferences()
{
    nimbra::restoreUserPreferences(userPreferences_, *userDefaults_);
}

void TandrelNimbraController::saveUserPreferences()
{
    nimbra::saveUserPreferences(userPreferences_, *userDefaults_);
    // Writes pending changes out now; QSettings would otherwise leave that to the event loop,
    // which is ending when the application quits.
    settings_->sync();
}

// Two stages decide: before the first image, the six commands listed are refused and all others
// allowed; afterwards only restoring depends on state. With an image loaded but not background
// corrected, print gives true and restoreImageToOriginal false.
bool TandrelNimbraController::validateMenuItem(const QAction* item) const
{
    if (!session_.initialImageHasBeenSelected)
        return item != menu.showImageInfoPanel && item != menu.performBackgroundCorrection &&
               item != menu.restoreImageToOriginal && item != menu.runPageLayout &&
               item != menu.print && item != menu.showStatisticsPanel;
    if (item == menu.restoreImageToOriginal)
        return session_.imageInfoRecord.isBackgroundCorrected;
    return true;
}

void TandrelNimbraController::updateMenuItems()
{
    // Actions the layout has not set are null and are skipped.
    for (QAction* action : {menu.openDocument, menu.saveResults, menu.runPageLayout, menu.print,
                            menu.quit, menu.cut, menu.copy, menu.paste, menu.showPreferencePanel,
                            menu.showImageInfoPanel, menu.performBackgroundCorrection,
                            menu.restoreImageToOriginal, menu.showStatisticsPanel, menu.showHelp,
                            menu.showKeyboardShortcutHelp, menu.showHotTipsHelp,
                            menu.openHotTipsWebSite, menu.visitWebsite,
                            menu.provideFeedbackViaEmail, menu.showAboutBox})
        if (action)
            action->setEnabled(validateMenuItem(action));
}

void TandrelNimbraController::windowDidBecomeKey()
{
    roiPreview->windowHasBecomeKey();
}

bool TandrelNimbraController::windowShouldClose()
{
    // terminate() only tells the event loop to leave and then returns, so the window still gets
    // its answer and closes.
    terminate();
    return true;
}

void TandrelNimbraController::showAboutBox()
{
    AboutBoxController::sharedInstance().showPanel();
}

void TandrelNimbraController::showImageInfoPanel()
{
    // releaseThisWindow() empties this pointer when the panel closes, so the next command builds a
    // new panel.
    if (!showImageInfoController_)
        showImageInfoController_ = std::make_unique<ShowImageInfoController>(session_.imageInfoRecord);
    showImageInfoController_->showWindow();
}
void TandrelNimbraController::showPreferencePanel()
{
    if (!preferenceController_)
        preferenceController_ = std::make_unique<PreferenceNimbraController>(userPreferences_);
    preferenceController_->showWindow();
}
void TandrelNimbraController::performBackgroundCorrection()
{
    if (!backgroundController_)
        backgroundController_ = std::make_unique<BackgroundController>(*this);
    backgroundController_->showWindow();
}
void TandrelNimbraController::showHelp()
{
    nimbra::HelpViewer::shared().showHelp();
}

void TandrelNimbraController::showHelpPage(const QString& pagePath)
{
    // The viewer is shown first and then sent to the page; the book name comes from the bundle
    // information.
    showHelp();
    nimbra::HelpViewer::shared().gotoPage(
        nimbra::BundleInfo::mainBundle().stringForKey(QStringLiteral("CFBundleHelpBookName")),
        pagePath);
}

void TandrelNimbraController::showKeyboardShortcutHelp()
{
    showHelpPage(QStringLiteral("200/TandrelNimbra213.html"));
}

void TandrelNimbraController::showHotTipsHelp()
{
    showHelpPage(QStringLiteral("200/TandrelNimbra214.html"));
}

void TandrelNimbraController::showBackgroundHelp()
{
    showHelpPage(QStringLiteral("src/TandrelNimbra206.html"));
}
// The result fields are read-only, so cutting copies: nothing of the analysis can be removed.
void TandrelNimbraController::cut()
{
    copy();
}

// A focused line edit takes precedence over the image: its selection is copied, or its whole text
// when nothing is selected. With no line edit in focus, the displayed image is copied, and without
// an image the clipboard keeps its content.
void TandrelNimbraController::copy()
{
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        if (field->hasSelectedText())
            QApplication::clipboard()->setText(field->selectedText());
        else
            QApplication::clipboard()->setText(field->text());
        return;
    }
    if (roiPreview->image())
        QApplication::clipboard()->setImage(nimbra::toQImage(roiPreview->image()->bitmap()));
}

void TandrelNimbraController::paste()
{
    // The cast gives null when nothing, or something other than a line edit, has the focus. A
    // read-only field counts the same way, so with the cursor in one the paste goes to the image
    // view, if that allows it.
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (field && !field->isReadOnly())
        field->paste();
    else if (roiPreview->allowsCutCopyPaste())
        roiPreview->paste();
}

void TandrelNimbraController::openHotTipsWebSite()
{
    QDesktopServices::openUrl(
        QUrl(nimbra::BundleInfo::mainBundle().stringForKey(QStringLiteral("NimbraHotTipsPage"))));
}

void TandrelNimbraController::visitWebsite()
{
    QDesktopServices::openUrl(
        QUrl(nimbra::BundleInfo::mainBundle().stringForKey(QStringLiteral("NimbraOverviewPage"))));
}

void TandrelNimbraController::provideFeedbackViaEmail()
{
    const QString address =
        nimbra::BundleInfo::mainBundle().stringForKey(QStringLiteral("NimbraFeedbackAddress"));
    // arg() replaces the lowest-numbered marker, here %1. It would also read %20 as a marker, so a
    // second arg() call on this string would overwrite the encoded spaces.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:%1?subject=Tandrel%20Nimbra%20Feedback"
                                                  "&body=Please%20enter%20your%20feedback%20here.")
                                       .arg(address)));
}

void TandrelNimbraController::changeROIColorPrefs(const Notification&)
{
    // The notification's content is ignored and the colours are read from userPreferences_, so a
    // sender must store the new values before it posts.
    scatterGramGraph->setROIColors(userPreferences_.roiBorderColor, userPreferences_.roiFillColor,
                                   userPreferences_.roiOpacity);
    getSelectionTool();
}
void TandrelNimbraController::releaseThisWindow(const Notification& notification)
{
    // Every window close notification arrives here, whatever its sender. get_if gives null when
    // the object is not a string, and any name but this one is ignored too.
    const QString* name = std::get_if<QString>(&notification.object);
    if (!name || *name != QStringLiteral("showImageInfo"))
        return;
    // The panel is still inside its own close handling: let it go once that has returned.
    if (showImageInfoController_)
        showImageInfoController_.release()->deleteLater();
}

