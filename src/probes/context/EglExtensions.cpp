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
    devices.resize(static_cast<size_t>(count));
    return devices;
}
