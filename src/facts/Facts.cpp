/*
 * Looks up limits by key, judges EGL devices and fixes the column order of the configuration
 * tables. EglDeviceOf() builds the record that HardwareDevice() later weighs.
 */
#include "Facts.h"

#include "ExtensionString.h"

#include <algorithm>

const LimitValue* FindValue(const LimitValues& limits, std::string_view key) {
    // An entry without a row is passed over. The result points into limits and holds only while
    // that vector is unchanged.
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
    // A device marked as software is settled even without node or driver; an unknown mark goes on
    // to the next tests. With a render node, "llvmpipe" then gives false and a name outside
    // kSoftware true.
    if (device.software == true)
        return false;
    if (!device.drmRenderNode || !device.driver)
        return std::nullopt;
    return !SoftwareDriver(*device.driver);
}

EglDeviceFacts EglDeviceOf(const char* extensions, const char* renderNode, const char* driver) {
    // inUse stays unset: nothing passed in here tells it.
    EglDeviceFacts device;
    device.software = HasExtension(extensions, "EGL_MESA_device_software");
    if (renderNode && HasExtension(extensions, "EGL_EXT_device_drm_render_node"))
        device.drmRenderNode = renderNode;
    if (driver)
        device.driver = driver;
    device.extensions = ExtensionNames(extensions ? extensions : "");
    return device;
}

const std::vector<std::string_view>& GlxConfigColumns() {
    // A ConfigRow holds values without names, matched to these columns by position, so a column
    // moved or added here must move in the rows too.
    static const std::vector<std::string_view> columns{
        "id",           "visual_id",      "visual_depth", "visual_class", "drawable_types",
        "transparent",  "buffer_size",    "level",        "render_type",  "double_buffer",
        "stereo",       "red",            "green",        "blue",         "alpha",
        "float",        "srgb",           "aux_buffers",  "depth",        "stencil",
        "accum_red",    "accum_green",    "accum_blue",   "accum_alpha",  "samples",
        "sample_buffers", "swap_method",  "caveat"};
    return columns;
}

const std::vector<std::string_view>& EglConfigColumns() {
    // The same positional contract as for the GLX columns, with an order of its own.
    static const std::vector<std::string_view> columns{
        "id",          "buffer_size",    "level",      "red",
        "green",       "blue",           "alpha",      "depth",
        "stencil",     "samples",        "sample_buffers", "native_visual_id",
        "native_visual_type", "caveat",  "bind_to_texture", "renderable",
        "surface_types", "color_buffer_type", "float", "transparent", "conformant"};
    return columns;
}
