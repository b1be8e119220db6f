#pragma once

#include "app/window_controller.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

namespace nimbra {
class ColorWell;
struct UserPreferences;
} // namespace nimbra

// The preferences panel: how the region is drawn on the scatter gram. It writes the user's choices
// straight into the preferences record; colour and opacity changes are announced so the
// scatter-gram view takes them at once.
class PreferenceNimbraController : public nimbra::WindowController
{
public:
    explicit PreferenceNimbraController(nimbra::UserPreferences& userPreferences);

    void setupROIViewVariables();
    void getFillROISetting();
    void getROIBorderColor(nimbra::ColorWell* sender);
    void getROIFillColor(nimbra::ColorWell* sender);
    void getROIOpacity();
    void getEnteredROIOpacity();
    // There is no software-update service here: the action does nothing.
    void checkUpdatesNow() {}

    QCheckBox* fillROI = nullptr;
    nimbra::ColorWell* roiBorderColor = nullptr;
    nimbra::ColorWell* roiFillColor = nullptr;
    QSlider* roiOpacitySlider = nullptr;
    QLineEdit* opacityEntryValue = nullptr;
    QLabel* roiOpacityText = nullptr;
    QLabel* roiFillText = nullptr;
    QLabel* percentSignText = nullptr;

    // The slider works in thousandths so it can show the fraction with three decimals.
    static constexpr int sliderSteps = 1000;
    double sliderFraction() const;
    void setSliderFraction(double fraction);

protected:
    std::unique_ptr<QWidget> loadWindow() override;
    void windowDidLoad() override;

private:
    void enableFillGroup(bool on);
    void postColorChanged();

    nimbra::UserPreferences& userPreferences_;
};
