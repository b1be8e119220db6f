// The main controller's handling of images: opening files, the working copies of the displayed
// image, background-corrected images and the restore of the loaded image.
#include "app/bundle_info.h"
#include "app/localization.h"
#include "app/notification_center.h"
#include "app/recent_documents.h"
#include "app/sheets.h"
#include "app/tandrel_nimbra_controller.h"
#include "image/image_info.h"
#include "image/image_loader.h"
#include "roi/cropping_image_view.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>

using nimbra::localized;

void TandrelNimbraController::loadSupportedFileTypes()
{
    std::optional<QStringList> types =
        nimbra::loadSupportedFileTypes(nimbra::BundleInfo::mainBundle().documentTypes());
    // When no list could be loaded, the types set earlier stay in place.
    if (types)
        setSupportedImageFileTypes(std::move(types));
}

bool TandrelNimbraController::fileIsValidImageType(const QString& type) const
{
    return nimbra::fileIsValidImageType(type, supportedImageFileTypes_);
}

// Builds the filter list for the open panel. Types that start with an apostrophe are left out, as
// they would not work as file name patterns: "tif", "png" and "'ABCD'" give "*.tif *.png". With no
// usable type, only the "All files" entry remains.
QStringList TandrelNimbraController::imageNameFilters() const
{
    QStringList patterns;
    if (supportedImageFileTypes_)
        for (const QString& type : *supportedImageFileTypes_)
            if (!type.startsWith(u'\''))
                patterns << QStringLiteral("*.") + type;
    QStringList filters;
    if (!patterns.isEmpty())
        filters << localized("Images (%1)").arg(patterns.join(u' '));
    filters << localized("All files (*)");
    return filters;
}

// Returns at once, since open() does not block; the choice arrives later through finished. The
// panel deletes itself when it closes, so nothing here may keep the pointer.
void TandrelNimbraController::openDocument()
{
    auto* panel = new QFileDialog(window, localized("Open Image"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setNameFilters(imageNameFilters());
    panel->setWindowModality(Qt::WindowModal);
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        // value(0) gives an empty string when nothing is selected, which openPanelDidEnd ignores
        // just like a cancelled panel.
        openPanelDidEnd(result == QDialog::Accepted ? 1 : 0, panel->selectedFiles().value(0));
    });
    panel->open();
}

void TandrelNimbraController::openPanelDidEnd(int returnCode, const QString& path)
{
    if (returnCode == 1 && !path.isEmpty())
        openImageAtPath(path);
}

// Returns true whatever openImageAtPath answers.
bool TandrelNimbraController::applicationOpenFile(const QString& path)
{
    openImageAtPath(path);
    return true;
}

// An empty path stands for an image that came without a file, so the message names it as a pasted
// image.
void TandrelNimbraController::reportUnreadableImage(const QString& path, const QString& reason)
{
    nimbra::beginWarningSheet(
        window, localized("Cannot Open Image"),
        localized("The file \u201c%1\u201d could not be opened as an image.")
            .arg(path.isEmpty() ? localized("(pasted image)") : QFileInfo(path).fileName()),
        reason);
}

// A file that cannot be read is reported and changes nothing: the previous image and every
// record of it stay as they were, and the file is not listed among the recent documents.
bool TandrelNimbraController::openImageAtPath(const QString& path)
{
    // A set result means the file was dealt with there, and its value, true or false, is final.
    // Only an empty optional lets the ordinary reader below try the file.
    if (const std::optional<bool> multichannel = openMultichannelTiff(path))
        return *multichannel;
    nimbra::NormalisedImage opened = nimbra::readNormalisedImageFile(path, readLimits_);
    if (!opened.image) {
        reportUnreadableImage(path, opened.error);
        return false;
    }
    // The view takes its image first, because the next line moves the whole of opened into the
    // session.
    roiPreview->setImage(opened.image);
    session_.openImage(path, std::move(opened), supportedImageFileTypes_);
    showChangedImage();
    if (recentDocumentController)
        recentDocumentController->noteNewRecentDocument(path);
    return true;
}

