/*
 * Keeps one table of facts, each row pairing a dotted path with its classification, its --dump
 * label and a getter that reads the value from a GLFacts. The table is put together once at
 * start-up: the listed rows, then rows generated for the memory, for each context's extras and for
 * each EGL platform. WalkFacts() runs down it in that order and hands the values to a printer,
 * leaving out the keys below a null section, so a section's row has to stand before its keys. The
 * lookups by path search the same table. Some values are pointers into the GLFacts, which must
 * outlive them.
 */
#include "FactsVocabulary.h"

#include "ExtensionString.h"
#include "ProbeParts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace {

// Turns an empty optional into Untold, the table's null, which is kept apart from 0, false and the
// empty string. An accelerated that holds false comes out as false; only one that holds nothing
// comes out as null.
template <typename T> FactValue Nullable(const std::optional<T>& value) {
    if (!value)
        return Untold{};
    return *value;
}

// A request has no configuration ID, so the ID beside its bits stays empty; Granted() passes on
// the one the platform told, if it did.
FactValue Requested(const GLFacts& f) {
    return BufferValue{f.origin.requested, std::nullopt};
}

FactValue Granted(const GLFacts& f) {
    FramebufferBits bits;
    // Assigns only the BufferFacts part of bits, so a depth added to that struct is carried over
    // without a change here. Double buffering is not in that part: the origin holds it, and
    // without the next line it would stay false.
    static_cast<BufferFacts&>(bits) = f.buffer;
    bits.doubleBuffered = f.origin.doubleBuffered;
    return BufferValue{bits, f.origin.configId};
}

// A section that is there: its keys follow as rows of their own.
FactValue There(bool there) {
    // SectionThere carries no data, only the fact that the section exists. Untold from a section's
    // row is what makes WalkFacts() leave out the keys below it.
    return there ? FactValue(SectionThere{}) : FactValue(Untold{});
}

// A key of the core profile or the ES context, null where there is none (the
// section is null then, and its keys are not walked).
template <typename Profile, typename Get>
FactValue Of(const std::optional<Profile>& profile, Get get) {
    // get runs only on a profile that exists and receives a reference into the facts, so an
    // address it takes, such as that of the limits, stays good as long as the GLFacts does. The
    // Untold arm keeps a getter usable when it is called on its own, outside WalkFacts().
    return profile ? get(*profile) : FactValue(Untold{});
}

// --- the GLX layer: its keys null where the facts did not come through GLX ---

template <typename Get> FactValue OfGlx(const GLFacts& f, Get get) {
    return Of(f.glx, get);
}

// Pairs the rows with the names of their columns, both by address: the columns are static, but the
// rows belong to the GLFacts. Visuals and FBConfigs share one set of columns.
FactValue GlxConfigs(const std::vector<ConfigRow>& configs) {
    return ConfigTable{&configs, &GlxConfigColumns()};
}

// --- the EGL layer: each platform's keys, one set of rows per platform ---

const std::optional<EglPlatformFacts>* PlatformOf(const GLFacts& f, EglPlatform platform) {
    // There are two ways to have no platform: nullptr means no EGL layer at all, while a pointer
    // to an empty optional means that EGL was asked but this platform's display could not be
    // reached. Callers have to test both. The enum's value is the index into the array, so the
    // order of EglPlatform and kEglPlatforms must stay in step with it.
    return f.egl ? &f.egl->platforms[int(platform)] : nullptr;
}

// The platform is a template argument and not a captured variable, so the getters that
// AddPlatformRows() writes for it need no capture and each row knows its platform by its type.
template <EglPlatform P, typename Get> FactValue OfPlatform(const GLFacts& f, Get get) {
    const std::optional<EglPlatformFacts>* platform = PlatformOf(f, P);
    // Tests the pointer first, then the optional behind it; the double dereference is reached only
    // when both hold.
    return platform && *platform ? get(**platform) : FactValue(Untold{});
}

// The getter of a platform's section row. It is true also for a platform whose display failed to
// initialise: that one is there, with initialised false, and its keys are walked. Only a platform
// without an entry is null.
template <EglPlatform P> FactValue PlatformThere(const GLFacts& f) {
    const std::optional<EglPlatformFacts>* platform = PlatformOf(f, P);
    return There(platform && platform->has_value());
}

using G = FactGroup;
using T = FactType;
using N = NullMeans;
using D = DumpSection;

