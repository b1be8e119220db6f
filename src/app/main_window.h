#pragma once

#include <QMainWindow>

class TandrelNimbraController;

// The analysis window. It hands its close request and its activation to the main controller,
// which is its delegate.
class NimbraMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit NimbraMainWindow(TandrelNimbraController& controller);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TandrelNimbraController& controller_;
};

// Builds the analysis window with its controls and menus, connects every outlet and action of the
// controller, then sends the controller awakeFromNib(). The controller keeps the window.
NimbraMainWindow* loadMainWindow(TandrelNimbraController& controller);
