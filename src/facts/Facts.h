#pragma once
// What the OpenGL implementation answers to the pages' queries, owned: it
// outlives the context that answered. A query that writes nothing leaves 0.

#include "Platform.h"

#include "LimitTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

// The answers of glGetString, byte for byte; nullopt where it gave none.
struct VersionFacts {
    std::optional<std::string> vendor;
    std::optional<std::string> renderer;
    std::optional<std::string> version;
    std::optional<std::string> extensions;
};

// The bit depths of the framebuffer the context was granted.
struct BufferFacts {
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0;
    int stencil = 0;
    int accumRed = 0, accumGreen = 0, accumBlue = 0, accumAlpha = 0;
    int auxBuffers = 0;
};

// One value of a limit, exact: an integer as the driver gave it (all 64 bits
// where the context answers glGetInteger64v), or a float widened to double.
using LimitNumber = std::variant<long long, double>;

// The value as a double, for a figure that is one anyway (a metric's
// sample); beyond 2^53 an integer is rounded.
inline double AsDouble(const LimitNumber& number) {
    return std::visit([](auto value) { return static_cast<double>(value); }, number);
}

// The values of one row of the limits table, as the context answered them.
struct LimitValue {
    const LimitRow* row = nullptr;
    std::vector<LimitNumber> values;
};

// The rows of the limits table a context supports, in the table's order.
using LimitValues = std::vector<LimitValue>;

// The values of a key; nullptr where the context does not support its row.
const LimitValue* FindValue(const LimitValues& limits, std::string_view key);

// The bits of a framebuffer, asked for or offered: the granted bits' kind,
// and whether it is double-buffered.
struct FramebufferBits : BufferFacts {
    bool doubleBuffered = false;

    bool operator==(const FramebufferBits& o) const {
        return std::tie(red, green, blue, alpha, depth, stencil, accumRed, accumGreen, accumBlue,
                        accumAlpha, auxBuffers, doubleBuffered) ==
               std::tie(o.red, o.green, o.blue, o.alpha, o.depth, o.stencil, o.accumRed,
                        o.accumGreen, o.accumBlue, o.accumAlpha, o.auxBuffers, o.doubleBuffered);
    }
};

// Where and when the facts were collected, and by which program.
struct Collection {
    std::string programVersion;
    std::string host;
    std::string timeUtc; // ISO 8601, "2026-12-15T20:31:13Z"
    std::string kernelRelease;
};

// What the facts were taken from, and what the pages do not show of the
// framebuffer: the request beside the granted double buffering and config.
struct FactsOrigin {
    Platform platform = Platform::Xcb;
    std::string surface; // window or pbuffer
    FramebufferBits requested;
    bool doubleBuffered = false; // granted
    std::optional<int> configId; // the EGL config or GLX FBConfig, where the platform tells
    Collection collection;
};

// What a context tells beyond its limits: lists of names and identities.
struct BeyondLimitsFacts {
    std::vector<std::string> compressedTextureFormats; // by GL name, 0x... where unknown
    std::vector<std::string> shadingLanguageVersions;  // glGetStringi, in its order
    std::vector<std::string> programBinaryFormats;     // 0x...
    std::vector<std::string> shaderBinaryFormats;      // 0x...
    std::vector<std::string> spirvExtensions;
    // GL_EXT_memory_object's UUIDs as 32 hex digits; nullopt where not offered.
    std::optional<std::string> deviceUuid, driverUuid;
};

// One pool's free memory as GL_ATI_meminfo tells it, in KiB: the total and
// the largest free block, of the pool and of its auxiliary memory.
struct FreeMemory {
    long long total = 0, largestBlock = 0, auxiliaryTotal = 0, auxiliaryLargestBlock = 0;
};

// The device's memory as this run found it, in KiB as the GL tells it:
// GL_NVX_gpu_memory_info's sizes, what is available and what was evicted,
// and GL_ATI_meminfo's free memory of each pool; nullopt where the context
// does not offer the extension.
struct MemoryFacts {
    std::optional<long long> dedicatedVideoMemory, totalAvailableMemory,
        currentAvailableVideoMemory, evictionCount, evictedMemory;
    std::optional<FreeMemory> vboFree, textureFree, renderbufferFree;

    bool Told() const {
        return dedicatedVideoMemory || totalAvailableMemory || currentAvailableVideoMemory ||
               evictionCount || evictedMemory || vboFree || textureFree || renderbufferFree;
    }
};

// What a context of a desktop OpenGL profile says of itself, and its limits.
struct ProfileFacts {
    std::string version;
    std::optional<std::string> shadingLanguageVersion;
    std::vector<std::string> contextFlags; // forward_compatible, debug, robust_access, no_error
    std::vector<std::string> profileMask;  // core, compatibility
    LimitValues limits;
    std::vector<std::string> extensions; // the context's own list, in its order
    BeyondLimitsFacts beyond;
};

// An OpenGL ES context's version strings, extensions and limits.
struct EsFacts {
    std::string version;
    std::optional<std::string> shadingLanguageVersion;
    std::vector<std::string> extensions;
    BeyondLimitsFacts beyond;
    LimitValues limits; // the rows of the limits table marked for ES
};

// The vendor or device ID Mesa gives where it does not know one: the facts
// say null; an older file may hold it.
constexpr long long kUnknownId = 0xFFFFFFFFLL;

// The device and driver behind the context; nullopt where the platform does not tell.
struct DeviceFacts {
    std::optional<long long> vendorId, deviceId;
    std::optional<long long> videoMemoryMb;
    std::optional<bool> unifiedMemory;
    std::optional<bool> software;
    std::optional<std::string> drmRenderNode;
};

struct DriverFacts {
    std::optional<std::string> name, version;
};

