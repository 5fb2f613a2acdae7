#include <gtest/gtest.h>

#include <QGuiApplication>

#include "tests/support/TestEnvironment.h"

// Tests of text layout, images and fonts need a GUI application; the offscreen platform needs no display.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // A test that forgets its own temporary home still never writes the user's or the machine's folders.
    TestSupport::TTempHome home;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
