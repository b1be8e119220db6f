/*
 * Lets the user pick a background level and a channel, and hands them to the main controller for
 * correction. Control signals write the choice into static fields; Apply reads the visible tab
 * once more, passes the fields to removeBackground and, if that succeeds, posts
 * backgroundNewImageNotification. Reset posts the same notification after flagging the session to
 * show the original. The control pointers stay null until loadWindow has run, so the control
 * actions need window() to have been called first.
 */
#include "background/background_controller.h"

#include "app/localization.h"
#include "app/notification_center.h"
#include "app/notification_names.h"
#include "app/tandrel_nimbra_controller.h"
#include "background/background_correction.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

using nimbra::localized;

int BackgroundController::redBackgroundLevel = 0;
int BackgroundController::greenBackgroundLevel = 0;
int BackgroundController::blueBackgroundLevel = 0;
int BackgroundController::backgroundChannel = 3;
int BackgroundController::backgroundThreshold = 0;

// Resets the static fields, so creating a second instance also clears the choices made through the
// first. Channel 3 matches the "All" entry that loadWindow preselects.
BackgroundController::BackgroundController(TandrelNimbraController& controller)
    : controller_(controller)
{
    backgroundChannel = 3;
    currentBackgroundMethod = 1;
    backgroundThreshold = 0;
    setAllLevels(0);
}

// Keeps the three levels equal; which of them counts is left to backgroundChannel.
void BackgroundController::setAllLevels(int level)
{
    redBackgroundLevel = greenBackgroundLevel = blueBackgroundLevel = level;
}

// Builds the controls and connects them last, so the initial values set on the way call none of
// the actions. The window has no parent and belongs to the returned pointer, while the widgets
// inside belong to their Qt parents.
std::unique_ptr<QWidget> BackgroundController::loadWindow()
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    auto* outer = new QVBoxLayout(window.get());
    outer->setContentsMargins(0, 0, 0, 0);
    backgroundMainView = new QWidget(window.get());
    outer->addWidget(backgroundMainView);
    auto* layout = new QVBoxLayout(backgroundMainView);

    autoManualTabView = new QTabWidget(backgroundMainView);
    auto* automatic = new QWidget(autoManualTabView);
    auto* automaticLayout = new QVBoxLayout(automatic);
    automaticLayout->addWidget(
        new QLabel(localized("Set every sample at or below the level to 0:"), automatic));
    autoSelection = new QButtonGroup(automatic);
    const char* presets[] = {"Low (25)", "Medium (50)", "High (75)"};
    for (int row = 0; row < 3; ++row) {
        auto* button = new QRadioButton(localized(presets[row]), automatic);
        // The button's id is its row, 0 to 2, which getBackgroundMethod later passes to
        // backgroundLevelForPresetRow.
        autoSelection->addButton(button, row);
        automaticLayout->addWidget(button);
    }
    // One preset is checked from the start, so checkedId() does not return -1 when Apply is
    // pressed before any choice.
    autoSelection->button(0)->setChecked(true);
    automaticLayout->addStretch();
    autoManualTabView->addTab(automatic, localized("Automatic"));

    auto* manual = new QWidget(autoManualTabView);
    auto* manualLayout = new QGridLayout(manual);
    thresholdSlider = new QSlider(Qt::Horizontal, manual);
    thresholdSlider->setRange(0, 255);
    thresholdEntryValue = new QLineEdit(QStringLiteral("0"), manual);
    thresholdEntryValue->setValidator(new QIntValidator(thresholdEntryValue));
    thresholdEntryValue->setMaximumWidth(64);
    thresholdEntryValue->setAlignment(Qt::AlignRight);
    manualLayout->addWidget(new QLabel(localized("Threshold:"), manual), 0, 0);
    manualLayout->addWidget(thresholdSlider, 0, 1);
    manualLayout->addWidget(thresholdEntryValue, 0, 2);
    manualLayout->setRowStretch(1, 1);
    autoManualTabView->addTab(manual, localized("Manual"));
    layout->addWidget(autoManualTabView);

    auto* channelRow = new QHBoxLayout;
    rgbChannelPopUpMenu = new QComboBox(backgroundMainView);
    for (const char* channel : {"Red", "Green", "Blue", "All"})
        rgbChannelPopUpMenu->addItem(localized(channel));
    // The correction treats all channels until the popup is used; show that.
    rgbChannelPopUpMenu->setCurrentIndex(3);
    auto* channelLabel = new QLabel(localized("Channel:"), backgroundMainView);
    channelLabel->setBuddy(rgbChannelPopUpMenu);
    channelRow->addWidget(channelLabel);
    channelRow->addWidget(rgbChannelPopUpMenu);
    channelRow->addStretch();
    layout->addLayout(channelRow);

    auto* buttons = new QHBoxLayout;
    resetImageButton = new QPushButton(localized("Reset"), backgroundMainView);
    resetImageButton->setToolTip(localized("Bring back the image as it was loaded"));
    applyButton = new QPushButton(localized("Apply"), backgroundMainView);
    applyButton->setDefault(true);
    auto* done = new QPushButton(localized("Done"), backgroundMainView);
    buttons->addWidget(resetImageButton);
    buttons->addStretch();
    buttons->addWidget(done);
    buttons->addWidget(applyButton);
    layout->addLayout(buttons);

    QObject::connect(thresholdSlider, &QSlider::valueChanged, this, [this] { getThresholdSlider(); });
    QObject::connect(thresholdEntryValue, &QLineEdit::editingFinished, this,
                     [this] { getThresholdEntryValue(); });
    // activated fires only when the user picks an entry, not when code sets the index.
    QObject::connect(rgbChannelPopUpMenu, &QComboBox::activated, this, [this] { getRGBChannel(); });
    QObject::connect(autoSelection, &QButtonGroup::idClicked, this, [this] { getBackgroundMethod(); });
    QObject::connect(applyButton, &QPushButton::clicked, this, [this] { removeBackgroundNow(); });
    QObject::connect(resetImageButton, &QPushButton::clicked, this, [this] { resetImageToOriginal(); });
    QObject::connect(done, &QPushButton::clicked, this, [this] { doneCloseWindow(); });
    return window;
}

