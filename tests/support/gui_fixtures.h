#pragma once

// Helpers of the widget tests: the launched main window, tiny images written as TIFF files, mouse
// drags with the button held, answers to window-modal dialogs and notification counts.

#include "app/main_window.h"
#include "app/notification_center.h"
#include "app/tandrel_nimbra_controller.h"
#include "output/tiff_writer.h"
#include "roi/scatter_gram_view.h"
#include "support/rgb_images.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace nimbra::test {

// Writes the image as a TIFF file at the path and returns the path.
inline QString writeTiffImage(const QString& path, const Image& image)
{
    const WriteResult written = writeTiffFile(image, path);
    if (!written.ok())
        ADD_FAILURE() << written.error.toStdString();
    return path;
}

// The main window as the application builds it, after launching has finished; offscreen.
struct LaunchedApplication
{
    LaunchedApplication()
    {
        window.reset(loadMainWindow(controller));
        controller.applicationDidFinishLaunching();
    }
    ~LaunchedApplication()
    {
        // Dialogs parented to the window go with it; secondary windows go with their controllers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TandrelNimbraController controller;
    std::unique_ptr<QMainWindow> window;
};

// The modal dialog on top (window-modal ones opened with open() count), of the type asked for.
template <typename Dialog> Dialog* activeModal()
{
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

// The button of the dialog whose text is the given one, or null.
inline QAbstractButton* buttonWithText(QWidget* dialog, const QString& text)
{
    if (!dialog)
        return nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Clicks the button of the modal dialog on top; false when there is no such dialog or button.
inline bool answerModal(const QString& buttonText)
{
    QAbstractButton* button = buttonWithText(QApplication::activeModalWidget(), buttonText);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// A press, moves with the left button held (QTest's own moves carry no button), and a release.
inline void dragMouse(QWidget* widget, QPoint from, const std::vector<QPoint>& moves, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (const QPoint& p : moves) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), widget->mapToGlobal(QPointF(p)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// The widget position of a point of the scatter gram in bin coordinates, at the view's zoom.
inline QPoint widgetPoint(const TROI_ScatterGramCroppingImageView* view, Point bin)
{
    return view->widgetPointFromBin(bin).toPoint();
}

// A drag on the scatter gram from one bin point to another in the given number of moves, the
// last of which ends where the button is released.
inline void dragOnScatterGram(TROI_ScatterGramCroppingImageView* view, Point from, Point to,
                              int moves = 4)
{
    std::vector<QPoint> steps;
    for (int i = 1; i <= moves; ++i) {
        const float t = float(i) / float(moves);
        steps.push_back(
            widgetPoint(view, Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
    }
    dragMouse(view, widgetPoint(view, from), steps, widgetPoint(view, to));
}

// Counts the notifications of one name (from one sender, when given) while it lives.
class NotificationCounter
{
public:
    explicit NotificationCounter(const QString& name, NotificationObject sender = {})
    {
        NotificationCenter::defaultCenter().addObserver(this, name, std::move(sender),
                                                        [this](const Notification&) { ++count; });
    }
    ~NotificationCounter() { NotificationCenter::defaultCenter().removeObserver(this); }
    NotificationCounter(const NotificationCounter&) = delete;
    NotificationCounter& operator=(const NotificationCounter&) = delete;

    int count = 0;
};

} // namespace nimbra::test
