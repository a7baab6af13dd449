#include <QGuiApplication>

#include <cstdlib>
#include <gtest/gtest.h>

// For the tests below the window: Qt's GUI application, without the
// window's own application object.
int main(int argc, char** argv) {
    // English where a test does not choose a language, whatever the machine's
    // locale (the programs a test starts inherit it).
    setenv("LC_ALL", "C", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