void TandrelNimbraController::showNormalisedImage(nimbra::NormalisedImage normalised)
{
    session_.imageInfoRecord.horizontalDPI = normalised.horizontalDPI;
    session_.imageInfoRecord.verticalDPI = normalised.verticalDPI;
    roiPreview->setImage(std::move(normalised.image));
}

// A null path means "use the image already in the view": it is normalised in place and its
// resolution recorded. The test is isNull(), so an empty but non-null path still goes to
// openImageAtPath.
bool TandrelNimbraController::loadImageFromThisPath(const QString& path)
{
    if (!path.isNull())
        return openImageAtPath(path);
    if (!roiPreview->image())
        return false;
    nimbra::NormalisedImage normalised = nimbra::normaliseImage(*roiPreview->image());
    if (!normalised.image) {
        reportUnreadableImage(roiPreview->draggedImageFilenamePath(), normalised.error);
        return false;
    }
    showNormalisedImage(std::move(normalised));
    return true;
}

// Takes in an image that has arrived in the view itself. With a sender, the image is first
// normalised and copied as the new original; with nullptr those steps are skipped and the session
// is just given what the view shows.
void TandrelNimbraController::imageChanged(TROI_CroppingImageView* sender)
{
    if (sender) {
        const QString path = sender->draggedImageFilenamePath();
        // Kept from before the steps below can alter the record, so that a failed load can put it
        // back along with the previously displayed image.
        const nimbra::ImageInfoRecord before = session_.imageInfoRecord;
        setImageInfoNamePath(path);
        setImageFileType(path);
        if (!loadImageFromThisPath(QString())) {
            session_.imageInfoRecord = before;
            sender->setImage(session_.currentDisplayedImage);
            return;
        }
        // Comes after the load, so the copy is made from the normalised image and not from the one
        // that was dropped in.
        createCopyOfOriginal();
        if (!path.isNull() && recentDocumentController)
            recentDocumentController->noteNewRecentDocument(path);
    }
    session_.imageChanged(roiPreview->image());
    showChangedImage();
}

// The common last step of openImageAtPath and imageChanged. Clearing resultsBasePath_ keeps the
// previous image's path from carrying over to the new one.
void TandrelNimbraController::showChangedImage()
{
    resultsBasePath_.clear();
    displayAnalysis();
    backgroundButton->setEnabled(true);
    calculateCoefficientButton->setEnabled(true);
    updateMenuItems();
}

void TandrelNimbraController::selectionChanged(const nimbra::Notification&)
{
    imageChanged(roiPreview);
}

void TandrelNimbraController::createCopyOfOriginal()
{
    session_.createCopyOfOriginal(roiPreview->image());
    updateMenuItems();
}

// The session decides which image is shown, so any request such as showOriginalPending must be set
// before this call. The notification is not read, which is why restoreImageToOriginal can pass
// nullptr.
void TandrelNimbraController::updateDisplayedImage(const nimbra::Notification*)
{
    roiPreview->setImage(session_.updateDisplayedImage());
    displayAnalysis();
    updateMenuItems();
}

void TandrelNimbraController::restoreImageToOriginal()
{
    session_.showOriginalPending = true;
    updateDisplayedImage(nullptr);
}

// Success does not redraw the view: that is left to the caller, and BackgroundController posts a
// notification for it. On failure the warning is attached to alertWindow, the window in which the
// user asked for the correction.
bool TandrelNimbraController::removeBackground(const nimbra::BackgroundLevels& levels,
                                               QWidget* alertWindow)
{
    if (session_.removeBackground(levels))
        return true;
    nimbra::beginWarningSheet(alertWindow, localized("Background Correction"),
                              localized("The background could not be corrected."),
                              localized("There is not enough memory for a copy of the image."));
    return false;
}
