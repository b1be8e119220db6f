#include "app/main_window.h"
#include "app/tandrel_nimbra_controller.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct LaunchedApplication
{
    LaunchedApplication()
    {
        window.reset(loadMainWindow(controller));
        controller.applicationDidFinishLaunching();
    }
    TandrelNimbraController controller;
    std::unique_ptr<QMainWindow> window;
};

TEST(MainController, MenuBeforeAnyImage)
{
    LaunchedApplication app;
    const MenuCommands& m = app.controller.menu;
    for (QAction* disabled : {m.showImageInfoPanel, m.performBackgroundCorrection,
                              m.restoreImageToOriginal, m.runPageLayout, m.print})
        EXPECT_FALSE(app.controller.validateMenuItem(disabled)) << disabled->objectName().toStdString();
    for (QAction* enabled : {m.openDocument, m.showPreferencePanel, m.showAboutBox, m.showHelp,
                             m.showKeyboardShortcutHelp, m.showHotTipsHelp, m.openHotTipsWebSite,
                             m.visitWebsite, m.provideFeedbackViaEmail, m.quit})
        EXPECT_TRUE(app.controller.validateMenuItem(enabled)) << enabled->objectName().toStdString();
    EXPECT_FALSE(m.print->isEnabled());
}

TEST(MainController, ClosingTheWindowEndsTheApplication)
{
    LaunchedApplication app;
    app.window->show();
    QTimer::singleShot(0, app.window.get(), [&] { app.window->close(); });
    // A safety net so a broken close cannot hang the test run.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
