#include "Facts.h"

#include "ExtensionString.h"

#include <algorithm>

const LimitValue* FindValue(const LimitValues& limits, std::string_view key) {
    const auto value = std::find_if(limits.begin(), limits.end(), [key](const LimitValue& v) {
        return v.row && v.row->key == key;
    });
    return value == limits.end() ? nullptr : &*value;
}

namespace {

// Mesa's drivers that rasterise on the CPU, as EGL_MESA_query_driver names them.
bool SoftwareDriver(const std::string& name) {
    static const std::string_view kSoftware[] = {"swrast", "kms_swrast", "llvmpipe", "softpipe",
                                                 "lavapipe"};
    return std::find(std::begin(kSoftware), std::end(kSoftware), name) != std::end(kSoftware);
}

} // namespace

std::optional<bool> HardwareDevice(const EglDeviceFacts& device) {
    if (device.software == true)
        return false;
    if (!device.drmRenderNode || !device.driver)
        return std::nullopt;
    return !SoftwareDriver(*device.driver);
}

EglDeviceFacts EglDeviceOf(const char* extensions, const char* renderNode, const char* driver) {
    EglDeviceFacts device;
    device.software = HasExtension(extensions, "EGL_MESA_device_software");
    if (renderNode && HasExtension(extensions, "EGL_EXT_device_drm_render_node"))
        device.drmRenderNode = renderNode;
    if (driver)
        device.driver = driver;
    return device;
}
