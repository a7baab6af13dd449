/*
 * Asks the platform which device and driver stand behind a context, on two separate paths. The GLX
 * path adds the renderer query's answers to an identity the caller already holds; the EGL path
 * builds a new identity from an initialised display. On the EGL path the display's own device is
 * found first, then the devices are listed against it, and the one marked in use lends its fields
 * to the identity. An answer the platform withholds travels as nullopt.
 */
#include "ContextIdentity.h"

#include "EglExtensions.h"
#include "ExtensionString.h"

#include <EGL/eglext.h>
#include <GL/glx.h>
#include <GL/glxext.h>
#include <cstring>
#include <string>

namespace {

// A non-null pointer does not prove support, since eglGetProcAddress may return one for a function
// the driver lacks. An extension check has to go with it.
template <typename Function> Function EglFunction(const char* name) {
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

// --- GLX_MESA_query_renderer ---

class RendererQuery {
  public:
    RendererQuery()
        : query_(reinterpret_cast<PFNGLXQUERYCURRENTRENDERERINTEGERMESAPROC>(glXGetProcAddressARB(
              reinterpret_cast<const GLubyte*>("glXQueryCurrentRendererIntegerMESA")))) {}

    // Says only that the entry point was found. The methods below call query_ without testing it,
    // so this must be true before they run.
    explicit operator bool() const { return query_ != nullptr; }

    std::optional<long long> Integer(int attribute) const {
        unsigned int value = 0;
        if (!query_(attribute, &value))
            return std::nullopt;
        // Widening from unsigned keeps large answers positive: 0xFFFFFFFF becomes 4294967295, not
        // -1.
        return static_cast<long long>(value);
    }

    // A PCI ID; nullopt for Mesa's 0xFFFFFFFF, which says it does not know one.
    std::optional<long long> Id(int attribute) const {
        const std::optional<long long> id = Integer(attribute);
        return id == kUnknownId ? std::nullopt : id;
    }

    std::optional<bool> Boolean(int attribute) const {
        const std::optional<long long> value = Integer(attribute);
        // A failed query stays apart from a plain no: 0 gives false, no answer gives nullopt.
        return value ? std::optional<bool>(*value != 0) : std::nullopt;
    }

    // "major.minor"; nullopt for 0.0, which says the API is not offered.
    std::optional<std::string> Version(int attribute) const {
        // The driver writes two integers for a version attribute, so the buffer must hold both; 4
        // and 6 give "4.6".
        unsigned int values[2] = {0, 0};
        if (!query_(attribute, values) || (values[0] == 0 && values[1] == 0))
            return std::nullopt;
        return std::to_string(values[0]) + "." + std::to_string(values[1]);
    }

    std::optional<std::string> DriverVersion() const {
        // This attribute fills three integers: 23, 1 and 4 give "23.1.4".
        unsigned int values[3] = {0, 0, 0};
        if (!query_(GLX_RENDERER_VERSION_MESA, values))
            return std::nullopt;
        return std::to_string(values[0]) + "." + std::to_string(values[1]) + "." +
               std::to_string(values[2]);
    }

    std::optional<std::string> PreferredProfile() const {
        const std::optional<long long> mask = Integer(GLX_RENDERER_PREFERRED_PROFILE_MESA);
        // Core is tested first, so a mask with both bits gives "core"; one with neither gives
        // nullopt.
        if (mask && (*mask & GLX_CONTEXT_CORE_PROFILE_BIT_ARB))
            return "core";
        if (mask && (*mask & GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB))
            return "compatibility";
        return std::nullopt;
    }

  private:
    PFNGLXQUERYCURRENTRENDERERINTEGERMESAPROC query_;
};

void AddRendererQuery(IdentityFacts& identity, const RendererQuery& query) {
    identity.accelerated = query.Boolean(GLX_RENDERER_ACCELERATED_MESA);
    identity.device.vendorId = query.Id(GLX_RENDERER_VENDOR_ID_MESA);
    identity.device.deviceId = query.Id(GLX_RENDERER_DEVICE_ID_MESA);
    identity.device.videoMemoryMb = query.Integer(GLX_RENDERER_VIDEO_MEMORY_MESA);
    identity.device.unifiedMemory = query.Boolean(GLX_RENDERER_UNIFIED_MEMORY_ARCHITECTURE_MESA);
    identity.driver.version = query.DriverVersion();
    RendererQueryFacts facts;
    facts.preferredProfile = query.PreferredProfile();
    facts.maxCoreVersion = query.Version(GLX_RENDERER_OPENGL_CORE_PROFILE_VERSION_MESA);
    facts.maxCompatibilityVersion =
        query.Version(GLX_RENDERER_OPENGL_COMPATIBILITY_PROFILE_VERSION_MESA);
    facts.maxGles1Version = query.Version(GLX_RENDERER_OPENGL_ES_PROFILE_VERSION_MESA);
    facts.maxGles2Version = query.Version(GLX_RENDERER_OPENGL_ES2_PROFILE_VERSION_MESA);
    // Set even when every field in facts is nullopt, so having a value here says only that the
    // query was made.
    identity.rendererQuery = facts;
}

// --- EGL devices ---

EGLDeviceEXT DeviceOf(EGLDisplay display) {
    const auto queryDisplay =
        EglFunction<PFNEGLQUERYDISPLAYATTRIBEXTPROC>("eglQueryDisplayAttribEXT");
    EGLAttrib device = 0;
    if (!queryDisplay || !HasClientExtension("EGL_EXT_device_query") ||
        !queryDisplay(display, EGL_DEVICE_EXT, &device))
        return EGL_NO_DEVICE_EXT;
    return reinterpret_cast<EGLDeviceEXT>(device);
}

std::optional<std::string> DriverName(EGLDisplay display) {
    const auto driverName = EglFunction<PFNEGLGETDISPLAYDRIVERNAMEPROC>("eglGetDisplayDriverName");
    if (!driverName ||
        !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_MESA_query_driver"))
        return std::nullopt;
    const char* name = driverName(display);
    return name ? std::optional<std::string>(name) : std::nullopt;
}

// A device's driver: what the device tells (EGL_EXT_device_persistent_id),
// else what a display on it tells; from display itself where that is on it.
// A display initialised for this is left to the process's end, as every
// display of the probes is: EGL gives every asker of the device the same one,
// and a driver's tear-down does not belong inside the listing.
std::optional<std::string> DeviceDriver(EGLDeviceEXT device, const char* extensions,
                                        EGLDisplay inUse, EGLDeviceEXT inUseDevice) {
    // Not tested for null here, because Devices has already returned where this entry point is
    // missing.
    const auto queryString = EglFunction<PFNEGLQUERYDEVICESTRINGEXTPROC>("eglQueryDeviceStringEXT");
    if (HasExtension(extensions, "EGL_EXT_device_persistent_id"))
        if (const char* name = queryString(device, EGL_DRIVER_NAME_EXT))
            return std::string(name);
    // Asking the display already in use avoids initialising a second one on the same device.
    // EglDeviceList passes no device in use, so there this does not match.
    if (device == inUseDevice)
        return DriverName(inUse);
    if (!HasClientExtension("EGL_EXT_platform_device"))
        return std::nullopt;
    const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
    // eglInitialize has to succeed first, as DriverName reads the display's extension string,
    // which EGL gives only for an initialised display.
    if (display == EGL_NO_DISPLAY || display == inUse || !eglInitialize(display, nullptr, nullptr))
        return std::nullopt;
    return DriverName(display);
}

std::vector<EglDeviceFacts> Devices(EGLDisplay inUse, EGLDeviceEXT inUseDevice) {
    const auto queryString = EglFunction<PFNEGLQUERYDEVICESTRINGEXTPROC>("eglQueryDeviceStringEXT");
    std::vector<EglDeviceFacts> devices;
    if (!queryString)
        return devices;
    for (EGLDeviceEXT device : EglDevices().value_or(std::vector<EGLDeviceEXT>())) {
        const char* extensions = queryString(device, EGL_EXTENSIONS);
        // The render node may be asked only where the device lists the extension that defines the
        // token; otherwise the query is an error.
        const char* node = HasExtension(extensions, "EGL_EXT_device_drm_render_node")
                               ? queryString(device, EGL_DRM_RENDER_NODE_FILE_EXT)
                               : nullptr;
        // Has to outlive the EglDeviceOf call, which gets a pointer into this string.
        const std::optional<std::string> driver =
            DeviceDriver(device, extensions, inUse, inUseDevice);
        EglDeviceFacts facts = EglDeviceOf(extensions, node, driver ? driver->c_str() : nullptr);
        // With the display's device unknown, no device is marked false: the field stays as
        // EglDeviceOf left it, apart from a definite no.
        if (inUseDevice != EGL_NO_DEVICE_EXT)
            facts.inUse = device == inUseDevice;
        devices.push_back(facts);
    }
    return devices;
}

} // namespace

void AddGlxRendererQuery(void* xDisplay, int screen, IdentityFacts& identity) {
    auto* display = static_cast<Display*>(xDisplay);
    const RendererQuery query;
    if (query && HasExtension(glXQueryExtensionsString(display, screen), "GLX_MESA_query_renderer"))
        AddRendererQuery(identity, query);
}

std::vector<EglDeviceFacts> EglDeviceList() {
    return Devices(EGL_NO_DISPLAY, EGL_NO_DEVICE_EXT);
}

IdentityFacts EglIdentity(EGLDisplay display) {
    IdentityFacts identity;
    identity.driver.name = DriverName(display);
    // Must come before Devices, which compares each handle with this one to set the mark read
    // below.
    const EGLDeviceEXT device = DeviceOf(display);
    identity.devices = Devices(display, device);
    // Without a marked device, software, drmRenderNode and accelerated keep their defaults.
    for (const EglDeviceFacts& d : identity.devices)
        if (d.inUse == true) {
            identity.device.software = d.software;
            identity.device.drmRenderNode = d.drmRenderNode;
            identity.accelerated = HardwareDevice(d);
        }
    return identity;
}
