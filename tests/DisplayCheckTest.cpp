/*
 * Sets three environment variables for each case and compares the reason DisplayProblem gives for
 * a window that cannot open. An empty reason means that nothing is in the way.
 */
#include "DisplayCheck.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets (or, with nullopt, unsets) an environment variable for the scope.
class EnvScope {
  public:
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied at once, because a later setenv may overwrite what getenv points to.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~EnvScope() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive the scope, as a literal does.
    const char* name_;
    std::optional<std::string> old_;
};

struct DisplayCase {
    std::optional<std::string> platform, display, wayland;
    std::string problem;
};

// When xcb is asked for, a Wayland display that is set does not help.
TEST(DisplayProblem, NamesWhyNoWindowCanBeOpened) {
    const DisplayCase cases[] = {
        {std::nullopt, std::nullopt, std::nullopt,
         "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {std::nullopt, ":4711", std::nullopt, "cannot open the X display :4711"},
        {"xcb", ":4711", "wayland-0", "cannot open the X display :4711"},
        {"offscreen", std::nullopt, std::nullopt, ""},
    };
    for (const DisplayCase& c : cases) {
        EnvScope platform("QT_QPA_PLATFORM", c.platform);
        EnvScope display("DISPLAY", c.display);
        EnvScope wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(DisplayProblem(), c.problem);
    }
}

} // namespace
