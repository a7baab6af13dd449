#include <QGuiApplication>

#include <gtest/gtest.h>

// For the tests below the window: Qt's GUI application, without the
// window's own application object.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
