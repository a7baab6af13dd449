/*
 * Gives each platform its name and finds a platform by its name, the second by trying the names of
 * the first, so the spellings stand in one switch.
 */
#include "Platform.h"

#include <array>

namespace {

// A platform missing from this list keeps its name but is not found by it.
constexpr std::array kPlatforms{Platform::Xcb, Platform::Wayland, Platform::Surfaceless,
                                Platform::Device};

} // namespace

const char* PlatformName(Platform platform) {
    switch (platform) {
    case Platform::Xcb:
        return "xcb";
    case Platform::Wayland:
        return "wayland";
    case Platform::Surfaceless:
        return "surfaceless";
    case Platform::Device:
        return "device";
    }
    return "";
}

std::optional<Platform> PlatformNamed(const QString& name) {
    for (Platform platform : kPlatforms)
        if (name == QLatin1String(PlatformName(platform)))
            return platform;
    return std::nullopt;
}

bool IsHeadless(Platform platform) {
    return platform == Platform::Surfaceless || platform == Platform::Device;
}
