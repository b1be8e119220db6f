#pragma once

#include "app/window_controller.h"
#include "image/geometry.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QWidget;
class TandrelNimbraController;

// The background correction window: samples of the chosen channels at or below a level become 0
// in the displayed bitmap. The levels, channel and threshold are shared by all instances and start
// afresh whenever one is created.
class BackgroundController : public nimbra::WindowController
{
public:
    explicit BackgroundController(TandrelNimbraController& controller);

    // Control actions.
    void getBackgroundMethod();
    void getThresholdSlider();
    void getThresholdEntryValue();
    void getRGBChannel();
    void removeBackgroundNow();
    void resetImageToOriginal();
    void doneCloseWindow();

    void setupBackgroundView();
    void resizeBackgroundWindowToSize(nimbra::Size size);

    static int redBackgroundLevel;
    static int greenBackgroundLevel;
    static int blueBackgroundLevel;
    static int backgroundChannel;
    static int backgroundThreshold;

    QWidget* backgroundMainView = nullptr;
    QSlider* thresholdSlider = nullptr;
    QLineEdit* thresholdEntryValue = nullptr;
    QComboBox* rgbChannelPopUpMenu = nullptr;
    QPushButton* resetImageButton = nullptr;
    QPushButton* applyButton = nullptr;
    QTabWidget* autoManualTabView = nullptr;
    QButtonGroup* autoSelection = nullptr;
    nimbra::Size backgroundMainViewSize;
    int currentBackgroundMethod = 1;

protected:
    std::unique_ptr<QWidget> loadWindow() override;
    void windowDidLoad() override;

private:
    void setAllLevels(int level);

    TandrelNimbraController& controller_;
};
