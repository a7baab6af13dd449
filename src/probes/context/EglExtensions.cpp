/*
 * Wraps EGL's extension strings, device enumeration and error codes. Enumeration takes two calls,
 * the first for the count and the second for the handles, and failure of either gives nullopt,
 * which differs from an empty list.
 */
#include "EglExtensions.h"

#include "ExtensionString.h"

bool HasClientExtension(const char* name) {
    return HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), name);
}

bool HasDisplayExtension(EGLDisplay display, const char* name) {
    return HasExtension(eglQueryString(display, EGL_EXTENSIONS), name);
}

std::optional<std::vector<EGLDeviceEXT>> EglDevices() {
    const auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLint count = 0;
    if (!queryDevices || !HasClientExtension("EGL_EXT_device_enumeration") ||
        !queryDevices(0, nullptr, &count))
        return std::nullopt;
    std::vector<EGLDeviceEXT> devices(static_cast<size_t>(count));
    if (!queryDevices(count, devices.data(), &count))
        return std::nullopt;
    // The second call reports how many handles it wrote; cutting to that drops the unfilled ones
    // if there are fewer.
    devices.resize(static_cast<size_t>(count));
    return devices;
}

std::string EglErrorName(EGLint error) {
    switch (error) {
    case EGL_NOT_INITIALIZED:
        return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS:
        return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC:
        return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
        return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
        return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
        return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY:
        return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
        return "EGL_BAD_MATCH";
    case EGL_BAD_PARAMETER:
        return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE:
        return "EGL_BAD_SURFACE";
    default:
        // Codes without a case keep their number in decimal: EGL_SUCCESS, 0x3000, gives "EGL error
        // 12288".
        return "EGL error " + std::to_string(error);
    }
}
