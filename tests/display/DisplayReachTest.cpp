// The display check against the display this run actually uses.

#include "DisplayCheck.h"
#include "EnvScope.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

bool OnWayland() {
    return QGuiApplication::platformName().startsWith("wayland");
}

TEST(DisplayCheck, FindsTheDisplayThisRunUses) {
    const DisplayCheck check = CheckDisplay({"talmiro"}, DisplayUse::Window);
    EXPECT_EQ(check.problem, "");
    // On X11 its connection stays open for Qt's start: with no client left
    // in between, the server would reset first.
    EXPECT_EQ(check.x11Connection != nullptr, !OnWayland());
}

TEST(DisplayCheck, AReachableWaylandDisplayIsEnoughWhateverDISPLAYSays) {
    if (!OnWayland())
        GTEST_SKIP() << "needs a Wayland compositor";
    EnvScope platform("QT_QPA_PLATFORM", std::nullopt); // Qt's own order: Wayland first
    EnvScope display("DISPLAY", ":4711");
    EXPECT_EQ(CheckDisplay({"talmiro"}, DisplayUse::Window).problem, "");
}

} // namespace
