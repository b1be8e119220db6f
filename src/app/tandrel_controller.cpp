/*
 * Fixes the order of the launch and quit steps, leaving their content to hooks a derived class
 * overrides.
 */
#include "app/tandrel_controller.h"

#include "app/recent_documents.h"

#include <QCoreApplication>

TandrelController::TandrelController(QObject* parent)
    : QObject(parent)
{
}

TandrelController::~TandrelController() = default;

void TandrelController::applicationDidFinishLaunching()
{
    applicationFinishedLaunching();
    // Still null during the first hook; the hook after it can use it.
    recentDocumentController = &nimbra::RecentDocuments::shared();
    continueFinishLaunching();
}

void TandrelController::applicationWillTerminate()
{
    saveUserPreferences();
}

void TandrelController::terminate()
{
    if (applicationShouldTerminate())
        QCoreApplication::exit(0);
}