// The size must be stored before setupBackgroundView, which resizes the window to it, and centring
// comes last because it depends on the final size.
void BackgroundController::windowDidLoad()
{
    const QSize hint = backgroundMainView->sizeHint();
    backgroundMainViewSize = nimbra::Size{float(hint.width()), float(hint.height())};
    setupBackgroundView();
    nimbra::centerWindow(window());
}

void BackgroundController::setupBackgroundView()
{
    resizeBackgroundWindowToSize(backgroundMainViewSize);
    window()->setWindowTitle(localized("Background Correction"));
    thresholdSlider->setEnabled(true);
    thresholdEntryValue->setEnabled(true);
}

void BackgroundController::resizeBackgroundWindowToSize(nimbra::Size size)
{
    // Qt keeps a window's top-left corner when it resizes it, so the top edge stays in place.
    window()->resize(int(size.width), int(size.height));
}

// Sets the levels from whichever tab is visible. On the first tab the checked preset decides, and
// the slider, the text and backgroundThreshold stay as they are. On the other tab the slider
// decides: at 40, the text becomes "40" and all three levels become 40.
void BackgroundController::getBackgroundMethod()
{
    currentBackgroundMethod = 1;
    if (autoManualTabView->currentIndex() == 0) {
        setAllLevels(nimbra::backgroundLevelForPresetRow(autoSelection->checkedId()));
        return;
    }
    thresholdSlider->setEnabled(true);
    thresholdEntryValue->setEnabled(true);
    backgroundThreshold = thresholdSlider->value();
    thresholdEntryValue->setText(QString::number(backgroundThreshold));
    setAllLevels(backgroundThreshold);
}

void BackgroundController::getThresholdSlider()
{
    backgroundThreshold = thresholdSlider->value();
    // setText does not emit editingFinished, so this does not call getThresholdEntryValue in
    // return.
    thresholdEntryValue->setText(QString::number(backgroundThreshold));
    setAllLevels(backgroundThreshold);
}

// Reads the level from the text, where anything that is not an integer counts as 0, and moves the
// slider to match.
void BackgroundController::getThresholdEntryValue()
{
    backgroundThreshold = thresholdEntryValue->text().toInt();
    const QSignalBlocker quiet(thresholdSlider); // the slider must not write its clamped value back
    thresholdSlider->setValue(backgroundThreshold);
    setAllLevels(backgroundThreshold);
}

// Changes only the channel; the levels stay, and nothing is corrected until Apply.
void BackgroundController::getRGBChannel()
{
    backgroundChannel = nimbra::backgroundChannelForPopupIndex(rgbChannelPopUpMenu->currentIndex());
}

void BackgroundController::removeBackgroundNow()
{
    // Makes the visible tab win over the control used last. If the slider was moved to 40 and the
    // user then went back to the Automatic tab, the checked preset is applied, not 40. The channel
    // is not read again, as getRGBChannel has kept it up to date.
    getBackgroundMethod();
    if (!controller_.removeBackground(
            nimbra::BackgroundLevels{redBackgroundLevel, greenBackgroundLevel, blueBackgroundLevel,
                                     backgroundChannel},
            window()))
        return;
    nimbra::NotificationCenter::defaultCenter().postNotification(
        nimbra::backgroundNewImageNotification, static_cast<const void*>(this));
}

void BackgroundController::resetImageToOriginal()
{
    // The flag is set before the notification goes out, so that whoever updates the image in
    // response finds it. The levels and the controls keep their values.
    controller_.session().showOriginalPending = true;
    nimbra::NotificationCenter::defaultCenter().postNotification(
        nimbra::backgroundNewImageNotification, static_cast<const void*>(this));
}

// Closing only hides the window, so the controls show the same choices when it is opened again.
void BackgroundController::doneCloseWindow()
{
    performClose();
}
