// Entry point of the widget test programs: offscreen windows, isolated settings and home folder.
#include "support/test_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    nimbra::test::IsolatedEnvironment environment;
    QApplication app(argc, argv);
    environment.applyApplicationSettings();
    return RUN_ALL_TESTS();
}
