/*
 * Builds a window on first request, keeps it after closing, and learns of each close through an
 * event filter.
 */
#include "app/window_controller.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace nimbra {

WindowController::WindowController() = default;

WindowController::~WindowController()
{
    // The filter goes before window_ is destroyed, so the dying window cannot call into a
    // half-destroyed controller.
    if (window_)
        window_->removeEventFilter(this);
}

QWidget* WindowController::window()
{
    if (!window_) {
        window_ = loadWindow();
        window_->installEventFilter(this);
        // window_ is already set here, so a windowDidLoad() that calls window() gets this window
        // instead of building another.
        windowDidLoad();
    }
    return window_.get();
}

void WindowController::showWindow()
{
    QWidget* w = window();
    w->show();
    w->raise();
    w->activateWindow();
}

void WindowController::performClose()
{
    if (window_)
        window_->close();
}

bool WindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_.get() && event->type() == QEvent::Close)
        windowWillClose();
    // The base class returns false, so the close event still reaches the window.
    return QObject::eventFilter(watched, event);
}

void centerWindow(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace nimbra
