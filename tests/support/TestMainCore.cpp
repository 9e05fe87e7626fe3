// main() of the headless test programs: a QCoreApplication around GoogleTest.
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new SlidoraTestEnvironment);
    return RUN_ALL_TESTS();
}
