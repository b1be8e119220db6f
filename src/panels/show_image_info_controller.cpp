/*
 * Shows the facts about one image as a form of read-only, selectable texts. loadWindow builds the
 * empty form, and windowDidLoad measures it, sizes and centres the window and then fills in the
 * texts. The record is held by reference, so it must outlive the controller, and each
 * displayImageInfo call shows its current state.
 */
#include "panels/show_image_info_controller.h"

#include "app/localization.h"
#include "app/notification_center.h"
#include "app/notification_names.h"
#include "image/image_info.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

using nimbra::localized;

ShowImageInfoController::ShowImageInfoController(const nimbra::ImageInfoRecord& imageInfoRecord)
    : imageInfoRecord_(imageInfoRecord)
{
}

std::unique_ptr<QWidget> ShowImageInfoController::loadWindow()
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    auto* outer = new QVBoxLayout(window.get());
    outer->setContentsMargins(0, 0, 0, 0);
    showImageInfoMainView = new QWidget(window.get());
    outer->addWidget(showImageInfoMainView);
    auto* form = new QFormLayout(showImageInfoMainView);
    form->setLabelAlignment(Qt::AlignRight);
    form->setContentsMargins(18, 18, 18, 18);
    form->setHorizontalSpacing(12);
    // Adds one row and returns its value label; the order of the calls below is the order on
    // screen.
    const auto field = [&](const char* label) {
        auto* value = new QLabel(showImageInfoMainView);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(260);
        value->setWordWrap(true);
        form->addRow(localized(label), value);
        return value;
    };
    fileName = field("File name:");
    filePath = field("Folder:");
    fileType = field("Type:");
    fileSize = field("File size:");
    size = field("Size:");
    bitDepth = field("Bit depth:");
    resolution = field("Resolution:");
    backgroundCorrected = field("Background corrected:");
    return window;
}

void ShowImageInfoController::windowDidLoad()
{
    // Measured while the values are still empty, so the window's size does not depend on the
    // length of a file name or folder. Long values wrap instead.
    const QSize hint = showImageInfoMainView->sizeHint();
    showImageInfoMainViewSize = nimbra::Size{float(hint.width()), float(hint.height())};
    setupShowImageInfoView();
    nimbra::centerWindow(window());
    displayImageInfo();
}

void ShowImageInfoController::setupShowImageInfoView()
{
    // The outer layout has no margins, so the view's size serves as the window's size.
    resizeImageInfoWindowToSize(showImageInfoMainViewSize);
    window()->setWindowTitle(localized("Image Info"));
}

void ShowImageInfoController::resizeImageInfoWindowToSize(nimbra::Size s)
{
    // Qt keeps a window's top-left corner when it resizes it, so the top edge stays in place.
    window()->resize(int(s.width), int(s.height));
}

// Usable only after loadWindow has created the labels. It replaces every value, so nothing from an
// earlier state of the record remains.
void ShowImageInfoController::displayImageInfo()
{
    const nimbra::ImageInfoTexts t = nimbra::imageInfoTexts(imageInfoRecord_);
    filePath->setText(t.folder);
    fileType->setText(t.fileType);
    fileSize->setText(t.fileSize);
    size->setText(t.size);
    bitDepth->setText(t.bitDepth);
    resolution->setText(t.resolution);
    backgroundCorrected->setText(t.backgroundCorrected);
    fileName->setText(t.fileName);
}

// The string tells observers which window is closing, as the notification's name alone does not.
void ShowImageInfoController::windowWillClose()
{
    nimbra::NotificationCenter::defaultCenter().postNotification(nimbra::windowCloseNotification,
                                                                 QStringLiteral("showImageInfo"));
}
