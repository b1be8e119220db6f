/*
 * Starts the program: sets its identity and translations, reads the command line, then either
 * hands the files to a running instance and exits or builds the controller and the main window.
 * Files are opened from a timer once the event loop runs. Paths sent by later starts arrive as
 * signals and wait in a list until the launch is done.
 */
#include "app/localization.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/tandrel_nimbra_controller.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <utility>

using nimbra::localized;

namespace {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/org.tandrel.nimbra-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

void bringForward(QWidget* window)
{
    window->show();
    // Clearing the minimized bit brings the window back from the task bar, while a maximized
    // window keeps that state.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt derives default settings locations and standard paths from these names, so they are set
    // before the controller is created.
    QApplication::setOrganizationName(QStringLiteral("Tandrel"));
    QApplication::setOrganizationDomain(QStringLiteral("tandrel.example.org"));
    QApplication::setApplicationName(QStringLiteral("Tandrel Nimbra"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tandrel.nimbra"));
    QApplication::setWindowIcon(applicationIcon());
    // Texts are translated at the moment localized() is called, so this must precede the option
    // descriptions and the window's labels below.
    nimbra::installTranslators(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(localized("Colocalization analysis of fluorescence images"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption newInstance(
        QStringLiteral("new-instance"),
        localized("Open a window of its own even when the program already runs."));
    parser.addOption(newInstance);
    // For scripted checks of an installation; such a start neither hands off nor listens.
    QCommandLineOption quitAfterOpen(QStringLiteral("quit-after-open"),
                                     localized("Quit as soon as the files are opened."));
    quitAfterOpen.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(quitAfterOpen);
    parser.addPositionalArgument(QStringLiteral("files"), localized("Images to open."),
                                 QStringLiteral("[FILE...]"));
    // Ends the program by itself for --help, --version and unknown options, before a socket or
    // window is set up.
    parser.process(app);

    QStringList files;
    // A running instance may have another working directory, so relative paths would mean
    // different files there.
    for (const QString& file : parser.positionalArguments())
        files << QFileInfo(file).absoluteFilePath();

    const bool quitWhenOpened = parser.isSet(quitAfterOpen);
    nimbra::SingleInstance instance(nimbra::SingleInstance::defaultSocketPath());
    if (!quitWhenOpened && !parser.isSet(newInstance) &&
        qEnvironmentVariable("NIMBRA_NEW_INSTANCE") != QLatin1String("1")) {
        // HandedOff ends this process before it builds a window. Standalone goes on as a normal
        // start after the warning, and Primary goes on silently.
        switch (instance.start(files)) {
        case nimbra::SingleInstance::Role::HandedOff:
            return 0;
        case nimbra::SingleInstance::Role::Standalone:
            qWarning("Tandrel Nimbra will not take the files of later starts: %s",
                     qPrintable(instance.errorString()));
            break;
        case nimbra::SingleInstance::Role::Primary:
            break;
        }
    }

    // Declared before the window is made and destroyed after it is deleted, because the window
    // keeps a reference to the controller.
    TandrelNimbraController controller;
    QMainWindow* window = loadMainWindow(controller);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller,
                     [&controller] { controller.applicationWillTerminate(); });
    window->show();

    // Files handed over before launch has finished wait for it, like the ones of the command line.
    bool launched = false;
    QStringList handedOver;
    QObject::connect(&instance, &nimbra::SingleInstance::openFileRequested, &controller,
                     [&](const QString& path) {
                         if (launched)
                             controller.applicationOpenFile(path);
                         else
                             handedOver << path;
                     });
    QObject::connect(&instance, &nimbra::SingleInstance::activationRequested, window,
                     [window] { bringForward(window); });

    // Runs when the event loop has started. Files that arrive while the command line's files are
    // opening still find launched false and queue behind them. The flag changes before the queue
    // is emptied, so the order of arrival holds and later files are opened directly.
    QTimer::singleShot(0, &controller, [&] {
        controller.applicationDidFinishLaunching();
        for (const QString& file : files)
            controller.applicationOpenFile(file);
        launched = true;
        for (const QString& file : std::exchange(handedOver, {}))
            controller.applicationOpenFile(file);
        // A second timer lets this function return to the event loop before the program is asked
        // to quit.
        if (quitWhenOpened)
            QTimer::singleShot(0, &controller, [&controller] { controller.terminate(); });
    });
    const int status = QApplication::exec();
    // The window has no parent to delete it, and it must go before the controller and the
    // application object.
    delete window;
    return status;
}
