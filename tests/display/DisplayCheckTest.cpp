/*
 * Pins down, word for word, what CheckDisplay reports when no window can be opened, and the order
 * in which PlatformCandidates lists the Qt platforms. Each case holds values for the environment
 * variables; a PlatformEnv puts them in place, the function under test runs, and the object goes
 * out of scope before the next case. The long messages are built from shared fragments.
 */
#include "DisplayCheck.h"
#include "EnvScope.h"

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using Env = std::optional<std::string>;

// The variables Qt chooses its platform by; the runtime folder is an empty one,
// so that no Wayland compositor of the machine answers.
class PlatformEnv {
  public:
    // All six variables are handled on each construction, so a value from the session that runs
    // the tests cannot decide a case.
    PlatformEnv(Env platform, Env display, Env wayland, Env session = std::nullopt)
        : platform_("QT_QPA_PLATFORM", platform), display_("DISPLAY", display),
          wayland_("WAYLAND_DISPLAY", wayland), session_("XDG_SESSION_TYPE", session),
          runtime_("XDG_RUNTIME_DIR", runtimeDir_.path().toStdString()),
          socket_("WAYLAND_SOCKET", std::nullopt) {}

  private:
    // Must stay declared before the scopes: members are initialised in this order, and runtime_ is
    // given the path of this folder. It is also destroyed last, after the scope that names it.
    QTemporaryDir runtimeDir_;
    EnvScope platform_, display_, wayland_, session_, runtime_, socket_;
};

// A std::nullopt stands for a variable that is not set, which differs from an empty one; an empty
// problem expects the check to pass.
struct DisplayCase {
    Env platform, display, wayland, session;
    std::string problem; // why, and the advice that works when followed
};

TEST(DisplayCheck, NamesWhyNoWindowCanBeOpenedAndWhatHelps) {
    const std::string noX = "cannot open the X display (DISPLAY is not set)";
    // With an empty runtime folder there is no socket file to connect to. The reason comes from
    // strerror because its wording belongs to the C library.
    const std::string noSocket = " (" + std::string(std::strerror(ENOENT)) + ")";
    const std::string xvfb = "; without a desktop, run it as: xvfb-run -a talmiro --dump";
    // xvfb-run supplies an X server only, so a QT_QPA_PLATFORM without xcb would still pass it by;
    // the advice then has to override the variable. A list that already includes xcb, as
    // Wayland-EGL;;XCB:opt does, gets the plain advice.
    const std::string xvfbWithX11 =
        "; without a desktop, run it as: QT_QPA_PLATFORM=xcb xvfb-run -a talmiro --dump";
    const std::string installed =
        "; the platforms installed: " + InstalledPlatforms().join(", ").toStdString();
    // Of several platforms, one that works is enough: bogus;offscreen gives no problem, while
    // bogus;wayland fails twice and reports both reasons in list order, then the installed
    // platforms, then the advice.
    const DisplayCase cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)" + xvfb},
        {std::nullopt, std::nullopt, std::nullopt, "wayland",
         "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)" + xvfb},
        {std::nullopt, ":4711", std::nullopt, std::nullopt,
         "cannot open the X display :4711" + xvfb},
        {"xcb", ":4711", "wayland-0", std::nullopt, "cannot open the X display :4711" + xvfb},
        {std::nullopt, std::nullopt, "talmiro-nowhere", std::nullopt,
         "cannot connect to the Wayland display talmiro-nowhere" + noSocket + "; " + noX + xvfb},
        {std::nullopt, ":4711", "talmiro-nowhere", std::nullopt,
         "cannot connect to the Wayland display talmiro-nowhere" + noSocket +
             "; cannot open the X display :4711" + xvfb},
        // Forced onto Wayland: the virtual display helps only with X11 chosen too.
        {"wayland", ":4711", std::nullopt, std::nullopt,
         "cannot connect to the Wayland display wayland-0" + noSocket + xvfbWithX11},
        {"wayland", std::nullopt, std::nullopt, std::nullopt,
         "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)" + xvfbWithX11},
        {"Wayland-EGL;;XCB:opt", ":4711", "talmiro-nowhere", std::nullopt,
         "cannot connect to the Wayland display talmiro-nowhere" + noSocket +
             "; cannot open the X display :4711" + xvfb},
        {"offscreen", std::nullopt, std::nullopt, std::nullopt, ""},
        {"bogus", ":4711", std::nullopt, std::nullopt,
         "no Qt platform 'bogus' is installed" + installed},
        {"bogus;wayland", std::nullopt, "talmiro-nowhere", std::nullopt,
         "no Qt platform 'bogus' is installed; cannot connect to the Wayland display "
         "talmiro-nowhere" +
             noSocket + installed + xvfbWithX11},
        {"bogus;offscreen", std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const DisplayCase& c : cases) {
        PlatformEnv env(c.platform, c.display, c.wayland, c.session);
        // The arguments come back at the end of the advice, which is why the fragments above end
        // in --dump.
        EXPECT_EQ(CheckDisplay({"talmiro", "--dump"}, DisplayUse::Facts).problem, c.problem)
            << c.platform.value_or("-");
    }
}

TEST(DisplayCheck, SaysWhenWaylandLacksItsRuntimeFolder) {
    PlatformEnv env("wayland", std::nullopt, "wayland-1");
    EnvScope runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(CheckDisplay({"talmiro"}, DisplayUse::Window).problem,
              "cannot connect to the Wayland display wayland-1 "
              "(XDG_RUNTIME_DIR is invalid or not set in the environment); without a desktop, "
              "run it as: QT_QPA_PLATFORM=xcb xvfb-run -a talmiro");
}

TEST(InstalledPlatforms, ListsThePluginsThatQtCanLoad) {
    const QStringList names = InstalledPlatforms();
    for (const char* name : {"xcb", "wayland", "offscreen", "minimal"})
        EXPECT_TRUE(names.contains(name)) << name << " in " << names.join(", ").toStdString();
    EXPECT_FALSE(names.contains("bogus"));
}

struct CandidateCase {
    Env platform, display, wayland, session;
    QList<QByteArray> candidates;
};

// The comparison includes the order: with DISPLAY :0, a session type of wayland alone is enough to
// put wayland ahead of xcb, but an explicit xcb is the sole candidate.
TEST(PlatformCandidates, FollowQtsChoiceOfPlatform) {
    const CandidateCase cases[] = {
        {std::nullopt, ":0", std::nullopt, std::nullopt, {"xcb"}},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, {"xcb"}}, // built-in default
        {std::nullopt, ":0", "wayland-1", std::nullopt, {"wayland", "xcb"}},
        {std::nullopt, ":0", "", std::nullopt, {"wayland", "xcb"}}, // set, even if empty
        {std::nullopt, ":0", std::nullopt, "wayland", {"wayland", "xcb"}},
        {"", ":0", "wayland-1", std::nullopt, {"wayland", "xcb"}}, // empty means not chosen
        {"xcb", ":0", "wayland-1", std::nullopt, {"xcb"}},
        {"wayland;;xcb", std::nullopt, std::nullopt, std::nullopt, {"wayland", "xcb"}},
    };
    for (const CandidateCase& c : cases) {
        PlatformEnv env(c.platform, c.display, c.wayland, c.session);
        EXPECT_EQ(PlatformCandidates(), c.candidates) << c.platform.value_or("-");
    }
}

} // namespace
