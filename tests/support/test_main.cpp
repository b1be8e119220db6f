// Entry point of the core test programs: settings and the home folder point into a temporary
// folder so no test touches the user's own.
#include "support/test_environment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    nimbra::test::IsolatedEnvironment environment;
    QCoreApplication app(argc, argv);
    environment.applyApplicationSettings();
    return RUN_ALL_TESTS();
}
