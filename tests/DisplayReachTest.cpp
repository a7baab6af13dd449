// The display check against the display this run actually uses.

#include "DisplayCheck.h"
#include "EnvScope.h"
#include "GLTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayCheck, FindsTheDisplayThisRunUses) {
    EXPECT_EQ(CheckDisplay({"talmiro"}).problem, "");
}

TEST(DisplayCheck, AReachableWaylandDisplayIsEnoughWhateverDISPLAYSays) {
    if (!OnWayland())
        GTEST_SKIP() << "needs a Wayland compositor";
    EnvScope platform("QT_QPA_PLATFORM", std::nullopt); // Qt's own order: Wayland first
    EnvScope display("DISPLAY", ":4711");
    EXPECT_EQ(CheckDisplay({"talmiro"}).problem, "");
}

} // namespace
