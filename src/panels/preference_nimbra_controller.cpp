/*
 * Shows the region's drawing settings in a window and writes each change straight into the shared
 * preferences record, with no apply step. loadWindow creates the controls and connects them;
 * windowDidLoad then fills them from the record, so it must run second. The get methods go the
 * other way, from control to record, and those for colours and opacity end by posting a
 * notification. Slider and entry field show the same opacity, and whichever is changed updates the
 * other.
 */
#include "panels/preference_nimbra_controller.h"

#include "app/localization.h"
#include "app/notification_center.h"
#include "app/notification_names.h"
#include "app/user_preferences.h"
#include "panels/color_well.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using nimbra::localized;

namespace {

// Recolours the label without disabling it, taking the colour from the application palette and not
// from the label, whose own palette may hold the colour of the previous state.
void setTextColor(QLabel* label, bool enabled)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QApplication::palette().color(
                                         enabled ? QPalette::Active : QPalette::Disabled,
                                         QPalette::WindowText));
    label->setPalette(p);
}

// The entry field shows and reads the percentage in the user's number format, as its validator
// does.
void showPercentage(QLineEdit* entry, float fraction)
{
    // The locale writes six significant digits by default, which hides float noise: 0.3f times 100
    // is about 30.000001 and shows as 30.
    entry->setText(entry->locale().toString(100.0 * fraction));
}

} // namespace

PreferenceNimbraController::PreferenceNimbraController(nimbra::UserPreferences& userPreferences)
    : userPreferences_(userPreferences)
{
}

std::unique_ptr<QWidget> PreferenceNimbraController::loadWindow()
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    window->setWindowTitle(localized("Preferences"));
    auto* layout = new QGridLayout(window.get());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setVerticalSpacing(10);

    auto* heading = new QLabel(localized("Scatter gram region"), window.get());
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading, 0, 0, 1, 4);

    layout->addWidget(new QLabel(localized("Outline colour:"), window.get()), 1, 0);
    roiBorderColor = new nimbra::ColorWell(window.get());
    layout->addWidget(roiBorderColor, 1, 1);

    fillROI = new QCheckBox(localized("Fill the region"), window.get());
    layout->addWidget(fillROI, 2, 0, 1, 4);

    roiFillText = new QLabel(localized("Fill colour:"), window.get());
    roiFillColor = new nimbra::ColorWell(window.get());
    layout->addWidget(roiFillText, 3, 0);
    layout->addWidget(roiFillColor, 3, 1);

    roiOpacityText = new QLabel(localized("Fill opacity:"), window.get());
    roiOpacitySlider = new QSlider(Qt::Horizontal, window.get());
    roiOpacitySlider->setRange(0, sliderSteps);
    roiOpacitySlider->setMinimumWidth(180);
    opacityEntryValue = new QLineEdit(window.get());
    opacityEntryValue->setValidator(new QDoubleValidator(opacityEntryValue));
    opacityEntryValue->setMaximumWidth(60);
    opacityEntryValue->setAlignment(Qt::AlignRight);
    percentSignText = new QLabel(QStringLiteral("%"), window.get());
    layout->addWidget(roiOpacityText, 4, 0);
    layout->addWidget(roiOpacitySlider, 4, 1);
    layout->addWidget(opacityEntryValue, 4, 2);
    layout->addWidget(percentSignText, 4, 3);
    layout->setRowStretch(5, 1);

    // clicked fires for the user only, so setChecked in setupROIViewVariables does not write the
    // setting back.
    QObject::connect(fillROI, &QCheckBox::clicked, this, [this] { getFillROISetting(); });
    QObject::connect(roiBorderColor, &nimbra::ColorWell::colorChosen, this,
                     [this] { getROIBorderColor(roiBorderColor); });
    QObject::connect(roiFillColor, &nimbra::ColorWell::colorChosen, this,
                     [this] { getROIFillColor(roiFillColor); });
    // A drag ends at the release; every other move (keys, the groove, the wheel) at once.
    QObject::connect(roiOpacitySlider, &QSlider::sliderReleased, this, [this] { getROIOpacity(); });
    QObject::connect(roiOpacitySlider, &QSlider::valueChanged, this, [this] {
        // While the handle is dragged, the record and the entry field stay unchanged;
        // sliderReleased delivers the final value.
        if (!roiOpacitySlider->isSliderDown())
            getROIOpacity();
    });
    QObject::connect(opacityEntryValue, &QLineEdit::editingFinished, this,
                     [this] { getEnteredROIOpacity(); });
    return window;
}

