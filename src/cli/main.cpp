// nimbra: the analysis of the application without a window, for one image or thousands.
#include "app/localization.h"
#include "cli/commands.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nimbra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    nimbra::installTranslators(app);
    return nimbra::cli::runProgram(QCoreApplication::arguments().mid(1));
}
