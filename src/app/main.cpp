#include "app/main_window.h"
#include "app/tandrel_nimbra_controller.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tandrel"));
    QApplication::setOrganizationDomain(QStringLiteral("tandrel.example.org"));
    QApplication::setApplicationName(QStringLiteral("Tandrel Nimbra"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));

    TandrelNimbraController controller;
    QMainWindow* window = loadMainWindow(controller);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller,
                     [&controller] { controller.applicationWillTerminate(); });
    window->show();

    const QStringList files = app.arguments().mid(1);
    QTimer::singleShot(0, &controller, [&controller, files] {
        controller.applicationDidFinishLaunching();
        for (const QString& file : files)
            controller.applicationOpenFile(file);
    });
    const int status = QApplication::exec();
    delete window;
    return status;
}
