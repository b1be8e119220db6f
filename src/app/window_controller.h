#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace nimbra {

// Owns a secondary window that is built on first use, like a window loaded from its layout:
// loadWindow() builds it, windowDidLoad() runs once after that, windowWillClose() runs whenever
// the user or the program closes it. Closing only hides the window; the controller keeps it.
class WindowController : public QObject
{
public:
    WindowController();
    ~WindowController() override;

    // The window, built on the first call.
    QWidget* window();
    bool isWindowLoaded() const { return window_ != nullptr; }
    // Shows the window and brings it to the front.
    void showWindow();
    // Closes the window as its close button would.
    void performClose();

protected:
    virtual std::unique_ptr<QWidget> loadWindow() = 0;
    virtual void windowDidLoad() {}
    virtual void windowWillClose() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QWidget> window_;
};

// Centres the window on the screen it is on.
void centerWindow(QWidget* window);

} // namespace nimbra
