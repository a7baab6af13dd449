// Run with Qt's xcb GL integration (or, on Wayland, its client buffer
// integration) switched off: no context can be had.

#include "GLTestSupport.h"

#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TEST(NoContext, MessageShownOnceAndTheWindowRunsOnWithoutGL) {
    MessageBoxCatcher boxes;
    MainWindow window;
    EXPECT_EQ(window.Context(), nullptr);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(boxes.Texts()[0].startsWith("Cannot create an OpenGL rendering context: "))
        << boxes.Texts()[0].toStdString();
    // Qt's xcb platform says why; its Wayland platform gives no reason.
    if (!OnWayland()) {
        EXPECT_TRUE(boxes.Texts()[0].contains("GLX")) << "the platform's reason is passed on";
    }

    window.OpenMaximized();
    MenuItem(window, "Version-Daten  ||")->trigger();
    EXPECT_TRUE(WaitForFrames(window, 6)); // several timer ticks and paints
    EXPECT_EQ(boxes.Texts().size(), 1u);

    QTimer::singleShot(0, [&] { MenuItem(window, "Ende")->trigger(); });
    QTimer::singleShot(Scaled(5000), [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

} // namespace