// What GLX_MESA_query_renderer offers beyond the device: the preferred
// profile and the highest versions of each API ("4.5"), nullopt where unknown.
struct RendererQueryFacts {
    std::optional<std::string> preferredProfile; // core or compatibility
    std::optional<std::string> maxCoreVersion, maxCompatibilityVersion, maxGles1Version,
        maxGles2Version;
};

// An EGL device as EGL_EXT_device_enumeration lists it.
struct EglDeviceFacts {
    std::optional<bool> software;
    std::optional<std::string> drmRenderNode;
    std::optional<std::string> driver;
    std::optional<bool> inUse; // whether the facts came from it, where that can be known
    std::vector<std::string> extensions;
};

// Whether an EGL device is a hardware device: one with a DRM render node
// that is not Mesa's software device, driven by a driver that renders on it
// (not one of Mesa's software rasterisers); nullopt where the device does
// not tell enough to decide.
std::optional<bool> HardwareDevice(const EglDeviceFacts& device);

// An EGL device from what EGL answers of it: its extension string, its DRM
// render node (where EGL_EXT_device_drm_render_node offers one) and its
// driver's name; nullptr for what it does not answer.
EglDeviceFacts EglDeviceOf(const char* extensions, const char* renderNode, const char* driver);

struct IdentityFacts {
    std::optional<bool> accelerated;
    DeviceFacts device;
    DriverFacts driver;
    std::optional<RendererQueryFacts> rendererQuery;
    std::vector<EglDeviceFacts> devices;

    // Whether the renderer is known to run in software, whose "video memory"
    // is the system's.
    bool SoftwareRenderer() const { return accelerated == false || device.software == true; }
};

// One value of a framebuffer configuration's column: a number, yes or no, a
// name, or names (the drawable types).
using ConfigValue = std::variant<long long, bool, std::string, std::vector<std::string>>;

// A configuration: its columns' values in the order of its table's columns
// (GlxConfigColumns(), EglConfigColumns()).
using ConfigRow = std::vector<ConfigValue>;

// The columns of a GLX visual or FBConfig, as glxinfo -v shows them: IDs, the
// X visual's depth and class, drawable types, transparency, buffer size,
// level, render type, double buffering, stereo, colour sizes, float, sRGB,
// auxiliary buffers, depth and stencil sizes, accumulation sizes, samples,
// sample buffers, swap method and caveat.
const std::vector<std::string_view>& GlxConfigColumns();
// The columns of an EGL configuration, as eglinfo shows them.
const std::vector<std::string_view>& EglConfigColumns();

// The GLX layer of an X display, as GLX tells it with the pages' context current.
struct GlxLayerFacts {
    std::string display; // the display's name, ":0"
    int screen = 0;
    bool directRendering = false;
    // Why rendering is not direct, where it is not and the reason is known.
    std::optional<std::string> indirectReason;
    std::optional<std::string> serverVendor, serverVersion;
    std::vector<std::string> serverExtensions;
    std::optional<std::string> clientVendor, clientVersion;
    std::vector<std::string> clientExtensions;
    std::string version;                 // the GLX version in effect, "1.4"
    std::vector<std::string> extensions; // in effect: what server and client both offer
    std::vector<ConfigRow> visuals;      // the X visuals GLX can render to
    std::vector<ConfigRow> fbconfigs;    // every GLXFBConfig
};

// One EGL platform: whether its display initialises and, where it does,
// what it offers.
struct EglPlatformFacts {
    bool initialised = false;
    std::optional<std::string> error; // why not, where it does not
    std::optional<std::string> version, vendor, versionString, clientApis, driver;
    std::vector<std::string> extensions;
    std::vector<ConfigRow> configs;
};

// The platforms EGL is asked on, in this order.
enum class EglPlatform { X11, Wayland, Gbm, Surfaceless, Device };
constexpr int kEglPlatforms = 5;

// The EGL layer: what it offers before any display, and each platform; a
// platform whose display cannot be reached here (no X or Wayland display) is
// nullopt.
struct EglLayerFacts {
    std::vector<std::string> clientExtensions;
    std::optional<EglPlatformFacts> platforms[kEglPlatforms];
};

// The probes, each run where a driver that crashes or hangs in it cannot take
// the program down: the pages' compatibility context (which the others start
// from), GLX_MESA_query_renderer, the EGL devices and their drivers, the core
// profile, OpenGL ES, the GLX layer and the EGL layer. Each is a row of the
// probe table (ProbeParts.h), in this order.
enum class ProbePart : std::uint8_t { Context, RendererQuery, Devices, Core, Es, Glx, Egl };

// A probe that gave no answer, and how: its part of the facts stays null.
struct ProbeFailure {
    enum class How {
        Crashed,  // killed by signal
        TimedOut, // no answer within seconds
        Ended,    // its process ended with status before answering
        Garbled,  // its process sent what is no report, or cut one short
    };
    ProbePart part = ProbePart::Context;
    How how = How::Crashed;
    int signal = 0;
    int seconds = 0;
    int status = 0;
};

// Everything the three pages show, where it was taken from, and what the
// command line adds: the device and driver, the profiles and the limits.
struct GLFacts {
    VersionFacts version;
    BufferFacts buffer;
    FactsOrigin origin;
    IdentityFacts identity;
    ProfileFacts compatibility; // the pages' context; the misc page shows six of its limits
    std::optional<ProfileFacts> core;
    std::optional<EsFacts> es;
    std::optional<GlxLayerFacts> glx; // where the facts came through GLX
    std::optional<EglLayerFacts> egl;
    MemoryFacts memory;                     // the pages' context's answer: how the run found it
    std::vector<ProbeFailure> failedProbes; // how it was looked at: the probes that failed
};
