// Whether an EGL device is a hardware device, from what EGL answers of it:
// the one way a context without a display can be told to be accelerated.

#include "Facts.h"

#include <gtest/gtest.h>

namespace {

TEST(HardwareDevice, ADrmDeviceWithAHardwareDriverAloneIsHardware) {
    const struct {
        const char* extensions;
        const char* renderNode;
        const char* driver;
        std::optional<bool> hardware;
    } cases[] = {
        // Mesa's software device (llvmpipe, softpipe, zink on lavapipe) has no node.
        {"EGL_MESA_device_software EGL_EXT_device_drm_render_node", nullptr, "swrast", false},
        {"EGL_MESA_device_software", nullptr, nullptr, false},
        {"EGL_EXT_device_drm EGL_EXT_device_drm_render_node", "/dev/dri/renderD128", "iris", true},
        {"EGL_EXT_device_drm EGL_EXT_device_drm_render_node", "/dev/dri/renderD128", "radeonsi",
         true},
        {"EGL_EXT_device_drm_render_node", "/dev/dri/renderD129", "zink", true},
        // A DRM device that a software rasteriser draws for (LIBGL_ALWAYS_SOFTWARE).
        {"EGL_EXT_device_drm EGL_EXT_device_drm_render_node", "/dev/dri/renderD128", "kms_swrast",
         false},
        {"EGL_EXT_device_drm_render_node", "/dev/dri/renderD128", "llvmpipe", false},
        // Not enough told: no node, or no driver's name.
        {"EGL_EXT_device_drm_render_node", "/dev/dri/renderD128", nullptr, std::nullopt},
        {"EGL_EXT_device_drm", nullptr, "iris", std::nullopt},
        // A node EGL hands out without offering the extension is not believed.
        {"EGL_EXT_device_drm", "/dev/dri/renderD128", "iris", std::nullopt},
        {nullptr, nullptr, nullptr, std::nullopt},
        {"", nullptr, "iris", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HardwareDevice(EglDeviceOf(c.extensions, c.renderNode, c.driver)), c.hardware)
            << (c.extensions ? c.extensions : "(no extensions)") << " / "
            << (c.driver ? c.driver : "(no driver)");
}

} // namespace