void PreferenceNimbraController::windowDidLoad()
{
    // Filled before the window is fitted and centred, so both steps work with the final contents.
    setupROIViewVariables();
    window()->adjustSize();
    nimbra::centerWindow(window());
}

double PreferenceNimbraController::sliderFraction() const
{
    return roiOpacitySlider->value() / double(sliderSteps);
}

// Blocks the slider's signals, because valueChanged would run getROIOpacity and replace the stored
// opacity with the rounded one. A typed 33.33 % is stored as 0.3333 while the slider moves to 333;
// unblocked, the record would end at 0.333.
void PreferenceNimbraController::setSliderFraction(double fraction)
{
    const QSignalBlocker quiet(roiOpacitySlider);
    roiOpacitySlider->setValue(static_cast<int>(std::lround(fraction * sliderSteps)));
}

void PreferenceNimbraController::enableFillGroup(bool on)
{
    roiFillColor->setEnabled(on);
    roiOpacitySlider->setEnabled(on);
    // The field is enabled for the selection and gets its real state two lines below.
    opacityEntryValue->setEnabled(true);
    opacityEntryValue->selectAll();
    opacityEntryValue->setEnabled(on);
    for (QLabel* label : {roiOpacityText, roiFillText, percentSignText})
        setTextColor(label, on);
}

// Copies the record into the controls and posts nothing. Call it again when the record has been
// changed elsewhere, as the controls do not follow it by themselves.
void PreferenceNimbraController::setupROIViewVariables()
{
    fillROI->setChecked(userPreferences_.enableFillROI);
    enableFillGroup(userPreferences_.enableFillROI);
    roiFillColor->setColor(userPreferences_.roiFillColor);
    roiBorderColor->setColor(userPreferences_.roiBorderColor);
    setSliderFraction(userPreferences_.roiOpacity);
    showPercentage(opacityEntryValue, userPreferences_.roiOpacity);
}

// Stores the switch and adjusts the dependent controls, but posts no notification, unlike the
// colour and opacity handlers.
void PreferenceNimbraController::getFillROISetting()
{
    userPreferences_.enableFillROI = fillROI->isChecked();
    enableFillGroup(userPreferences_.enableFillROI);
}

// The well has already stored the new colour when it signals, so color() returns the user's pick.
// It may also hold no colour, which is passed on as it is.
void PreferenceNimbraController::getROIBorderColor(nimbra::ColorWell* sender)
{
    userPreferences_.roiBorderColor = sender->color();
    postColorChanged();
}

void PreferenceNimbraController::getROIFillColor(nimbra::ColorWell* sender)
{
    userPreferences_.roiFillColor = sender->color();
    postColorChanged();
}

// Slider position 375 gives 0.375 in the record and 37.5 in the entry field.
void PreferenceNimbraController::getROIOpacity()
{
    userPreferences_.roiOpacity = static_cast<float>(sliderFraction());
    showPercentage(opacityEntryValue, userPreferences_.roiOpacity);
    postColorChanged();
}

void PreferenceNimbraController::getEnteredROIOpacity()
{
    // Reads the text with the same locale that showPercentage writes with; in a locale with a
    // decimal comma, 37,5 becomes 0.375.
    userPreferences_.roiOpacity =
        static_cast<float>(opacityEntryValue->locale().toDouble(opacityEntryValue->text()) / 100.0);
    setSliderFraction(userPreferences_.roiOpacity);
    postColorChanged();
}

// The record must be updated before this call, so that observers reading it find the new values.
// The controller passes itself as the notification's object.
void PreferenceNimbraController::postColorChanged()
{
    nimbra::NotificationCenter::defaultCenter().postNotification(
        nimbra::roiColorChangedNotification, static_cast<const void*>(this));
}
