#pragma once
// Where the window opens or the facts are taken.

#include <QString>
#include <optional>

enum class Platform {
    Xcb,         // Qt's X11 platform
    Wayland,     // Qt's Wayland platform
    Surfaceless, // EGL without any display: Mesa's surfaceless platform
    Device,      // EGL without any display: the device platform
};

// The name the command line, the reports and Qt use: xcb, wayland,
// surfaceless or device.
const char* PlatformName(Platform platform);

// The platform of one of those names; none for any other.
std::optional<Platform> PlatformNamed(const QString& name);

// Surfaceless and device need no display, and give facts but no window.
bool IsHeadless(Platform platform);
