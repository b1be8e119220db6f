#pragma once

#include <QObject>

#include <memory>

class QLabel;
class QWidget;

// The about panel: one for the whole run, built on first request, its version line computed anew
// each time it is shown.
class AboutBoxController : public QObject
{
public:
    static AboutBoxController& sharedInstance();

    void showPanel();
    void displayVersionInfo();

    QWidget* panelToDisplay = nullptr;
    QLabel* copyrightField = nullptr;
    QLabel* versionField = nullptr;

private:
    AboutBoxController();
    std::unique_ptr<QWidget> panel_;
};