// clang-format off
const std::vector<FactKey> kKeys = {
    // path, group, type, null, told everywhere, where --dump shows it and its
    // label there, written as
    {"platform", G::Observed, T::String, N::NotNull, true, D::Pages, nullptr,
     [](const GLFacts& f) -> FactValue { return std::string(PlatformName(f.origin.platform)); }},
    {"surface", G::Observed, T::String, N::NotNull, true, D::Pages, nullptr,
     [](const GLFacts& f) -> FactValue { return f.origin.surface; }},
    {"collection", G::Observed, T::Section, N::NotNull, true, D::Collection, nullptr,
     [](const GLFacts&) { return There(true); }},
    {"collection.program_version", G::Observed, T::String, N::NotNull, true, D::Collection, "Program version:",
     [](const GLFacts& f) -> FactValue { return f.origin.collection.programVersion; }},
    {"collection.host", G::Observed, T::String, N::NotNull, true, D::Collection, "Host:",
     [](const GLFacts& f) -> FactValue { return f.origin.collection.host; }},
    {"collection.time", G::Observed, T::String, N::NotNull, true, D::Collection, "Time (UTC):",
     [](const GLFacts& f) -> FactValue { return f.origin.collection.timeUtc; }},
    {"collection.kernel_release", G::Observed, T::String, N::NotNull, true, D::Collection, "Kernel:",
     [](const GLFacts& f) -> FactValue { return f.origin.collection.kernelRelease; }},
    // The probes beyond the pages' context that a crash or hang of the driver
    // cut short: their parts are null.
    {"failed_probes", G::Observed, T::Failures, N::NotNull, true, D::Collection, "Probe failed:", [](const GLFacts& f) -> FactValue { return &f.failedProbes; }},
    // Written, as false, only where no facts could be had.
    {"collected", G::Observed, T::Boolean, N::NotNull, true, D::Pages, nullptr, nullptr},
    {"requested", G::Observed, T::Buffers, N::NotNull, true, D::Pages, nullptr, &Requested},
    {"framebuffer", G::Observed, T::Buffers, N::NotNull, true, D::Pages, nullptr, &Granted},

    {"vendor", G::Device, T::String, N::Unknown, true, D::Pages, nullptr,
     [](const GLFacts& f) { return Nullable(f.version.vendor); }},
    {"renderer", G::Device, T::String, N::Unknown, true, D::Pages, nullptr,
     [](const GLFacts& f) { return Nullable(f.version.renderer); }},
    {"accelerated", G::Device, T::Capability, N::Unknown, true, D::Device, "Hardware-accelerated:",
     [](const GLFacts& f) { return Nullable(f.identity.accelerated); }},
    {"device", G::Device, T::Section, N::NotNull, true, D::Device, nullptr,
     [](const GLFacts&) { return There(true); }},
    {"device.vendor_id", G::Device, T::Id, N::Unknown, false, D::Device, "Vendor ID:",
     [](const GLFacts& f) { return Nullable(f.identity.device.vendorId); }},
    {"device.device_id", G::Device, T::Id, N::Unknown, false, D::Device, "Device ID:",
     [](const GLFacts& f) { return Nullable(f.identity.device.deviceId); }},
    {"device.video_memory_mb", G::Device, T::Integer, N::Unknown, false, D::Device, "Video memory (MB):",
     [](const GLFacts& f) { return Nullable(f.identity.device.videoMemoryMb); }},
    // A software renderer's "video memory" is the system's.
    {"device.video_memory_is_system_memory", G::Device, T::Boolean, N::Unknown, false, D::Device, "Video memory is system memory:",
     [](const GLFacts& f) {
         const IdentityFacts& i = f.identity;
         // Tests whether accelerated and software are known, not what they say: an optional that
         // holds false counts as told. With 4096 MB and accelerated false the key is true; with
         // accelerated true and software unknown it is false; with both unknown, or without a
         // memory size, it is null.
         const bool told = i.device.videoMemoryMb && (i.accelerated || i.device.software);
         return told ? FactValue(i.SoftwareRenderer()) : FactValue(Untold{});
     }},
    {"device.unified_memory", G::Device, T::Boolean, N::Unknown, false, D::Device, "Unified memory:",
     [](const GLFacts& f) { return Nullable(f.identity.device.unifiedMemory); }},
    {"device.software", G::Device, T::Boolean, N::Unknown, false, D::Device, "Software device:",
     [](const GLFacts& f) { return Nullable(f.identity.device.software); }},
    {"device.drm_render_node", G::Device, T::String, N::Unknown, false, D::Device, "DRM render node:",
     [](const GLFacts& f) { return Nullable(f.identity.device.drmRenderNode); }},
    {"driver", G::Device, T::Section, N::NotNull, true, D::Device, nullptr,
     [](const GLFacts&) { return There(true); }},
    {"driver.name", G::Device, T::String, N::Unknown, false, D::Device, "Driver:",
     [](const GLFacts& f) { return Nullable(f.identity.driver.name); }},
    {"driver.version", G::Device, T::String, N::Unknown, false, D::Device, "Driver version:",
     [](const GLFacts& f) { return Nullable(f.identity.driver.version); }},
    {"devices", G::Device, T::Devices, N::NotNull, true, D::EglDevices, "Device", [](const GLFacts& f) -> FactValue { return &f.identity.devices; }},

    // Whether the platform answers GLX_MESA_query_renderer is how it was looked
    // at; what it answers is offered.
    {"renderer_query", G::Observed, T::Section, N::Unknown, false, D::RendererQuery, nullptr,
     [](const GLFacts& f) { return There(f.identity.rendererQuery.has_value()); }},
    {"renderer_query.preferred_profile", G::Versions, T::String, N::Unknown, false, D::RendererQuery, "Preferred profile:",
     [](const GLFacts& f) { return Of(f.identity.rendererQuery, [](const RendererQueryFacts& q) { return Nullable(q.preferredProfile); }); }},
    {"renderer_query.max_core_version", G::Versions, T::Version, N::None, false, D::RendererQuery, "Highest core profile version:",
     [](const GLFacts& f) { return Of(f.identity.rendererQuery, [](const RendererQueryFacts& q) { return Nullable(q.maxCoreVersion); }); }},
    {"renderer_query.max_compatibility_version", G::Versions, T::Version, N::None, false, D::RendererQuery, "Highest compatibility profile version:",
     [](const GLFacts& f) { return Of(f.identity.rendererQuery, [](const RendererQueryFacts& q) { return Nullable(q.maxCompatibilityVersion); }); }},
    {"renderer_query.max_gles1_version", G::Versions, T::Version, N::None, false, D::RendererQuery, "Highest OpenGL ES 1 version:",
     [](const GLFacts& f) { return Of(f.identity.rendererQuery, [](const RendererQueryFacts& q) { return Nullable(q.maxGles1Version); }); }},
    {"renderer_query.max_gles2_version", G::Versions, T::Version, N::None, false, D::RendererQuery, "Highest OpenGL ES 2/3 version:",
     [](const GLFacts& f) { return Of(f.identity.rendererQuery, [](const RendererQueryFacts& q) { return Nullable(q.maxGles2Version); }); }},

    // The compatibility context's strings, extensions and limits keep their
    // first places at the top level.
    {"version", G::Versions, T::Version, N::Unknown, true, D::Pages, nullptr,
     [](const GLFacts& f) { return Nullable(f.version.version); }},
    {"extensions", G::Extensions, T::Extensions, N::NotNull, true, D::Pages, nullptr,
     [](const GLFacts& f) -> FactValue { return ExtensionNames(f.version.extensions.value_or("")); }},
    {"limits", G::Limits, T::Limits, N::NotNull, true, D::CompatibilityLimits, nullptr,
     [](const GLFacts& f) -> FactValue { return &f.compatibility.limits; }},

    {"profiles", G::Versions, T::Section, N::NotNull, true, D::Compatibility, nullptr,
     [](const GLFacts&) { return There(true); }},
    {"profiles.compatibility", G::Versions, T::Section, N::NotNull, true, D::Compatibility, nullptr,
     [](const GLFacts&) { return There(true); }},
    {"profiles.compatibility.version", G::Versions, T::Version, N::NotNull, true, D::Compatibility, "Version:",
     [](const GLFacts& f) -> FactValue { return f.compatibility.version; }},
    {"profiles.compatibility.shading_language_version", G::Versions, T::Version, N::None, true, D::Compatibility, "Shading language version:",
     [](const GLFacts& f) { return Nullable(f.compatibility.shadingLanguageVersion); }},
    {"profiles.compatibility.context_flags", G::Versions, T::Strings, N::NotNull, true, D::Compatibility, "Context flags:",
     [](const GLFacts& f) -> FactValue { return f.compatibility.contextFlags; }},
    {"profiles.compatibility.profile_mask", G::Versions, T::Strings, N::NotNull, true, D::Compatibility, "Profile mask:",
     [](const GLFacts& f) -> FactValue { return f.compatibility.profileMask; }},
    // The top-level keys under the profile's name, for a hand-written baseline.
    {"profiles.compatibility.extensions", G::Extensions, T::Extensions, N::NotNull, true, D::Pages, nullptr, nullptr},
    {"profiles.compatibility.limits", G::Limits, T::Limits, N::NotNull, true, D::CompatibilityLimits, nullptr, nullptr},

    {"profiles.core", G::Versions, T::Section, N::None, true, D::Core, "Version:",
     [](const GLFacts& f) { return There(f.core.has_value()); }},
    {"profiles.core.version", G::Versions, T::Version, N::NotNull, true, D::Core, "Version:",
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) -> FactValue { return p.version; }); }},
    {"profiles.core.shading_language_version", G::Versions, T::Version, N::None, true, D::Core, "Shading language version:",
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) { return Nullable(p.shadingLanguageVersion); }); }},
    {"profiles.core.context_flags", G::Versions, T::Strings, N::NotNull, true, D::Core, "Context flags:",
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) -> FactValue { return p.contextFlags; }); }},
    {"profiles.core.profile_mask", G::Versions, T::Strings, N::NotNull, true, D::Core, "Profile mask:",
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) -> FactValue { return p.profileMask; }); }},
    {"profiles.core.extensions", G::Extensions, T::Extensions, N::NotNull, true, D::Core, "Extensions:",
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) -> FactValue { return p.extensions; }); }},
    {"profiles.core.limits", G::Limits, T::Limits, N::NotNull, true, D::CoreLimits, nullptr,
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) -> FactValue { return &p.limits; }); }},

    {"profiles.es", G::Versions, T::Section, N::None, true, D::Es, "Version:",
     [](const GLFacts& f) { return There(f.es.has_value()); }},
    {"profiles.es.version", G::Versions, T::Version, N::NotNull, true, D::Es, "Version:",
     [](const GLFacts& f) { return Of(f.es, [](const EsFacts& p) -> FactValue { return p.version; }); }},
    {"profiles.es.shading_language_version", G::Versions, T::Version, N::None, true, D::Es, "Shading language version:",
     [](const GLFacts& f) { return Of(f.es, [](const EsFacts& p) { return Nullable(p.shadingLanguageVersion); }); }},
    {"profiles.es.extensions", G::Extensions, T::Extensions, N::NotNull, true, D::Es, "Extensions:",
     [](const GLFacts& f) { return Of(f.es, [](const EsFacts& p) -> FactValue { return p.extensions; }); }},
    {"profiles.es.limits", G::Limits, T::Limits, N::NotNull, true, D::EsLimits, nullptr,
     [](const GLFacts& f) { return Of(f.es, [](const EsFacts& p) -> FactValue { return &p.limits; }); }},

    // The GLX layer: there where the facts came through GLX on an X display.
    {"glx", G::Observed, T::Section, N::Unknown, false, D::Glx, nullptr,
     [](const GLFacts& f) { return There(f.glx.has_value()); }},
    {"glx.display", G::Observed, T::String, N::NotNull, false, D::Glx, "Display:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) -> FactValue { return g.display; }); }},
    {"glx.screen", G::Observed, T::Integer, N::NotNull, false, D::Glx, "Screen:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) -> FactValue { return (long long)g.screen; }); }},
    {"glx.direct_rendering", G::Device, T::Boolean, N::NotNull, false, D::Glx, "Direct rendering:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) -> FactValue { return g.directRendering; }); }},
    {"glx.indirect_reason", G::Observed, T::String, N::None, false, D::Glx, "Why rendering is indirect:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) { return Nullable(g.indirectReason); }); }},
    {"glx.server_vendor", G::Device, T::String, N::Unknown, false, D::Glx, "Server vendor:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) { return Nullable(g.serverVendor); }); }},
    {"glx.server_version", G::Versions, T::Version, N::Unknown, false, D::Glx, "Server version:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) { return Nullable(g.serverVersion); }); }},
    {"glx.server_extensions", G::Extensions, T::Extensions, N::NotNull, false, D::Glx, "Server extensions:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) -> FactValue { return g.serverExtensions; }); }},
    {"glx.client_vendor", G::Device, T::String, N::Unknown, false, D::Glx, "Client vendor:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) { return Nullable(g.clientVendor); }); }},
    {"glx.client_version", G::Versions, T::Version, N::Unknown, false, D::Glx, "Client version:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) { return Nullable(g.clientVersion); }); }},
    {"glx.client_extensions", G::Extensions, T::Extensions, N::NotNull, false, D::Glx, "Client extensions:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) -> FactValue { return g.clientExtensions; }); }},
    {"glx.version", G::Versions, T::Version, N::NotNull, false, D::Glx, "GLX version:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) -> FactValue { return g.version; }); }},
    {"glx.extensions", G::Extensions, T::Extensions, N::NotNull, false, D::Glx, "GLX extensions:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) -> FactValue { return g.extensions; }); }},
    {"glx.visuals", G::Framebuffer, T::Configs, N::NotNull, false, D::Glx, "Visuals:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) { return GlxConfigs(g.visuals); }); }},
    {"glx.fbconfigs", G::Framebuffer, T::Configs, N::NotNull, false, D::Glx, "FBConfigs:",
     [](const GLFacts& f) { return OfGlx(f, [](const GlxLayerFacts& g) { return GlxConfigs(g.fbconfigs); }); }},

    // The EGL layer: what EGL offers before any display, and each platform.
    {"egl", G::Versions, T::Section, N::Unknown, true, D::Egl, nullptr,
     [](const GLFacts& f) { return There(f.egl.has_value()); }},
    {"egl.client_extensions", G::Extensions, T::Extensions, N::NotNull, true, D::Egl, "Client extensions:",
     [](const GLFacts& f) { return Of(f.egl, [](const EglLayerFacts& e) -> FactValue { return e.clientExtensions; }); }},
    // Only read: a baseline's EGL display extensions that any platform may offer.
    {"egl.extensions", G::Extensions, T::Extensions, N::NotNull, true, D::Egl, nullptr, nullptr},
    {"egl.platforms", G::Versions, T::Section, N::NotNull, true, D::Egl, nullptr,
     [](const GLFacts& f) { return There(f.egl.has_value()); }},
};
// clang-format on

// The rows of one EGL platform. Whether an X or Wayland display is named
// here is how the run looked; the platforms without a display are asked in
// every run.
template <EglPlatform P>
void AddPlatformRows(std::vector<FactKey>& keys, std::string_view name, DumpSection dump) {
    // False for X11 and Wayland, true for Gbm, Surfaceless and Device. It goes into the "told
    // everywhere" field of all the platform's rows, and also picks the group of the section row:
    // egl.platforms.x11 is Observed, egl.platforms.gbm is under Versions. The groups of the keys
    // below do not depend on it.
    const bool everywhere = P != EglPlatform::X11 && P != EglPlatform::Wayland;
    const auto path = [&](std::string_view key) {
        // An empty key names the section itself, without a trailing dot: "egl.platforms.gbm",
        // against "egl.platforms.gbm.error" for a key. IsUnder() relies on this form, as it looks
        // for the dot right behind the section's path.
        return "egl.platforms." + std::string(name) + (key.empty() ? "" : ".") + std::string(key);
    };
    using Platform = const EglPlatformFacts&;
    // clang-format off
    keys.push_back({path(""), everywhere ? G::Versions : G::Observed, T::Section, N::Unknown, everywhere, dump, nullptr, &PlatformThere<P>});
    // Never null once the platform is there, since it is a plain bool; it is the key that tells a
    // display that failed from one that works.
    keys.push_back({path("initialised"), G::Versions, T::Boolean, N::NotNull, everywhere, dump, "Initialised:",
        [](const GLFacts& f) { return OfPlatform<P>(f, [](Platform p) -> FactValue { return p.initialised; }); }});
    // Grouped as Observed, apart from the version and vendor rows around it: it says how the
    // attempt went on this run. Null where there is no error to tell.
    keys.push_back({path("error"), G::Observed, T::String, N::None, everywhere, dump, "Error:",
        [](const GLFacts& f) { return OfPlatform<P>(f, [](Platform p) { return Nullable(p.error); }); }});
    // This row and the vendor, version string and driver rows are null where the platform is there
    // but gave no such string, as when its display did not initialise.
    keys.push_back({path("version"), G::Versions, T::Version, N::None, everywhere, dump, "EGL version:",
        [](const GLFacts& f) { return OfPlatform<P>(f, [](Platform p) { return Nullable(p.version); }); }});
    keys.push_back({path("vendor"), G::Device, T::String, N::None, everywhere, dump, "Vendor:",
        [](const GLFacts& f) { return OfPlatform<P>(f, [](Platform p) { return Nullable(p.vendor); }); }});
    keys.push_back({path("version_string"), G::Versions, T::String, N::None, everywhere, dump, "Version string:",
        [](const GLFacts& f) { return OfPlatform<P>(f, [](Platform p) { return Nullable(p.versionString); }); }});
    // EGL gives the client APIs as one string with blanks between the names, so the splitter for
    // extension strings serves here too: "OpenGL OpenGL_ES" becomes two names. A missing string
    // becomes an empty list, which is why this row can say NotNull although the field behind it is
    // optional.
    keys.push_back({path("client_apis"), G::Versions, T::Strings, N::NotNull, everywhere, dump, "Client APIs:",
        [](const GLFacts& f) { return OfPlatform<P>(f, [](Platform p) -> FactValue { return ExtensionNames(p.clientApis.value_or("")); }); }});
    keys.push_back({path("driver"), G::Device, T::String, N::None, everywhere, dump, "Driver:",
        [](const GLFacts& f) { return OfPlatform<P>(f, [](Platform p) { return Nullable(p.driver); }); }});
    // Already split into names when the facts were taken, so it is passed on as it is, unlike the
    // client APIs.
    keys.push_back({path("extensions"), G::Extensions, T::Extensions, N::NotNull, everywhere, dump, "Extensions:",
        [](const GLFacts& f) { return OfPlatform<P>(f, [](Platform p) -> FactValue { return p.extensions; }); }});
    // p refers into the facts, so the table's pointer to its configs outlives this getter, but not
    // the GLFacts. The rows have to be laid out in the order of EglConfigColumns(), not in that of
    // the GLX columns.
    keys.push_back({path("configs"), G::Framebuffer, T::Configs, N::NotNull, everywhere, dump, "Configurations:",
        [](const GLFacts& f) { return OfPlatform<P>(f, [](Platform p) -> FactValue { return ConfigTable{&p.configs, &EglConfigColumns()}; }); }});
    // clang-format on
}

// --- what each context tells beyond the limits table ---

const BeyondLimitsFacts* CompatibilityBeyond(const GLFacts& f) {
    // Never nullptr: the compatibility context is a plain member of GLFacts, while the core and ES
    // ones are optional.
    return &f.compatibility.beyond;
}
const BeyondLimitsFacts* CoreBeyond(const GLFacts& f) {
    // nullptr where no core profile was had; OfBeyond() turns that into Untold.
    return f.core ? &f.core->beyond : nullptr;
}
const BeyondLimitsFacts* EsBeyond(const GLFacts& f) {
    return f.es ? &f.es->beyond : nullptr;
}

// Beyond picks the context at compile time, so a single set of rows can serve all three contexts
// with getters that capture nothing. It has to be a function like the three above, which gives
// nullptr for a context that is not there.
template <const BeyondLimitsFacts* (*Beyond)(const GLFacts&), typename Get>
FactValue OfBeyond(const GLFacts& f, Get get) {
    const BeyondLimitsFacts* beyond = Beyond(f);
    return beyond ? get(*beyond) : FactValue(Untold{});
}

// The rows of one context's facts beyond the limits table, under section
// ("profiles.core"): none of them is needed to weigh a machine by its limits.
template <const BeyondLimitsFacts* (*Beyond)(const GLFacts&)>
void AddBeyondRows(std::vector<FactKey>& keys, std::string_view section, DumpSection dump) {
    // No case for an empty key is needed, unlike for the platforms: the section rows of the three
    // contexts are listed in kKeys already. For "profiles.es" and "device_uuid" this gives
    // "profiles.es.device_uuid".
    const auto path = [&](std::string_view key) {
        return std::string(section) + "." + std::string(key);
    };
    using B = const BeyondLimitsFacts&;
    // clang-format off
    keys.push_back({path("compressed_texture_formats"), G::Extensions, T::Extensions, N::NotNull, true, dump, "Compressed texture formats:",
        [](const GLFacts& f) { return OfBeyond<Beyond>(f, [](B b) -> FactValue { return b.compressedTextureFormats; }); }});
    // In the context's order, with "" for 1.10 without #version: a list, not a set of names.
    keys.push_back({path("shading_language_versions"), G::Versions, T::OfferedList, N::NotNull, true, dump, "Shading language versions:",
        [](const GLFacts& f) { return OfBeyond<Beyond>(f, [](B b) -> FactValue { return b.shadingLanguageVersions; }); }});
    // Binary formats are held as hexadecimal text and typed as Extensions, so they are treated as
    // a set of names, unlike the ordered language versions above.
    keys.push_back({path("program_binary_formats"), G::Extensions, T::Extensions, N::NotNull, true, dump, "Program binary formats:",
        [](const GLFacts& f) { return OfBeyond<Beyond>(f, [](B b) -> FactValue { return b.programBinaryFormats; }); }});
    keys.push_back({path("shader_binary_formats"), G::Extensions, T::Extensions, N::NotNull, true, dump, "Shader binary formats:",
        [](const GLFacts& f) { return OfBeyond<Beyond>(f, [](B b) -> FactValue { return b.shaderBinaryFormats; }); }});
    keys.push_back({path("spirv_extensions"), G::Extensions, T::Extensions, N::NotNull, true, dump, "SPIR-V extensions:",
        [](const GLFacts& f) { return OfBeyond<Beyond>(f, [](B b) -> FactValue { return b.spirvExtensions; }); }});
    // The one identity shared with Vulkan (vulkaninfo's deviceUUID and driverUUID).
    keys.push_back({path("device_uuid"), G::Device, T::String, N::None, false, dump, "Device UUID:",
        [](const GLFacts& f) { return OfBeyond<Beyond>(f, [](B b) { return Nullable(b.deviceUuid); }); }});
    // As with the device's UUID, null does not mean that the context is missing: a context that
    // does not offer GL_EXT_memory_object has none to give. That is also why the two UUID rows,
    // alone among the rows of this function, are not marked as told everywhere.
    keys.push_back({path("driver_uuid"), G::Device, T::String, N::None, false, dump, "Driver UUID:",
        [](const GLFacts& f) { return OfBeyond<Beyond>(f, [](B b) { return Nullable(b.driverUuid); }); }});
    // clang-format on
}

// --- the device's memory as the pages' context found it: how the run looked ---

template <typename Get> FactValue OfMemory(const GLFacts& f, Get get) {
    // Told() is true as soon as one value of either extension is there. On a driver that offers
    // only GL_ATI_meminfo the memory section is therefore there, with the GL_NVX_gpu_memory_info
    // keys null and the pools filled; the other way round, the pools are null.
    return f.memory.Told() ? get(f.memory) : FactValue(Untold{});
}

// Pool is a pointer to one of the three optional members of MemoryFacts. As a template argument it
// lets the same getters serve all three pools without a capture.
template <std::optional<FreeMemory> MemoryFacts::*Pool, typename Get>
FactValue OfPool(const GLFacts& f, Get get) {
    const std::optional<FreeMemory>& pool = f.memory.*Pool;
    // No test of Told() is needed first: a pool that holds a value makes Told() true by itself.
    return pool ? get(*pool) : FactValue(Untold{});
}

// The rows of one pool of GL_ATI_meminfo, under memory.NAME.
template <std::optional<FreeMemory> MemoryFacts::*Pool>
void AddFreeMemoryRows(std::vector<FactKey>& keys, std::string_view name, const char* totalLabel,
                       const char* blockLabel, const char* auxiliaryTotalLabel,
                       const char* auxiliaryBlockLabel) {
    const auto path = [&](std::string_view key) {
        // The empty key gives the pool's own section, "memory.vbo_free"; "total_kb" gives
        // "memory.vbo_free.total_kb".
        return "memory." + std::string(name) + (key.empty() ? "" : ".") + std::string(key);
    };
    using Free = const FreeMemory&;
    // clang-format off
    keys.push_back({path(""), G::Observed, T::Section, N::None, true, D::Memory, nullptr,
        [](const GLFacts& f) { return OfMemory(f, [](const MemoryFacts& m) { return There(bool(m.*Pool)); }); }});
    // The four figures of a pool come together or not at all: FreeMemory holds plain numbers, so
    // once the pool's section is there none of them is null, and a 0 is a figure like any other.
    // The value is passed on in KiB, without conversion.
    keys.push_back({path("total_kb"), G::Observed, T::Integer, N::NotNull, true, D::Memory, totalLabel,
        [](const GLFacts& f) { return OfPool<Pool>(f, [](Free p) -> FactValue { return p.total; }); }});
    keys.push_back({path("largest_block_kb"), G::Observed, T::Integer, N::NotNull, true, D::Memory, blockLabel,
        [](const GLFacts& f) { return OfPool<Pool>(f, [](Free p) -> FactValue { return p.largestBlock; }); }});
    keys.push_back({path("auxiliary_total_kb"), G::Observed, T::Integer, N::NotNull, true, D::Memory, auxiliaryTotalLabel,
        [](const GLFacts& f) { return OfPool<Pool>(f, [](Free p) -> FactValue { return p.auxiliaryTotal; }); }});
    keys.push_back({path("auxiliary_largest_block_kb"), G::Observed, T::Integer, N::NotNull, true, D::Memory, auxiliaryBlockLabel,
        [](const GLFacts& f) { return OfPool<Pool>(f, [](Free p) -> FactValue { return p.auxiliaryLargestBlock; }); }});
    // clang-format on
}

// Free memory now says how this run found the device, not what it offers:
// shown beside a comparison, never a difference. The device's memory it
// offers is device.video_memory_mb.
void AddMemoryRows(std::vector<FactKey>& keys) {
    using M = const MemoryFacts&;
    // clang-format off
    keys.push_back({"memory", G::Observed, T::Section, N::None, true, D::Memory, nullptr,
        [](const GLFacts& f) { return There(f.memory.Told()); }});
    // This row and the four after it can each be null by themselves, as each figure is an optional
    // of its own. They are listed before the pools, directly under the memory section.
    keys.push_back({"memory.dedicated_video_memory_kb", G::Observed, T::Integer, N::None, true, D::Memory, "Dedicated video memory (KiB):",
        [](const GLFacts& f) { return OfMemory(f, [](M m) { return Nullable(m.dedicatedVideoMemory); }); }});
    keys.push_back({"memory.total_available_memory_kb", G::Observed, T::Integer, N::None, true, D::Memory, "Total available memory (KiB):",
        [](const GLFacts& f) { return OfMemory(f, [](M m) { return Nullable(m.totalAvailableMemory); }); }});
    keys.push_back({"memory.current_available_video_memory_kb", G::Observed, T::Integer, N::None, true, D::Memory, "Available video memory now (KiB):",
        [](const GLFacts& f) { return OfMemory(f, [](M m) { return Nullable(m.currentAvailableVideoMemory); }); }});
    // A count, unlike its neighbours, so its path has no "_kb" and its label no unit.
    keys.push_back({"memory.eviction_count", G::Observed, T::Integer, N::None, true, D::Memory, "Evictions:",
        [](const GLFacts& f) { return OfMemory(f, [](M m) { return Nullable(m.evictionCount); }); }});
    keys.push_back({"memory.evicted_memory_kb", G::Observed, T::Integer, N::None, true, D::Memory, "Evicted memory (KiB):",
        [](const GLFacts& f) { return OfMemory(f, [](M m) { return Nullable(m.evictedMemory); }); }});
    // clang-format on
    AddFreeMemoryRows<&MemoryFacts::vboFree>(
        keys, "vbo_free", "Free VBO memory (KiB):", "Largest free VBO block (KiB):",
        "Free auxiliary VBO memory (KiB):", "Largest free auxiliary VBO block (KiB):");
    // The template argument chooses the data, the name chooses the path, and the compiler does not
    // check that they agree: naming the wrong member here would show one pool's figures under
    // another pool's name.
    AddFreeMemoryRows<&MemoryFacts::textureFree>(
        keys, "texture_free", "Free texture memory (KiB):", "Largest free texture block (KiB):",
        "Free auxiliary texture memory (KiB):", "Largest free auxiliary texture block (KiB):");
    AddFreeMemoryRows<&MemoryFacts::renderbufferFree>(
        keys, "renderbuffer_free", "Free renderbuffer memory (KiB):",
        "Largest free renderbuffer block (KiB):", "Free auxiliary renderbuffer memory (KiB):",
        "Largest free auxiliary renderbuffer block (KiB):");
}

// Builds the table that is walked and searched. The order of the calls is the order in which a
// printer receives the rows. Each section must come before its keys: the three contexts and
// egl.platforms have their section rows in kKeys, while the memory and platform functions add
// their own first.
std::vector<FactKey> AllKeys() {
    // A copy, since kKeys is constant; kKeys alone lacks the generated rows, so lookups and walks
    // go to kAllKeys.
    std::vector<FactKey> keys = kKeys;
    AddMemoryRows(keys);
    // These rows land behind the memory rows, not beside the other keys of their context:
    // profiles.core.limits and profiles.core.spirv_extensions are far apart. A printer cannot
    // count on the keys of a section following each other without a break.
    AddBeyondRows<&CompatibilityBeyond>(keys, "profiles.compatibility", D::Compatibility);
    AddBeyondRows<&CoreBeyond>(keys, "profiles.core", D::Core);
    AddBeyondRows<&EsBeyond>(keys, "profiles.es", D::Es);
    // Platform, name and dump section are given separately on each line and have to match. Every
    // call adds ten rows, the section and nine keys, so the five platforms add 50.
    AddPlatformRows<EglPlatform::X11>(keys, "x11", D::EglX11);
    AddPlatformRows<EglPlatform::Wayland>(keys, "wayland", D::EglWayland);
    AddPlatformRows<EglPlatform::Gbm>(keys, "gbm", D::EglGbm);
    AddPlatformRows<EglPlatform::Surfaceless>(keys, "surfaceless", D::EglSurfaceless);
    AddPlatformRows<EglPlatform::Device>(keys, "device", D::EglDevice);
    return keys;
}

// Must stay below kKeys: within one source, objects like these are initialised from top to bottom,
// and AllKeys() copies kKeys. Between sources no such order holds, so an initialiser of a global
// elsewhere must not call FactsVocabulary() or the functions that read this table. Being constant
// afterwards, it can hand out references and pointers to its rows for the life of the program.
const std::vector<FactKey> kAllKeys = AllKeys();

} // namespace

const std::vector<FactKey>& FactsVocabulary() {
    return kAllKeys;
}

namespace {

// Whether path lies below section at any depth; a section is not under itself. The dot is needed
// because names can share a beginning: "device.software" is under "device", but "devices" is not,
// as an 's' stands where the dot should be. The length is tested first, so that the index in the
// last test is within the path.
bool IsUnder(std::string_view path, std::string_view section) {
    return path.size() > section.size() && path.substr(0, section.size()) == section &&
           path[section.size()] == '.';
}

} // namespace

void WalkFacts(const GLFacts& facts, FactsPrinter& printer) {
    // The paths of the null sections met so far. The views refer to the paths in kAllKeys, which
    // does not change, so nothing is copied.
    std::vector<std::string_view> absent;
    for (const FactKey& key : kAllKeys) {
        // Two kinds of row are passed over. Those without a getter, such as "collected" or
        // "egl.extensions", are in the table for lookups only and have no value to print. Those
        // below a null section would say null once more for each key. With no EGL layer, "egl"
        // alone is printed: "egl.platforms" and "egl.platforms.gbm.error" are both under it, so
        // the inner sections need not be recorded.
        if (!key.value || std::any_of(absent.begin(), absent.end(),
                                      [&](std::string_view s) { return IsUnder(key.path, s); }))
            continue;
        const FactValue value = key.value(facts);
        // Only sections are recorded, as a null value of any other type has no keys below it.
        if (key.type == FactType::Section && std::holds_alternative<Untold>(value))
            absent.push_back(key.path);
        // The null section itself is printed too, so that the printer can write its null. The
        // value may point into facts: a printer that keeps it has to keep the facts alive as well.
        printer.Print(key, value);
    }
}

// Gives the positions of the columns in the alphabetical order of their names and leaves the table
// itself as it is. For the GLX columns the result begins 23, 22, 21, 20, 14: accum_alpha,
// accum_blue, accum_green, accum_red, alpha. The same positions index each row's values, so a
// caller can go through a row by name without moving anything.
std::vector<size_t> ConfigTable::ColumnsByName() const {
    std::vector<size_t> order(columns->size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts the positions and compares the names they stand for. The names within a table are
    // distinct, so there are no ties whose order could vary.
    std::sort(order.begin(), order.end(),
              [this](size_t a, size_t b) { return (*columns)[a] < (*columns)[b]; });
    return order;
}

// A path that was not walked gives the same Untold as one whose value is null, so a caller can ask
// for a key below a missing section without testing for the section. A misspelt path looks null as
// well.
const FactValue& WalkedFacts::At(std::string_view path) const {
    // Static, because the function returns a reference: a local value would be gone on return.
    static const FactValue untold = Untold{};
    const auto value = std::find_if(values_.begin(), values_.end(),
                                    [path](const auto& v) { return v.first == path; });
    return value == values_.end() ? untold : value->second;
}

// Where to read each profile's facts. The compatibility profile's extensions and limits are taken
// from the top level, since their rows under profiles.compatibility have no getter and are never
// walked: read there, they would look null. The core and ES profiles have theirs under their own
// section.
const std::vector<ProfilePaths>& ProfilesPaths() {
    static const std::vector<ProfilePaths> paths{
        {"compatibility", "profiles.compatibility", "profiles.compatibility.version",
         "profiles.compatibility.shading_language_version", "extensions", "limits"},
        {"core", "profiles.core", "profiles.core.version", "profiles.core.shading_language_version",
         "profiles.core.extensions", "profiles.core.limits"},
        {"es", "profiles.es", "profiles.es.version", "profiles.es.shading_language_version",
         "profiles.es.extensions", "profiles.es.limits"},
    };
    return paths;
}

// Gives nullptr for a path that is not in the table. Rows without a getter are found too, so test
// the row's value before calling it. The search is linear, one comparison per row until the path
// is met.
const FactKey* FindFactKey(std::string_view path) {
    const auto key = std::find_if(kAllKeys.begin(), kAllKeys.end(),
                                  [path](const FactKey& k) { return k.path == path; });
    return key == kAllKeys.end() ? nullptr : &*key;
}

const FactKey* FindFactKey(QStringView path) {
    const auto key = std::find_if(kAllKeys.begin(), kAllKeys.end(), [path](const FactKey& k) {
        // Compares the table's bytes with the UTF-16 path directly, so no string is built for each
        // row. Reading them as Latin-1 is exact here because the paths are plain ASCII.
        return QLatin1String(k.path.data(), qsizetype(k.path.size())) == path;
    });
    return key == kAllKeys.end() ? nullptr : &*key;
}

// The names of the twelve members of FramebufferBits, in the order in which its comparison takes
// them, with double_buffered last. The configuration ID is not among them: BufferValue holds it
// beside the bits.
const std::vector<std::string_view>& BufferKeys() {
    static const std::vector<std::string_view> keys{
        "red",       "green",       "blue",       "alpha",       "depth",       "stencil",
        "accum_red", "accum_green", "accum_blue", "accum_alpha", "aux_buffers", "double_buffered"};
    return keys;
}

QJsonValue LimitJson(const LimitValue& value) {
    const auto one = [](const LimitNumber& v) {
        // The stored kind decides the number's kind: an integer is handed over as qint64 and does
        // not pass through AsDouble(), which rounds beyond 2^53.
        return std::holds_alternative<double>(v) ? QJsonValue(std::get<double>(v))
                                                 : QJsonValue(qint64(std::get<long long>(v)));
    };
    // The shape follows the number of values: {16384} becomes the bare number 16384, {16384, 8192}
    // becomes the array [16384, 8192], and a limit without values becomes an empty array, not
    // null. A reader has to accept both a number and an array.
    if (value.values.size() == 1)
        return one(value.values.front());
    QJsonArray values;
    for (const LimitNumber& v : value.values)
        values.append(one(v));
    return values;
}
