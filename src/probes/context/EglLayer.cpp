/*
 * Surveys EGL platform by platform and records for each one tried what its display offers or why
 * it could not be used. EglLayer picks the platforms; each passes a client-extension check, then
 * its display is opened and initialised, and only then are its strings, extensions and
 * configurations read. A failure ends that platform alone, as a text in its error field, and the
 * next is still tried. Displays are not terminated here.
 */
#include "EglLayer.h"

#include "DriverAnswers.h"
#include "EglExtensions.h"
#include "ExtensionString.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <QtGlobal>
#include <initializer_list>
#include <string>
#include <xcb/xcb.h>

namespace {

// eglGetError tells of the latest EGL call and resets the error, so this must run straight after
// the call that failed, before another EGL call.
std::string ErrorText(const char* call) {
    return std::string(call) + " failed (" + EglErrorName(eglGetError()) + ")";
}

// The order of this list, not of the bits, decides the order of names: a mask of 9, which is
// EGL_OPENGL_BIT (8) and EGL_OPENGL_ES_BIT (1), gives "opengl", "opengl_es".
std::vector<std::string> ApiNames(EGLint mask) {
    return BitNames(mask, {{EGL_OPENGL_BIT, "opengl"},
                           {EGL_OPENGL_ES_BIT, "opengl_es"},
                           {EGL_OPENGL_ES2_BIT, "opengl_es2"},
                           {EGL_OPENGL_ES3_BIT, "opengl_es3"},
                           {EGL_OPENVG_BIT, "openvg"}});
}

// An X visual class by its number, as EGL_NATIVE_VISUAL_TYPE gives it on X11.
std::string NativeVisualType(EGLint type) {
    static const char* const kClasses[] = {"StaticGray",  "GrayScale", "StaticColor",
                                           "PseudoColor", "TrueColor", "DirectColor"};
    // The class number is the index, so 4 gives "TrueColor". The range test keeps other values,
    // such as EGL_NONE, from reading outside the table.
    return type >= 0 && type < 6 ? kClasses[type] : "none";
}

// Builds one row whose values are told apart by position alone, so a column added, dropped or
// moved here must be changed likewise wherever rows are read.
ConfigRow ConfigOf(EGLDisplay display, EGLConfig config, bool floatComponents) {
    const auto attribute = [&](EGLint name) {
        EGLint value = 0;
        // An attribute EGL does not answer counts as 0 and goes through the same conversions
        // below: a size of 0, a flag false, a mask with no names.
        return eglGetConfigAttrib(display, config, name, &value) ? value : 0;
    };
    const auto size = [&](EGLint name) { return ConfigValue(static_cast<long long>(attribute(name))); };
    const EGLint caveat = attribute(EGL_CONFIG_CAVEAT);
    std::vector<std::string> binds;
    if (attribute(EGL_BIND_TO_TEXTURE_RGB))
        binds.emplace_back("rgb");
    if (attribute(EGL_BIND_TO_TEXTURE_RGBA))
        binds.emplace_back("rgba");
    return {
        size(EGL_CONFIG_ID),
        size(EGL_BUFFER_SIZE),
        size(EGL_LEVEL),
        size(EGL_RED_SIZE),
        size(EGL_GREEN_SIZE),
        size(EGL_BLUE_SIZE),
        size(EGL_ALPHA_SIZE),
        size(EGL_DEPTH_SIZE),
        size(EGL_STENCIL_SIZE),
        size(EGL_SAMPLES),
        size(EGL_SAMPLE_BUFFERS),
        size(EGL_NATIVE_VISUAL_ID),
        ConfigValue(NativeVisualType(attribute(EGL_NATIVE_VISUAL_TYPE))),
        ConfigValue(std::string(caveat == EGL_SLOW_CONFIG              ? "slow"
                                : caveat == EGL_NON_CONFORMANT_CONFIG ? "non_conformant"
                                                                      : "none")),
        ConfigValue(binds),
        ConfigValue(ApiNames(attribute(EGL_RENDERABLE_TYPE))),
        ConfigValue(BitNames(attribute(EGL_SURFACE_TYPE),
                             {{EGL_WINDOW_BIT, "window"},
                              {EGL_PBUFFER_BIT, "pbuffer"},
                              {EGL_PIXMAP_BIT, "pixmap"},
                              {EGL_MULTISAMPLE_RESOLVE_BOX_BIT, "multisample_resolve_box"},
                              {EGL_SWAP_BEHAVIOR_PRESERVED_BIT, "swap_behavior_preserved"}})),
        ConfigValue(std::string(attribute(EGL_COLOR_BUFFER_TYPE) == EGL_LUMINANCE_BUFFER
                                    ? "luminance"
                                    : "rgb")),
        ConfigValue(floatComponents &&
                    attribute(EGL_COLOR_COMPONENT_TYPE_EXT) == EGL_COLOR_COMPONENT_TYPE_FLOAT_EXT),
        ConfigValue(attribute(EGL_TRANSPARENT_TYPE) == EGL_TRANSPARENT_RGB),
        ConfigValue(ApiNames(attribute(EGL_CONFORMANT))),
    };
}

std::vector<ConfigRow> Configs(EGLDisplay display) {
    EGLint count = 0;
    // With no array given, this call only counts. A failure or a count of 0 ends here with no
    // rows.
    if (!eglGetConfigs(display, nullptr, 0, &count) || count <= 0)
        return {};
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (!eglGetConfigs(display, configs.data(), count, &count))
        return {};
    configs.resize(static_cast<size_t>(count));
    // Asked once for the whole display. Without the extension ConfigOf does not ask for the
    // component type, an attribute EGL would not know, and the column is false.
    const bool floatComponents =
        HasDisplayExtension(display, "EGL_EXT_pixel_format_float");
    std::vector<ConfigRow> rows;
    rows.reserve(configs.size());
    for (EGLConfig config : configs)
        rows.push_back(ConfigOf(display, config, floatComponents));
    return rows;
}

std::optional<std::string> DriverName(EGLDisplay display) {
    const auto driverName = reinterpret_cast<PFNEGLGETDISPLAYDRIVERNAMEPROC>(
        eglGetProcAddress("eglGetDisplayDriverName"));
    // EGL gives a display's extension string only once it is initialised, so PlatformFacts calls
    // this after eglInitialize.
    if (!driverName || !HasDisplayExtension(display, "EGL_MESA_query_driver"))
        return std::nullopt;
    return TextOf(driverName(display));
}

// The platform's default display, initialised, and what it offers; the
// display is left to the process's end, as every user of it in the process
// shares it.
EglPlatformFacts PlatformFacts(EGLenum platform, void* nativeDisplay) {
    EglPlatformFacts facts;
    const EGLDisplay display = eglGetPlatformDisplay(platform, nativeDisplay, nullptr);
    if (display == EGL_NO_DISPLAY) {
        facts.error = ErrorText("eglGetPlatformDisplay");
        return facts;
    }
    EGLint major = 0, minor = 0;
    // On a display initialised before, this succeeds again and only returns the version.
    if (!eglInitialize(display, &major, &minor)) {
        facts.error = ErrorText("eglInitialize");
        return facts;
    }
    // From here on the platform counts as initialised; a later query that fails leaves its own
    // field empty and sets no error.
    facts.initialised = true;
    facts.version = std::to_string(major) + "." + std::to_string(minor);
    facts.vendor = TextOf(eglQueryString(display, EGL_VENDOR));
    facts.versionString = TextOf(eglQueryString(display, EGL_VERSION));
    facts.clientApis = TextOf(eglQueryString(display, EGL_CLIENT_APIS));
    facts.driver = DriverName(display);
    facts.extensions = ExtensionNames(eglQueryString(display, EGL_EXTENSIONS));
    facts.configs = Configs(display);
    return facts;
}

// A platform EGL's client extensions do not offer.
EglPlatformFacts Missing(const char* extension) {
    EglPlatformFacts facts;
    facts.error = "EGL does not offer " + std::string(extension);
    return facts;
}

// The check comes first because a platform's enum means something to EGL only where its extension
// is offered.
EglPlatformFacts OnPlatform(EGLenum platform, const char* extension, void* nativeDisplay) {
    return HasClientExtension(extension) ? PlatformFacts(platform, nativeDisplay)
                                         : Missing(extension);
}

// The device platform on the first EGL device.
EglPlatformFacts OnFirstDevice() {
    if (!HasClientExtension("EGL_EXT_platform_device"))
        return Missing("EGL_EXT_platform_device");
    const std::vector<EGLDeviceEXT> devices = EglDevices().value_or(std::vector<EGLDeviceEXT>());
    if (devices.empty()) {
        EglPlatformFacts facts;
        facts.error = "EGL knows no device";
        return facts;
    }
    return PlatformFacts(EGL_PLATFORM_DEVICE_EXT, devices.front());
}

// Mesa's x11 platform tries DRI3, DRI2 and software rendering in turn, each
// on a connection of its own that it closes when that way fails. An X server
// that resets when its last client leaves (as xvfb-run's does) would reset
// between two of them and drop the next as it arrives: the platform would be
// said not to initialise on a display that offers it. A connection of ours,
// held meanwhile, keeps the server from resetting; it asks nothing.
EglPlatformFacts OnX11() {
    // xcb_connect returns a connection object even when it fails, and that object has to be
    // released too, so there is no null test. A failed connection just holds nothing open, and EGL
    // reports its own error.
    xcb_connection_t* const held = xcb_connect(nullptr, nullptr);
    EglPlatformFacts facts =
        OnPlatform(EGL_PLATFORM_X11_KHR, "EGL_KHR_platform_x11", EGL_DEFAULT_DISPLAY);
    xcb_disconnect(held);
    return facts;
}

} // namespace

EglLayerFacts EglLayer() {
    EglLayerFacts egl;
    egl.clientExtensions = ExtensionNames(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS));
    auto& platforms = egl.platforms;
    // Without a named display the platform is not tried, and its entry stays as EglLayerFacts made
    // it.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms[int(EglPlatform::X11)] = OnX11();
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        platforms[int(EglPlatform::Wayland)] =
            OnPlatform(EGL_PLATFORM_WAYLAND_KHR, "EGL_KHR_platform_wayland", EGL_DEFAULT_DISPLAY);
    // The remaining three need no display server, so they are tried whatever these variables say.
    platforms[int(EglPlatform::Gbm)] =
        OnPlatform(EGL_PLATFORM_GBM_KHR, "EGL_KHR_platform_gbm", EGL_DEFAULT_DISPLAY);
    platforms[int(EglPlatform::Surfaceless)] = OnPlatform(
        EGL_PLATFORM_SURFACELESS_MESA, "EGL_MESA_platform_surfaceless", EGL_DEFAULT_DISPLAY);
    platforms[int(EglPlatform::Device)] = OnFirstDevice();
    return egl;
}
