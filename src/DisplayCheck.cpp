#include "DisplayCheck.h"

#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

namespace {

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string X11Problem(std::string_view display) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    return failed ? "cannot open the X display " + std::string(display) : "";
}

} // namespace

std::string DisplayProblem() {
    const std::string_view platform = Env("QT_QPA_PLATFORM");
    const std::string_view x11 = Env("DISPLAY");
    const std::string_view wayland = Env("WAYLAND_DISPLAY");
    const bool onlyX11 = platform.empty() ? wayland.empty() : platform.substr(0, 3) == "xcb";
    if (!platform.empty() && !onlyX11)
        return ""; // another platform plugin; Qt itself tells what it misses
    if (x11.empty() && wayland.empty())
        return "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return onlyX11 ? X11Problem(x11) : "";
}
