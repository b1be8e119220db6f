#include "panels/about_box_controller.h"

#include "app/bundle_info.h"
#include "app/localization.h"
#include "app/window_controller.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

using nimbra::localized;

AboutBoxController& AboutBoxController::sharedInstance()
{
    // The object is never deleted, so no widget destructor runs during static destruction, when
    // QApplication may be gone. QApplication must exist before the first call, because the
    // constructor creates widgets.
    static AboutBoxController* instance = new AboutBoxController;
    return *instance;
}

AboutBoxController::AboutBoxController()
    : panel_(std::make_unique<QWidget>(nullptr, Qt::Dialog))
{
    panelToDisplay = panel_.get();
    panelToDisplay->setWindowTitle(localized("About Tandrel Nimbra"));
    auto* layout = new QVBoxLayout(panelToDisplay);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(8);
    auto* icon = new QLabel(panelToDisplay);
    icon->setPixmap(QApplication::windowIcon().pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto* name = new QLabel(localized("Tandrel Nimbra"), panelToDisplay);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* purpose =
        new QLabel(localized("Colocalization analysis of fluorescence images"), panelToDisplay);
    purpose->setAlignment(Qt::AlignCenter);
    versionField = new QLabel(panelToDisplay);
    versionField->setAlignment(Qt::AlignCenter);
    copyrightField = new QLabel(localized("Copyright \u00a9 2026 Tandrel"), panelToDisplay);
    copyrightField->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(purpose);
    layout->addWidget(versionField);
    layout->addSpacing(8);
    layout->addWidget(copyrightField);
}

void AboutBoxController::showPanel()
{
    // The text comes first because it decides the size, and centring needs the final size.
    displayVersionInfo();
    panelToDisplay->adjustSize();
    nimbra::centerWindow(panelToDisplay);
    panelToDisplay->show();
    panelToDisplay->raise();
    panelToDisplay->activateWindow();
}

void AboutBoxController::displayVersionInfo()
{
    const QColor disabled = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    // Both labels stay enabled and are only drawn in the disabled colour, which is read again on
    // each call and so follows the current application palette.
    for (QLabel* field : {versionField, copyrightField}) {
        QPalette p = field->palette();
        p.setColor(QPalette::WindowText, disabled);
        field->setPalette(p);
    }
    const nimbra::BundleInfo& bundle = nimbra::BundleInfo::mainBundle();
    QString version = bundle.stringForKey(QStringLiteral("CFBundleShortVersionString"));
    // Without a version the line keeps its earlier text; without a build number the brackets are
    // left out. Version 1.2 with build 34 reads "Version 1.2 (34)".
    if (version.isNull())
        return;
    const QString build = bundle.stringForKey(QStringLiteral("CFBundleVersion"));
    if (!build.isNull())
        version += nimbra::formatWithObjects(QStringLiteral(" (%@)"), {build});
    versionField->setText(nimbra::formatWithObjects(localized("Version %@"), {version}));
}
