// Test entry point for programs that drive Qt widgets.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The tests never need a display; this also lets the build list the
    // tests on a machine without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
