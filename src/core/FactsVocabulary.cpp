/*
 * Holds the ordered table of keys that the JSON facts may have, each row with its path, its
 * classification, its place in the dump and, for most, the function that writes its value from
 * GLFacts. Writers turn a missing answer into JSON null, and a present section into an empty
 * object that the rows after it fill; hence a section's row must stand before the rows under it.
 * The lookups return pointers into the same table. The helpers before the table fix how optional
 * values, name lists, buffers and limits look in JSON.
 */
#include "FactsVocabulary.h"

#include "CodePage.h"
#include "ExtensionString.h"
#include "ProbeParts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <type_traits>

namespace {

// fromStdString reads its input as UTF-8, so the bytes a driver gave have to be converted to UTF-8
// first.
QString Utf8(const std::string& driverString) {
    return QString::fromStdString(CodePage::DriverStringToUtf8(driverString));
}

// Null stands for an answer that is not known or a thing that is not there, which the row's
// NullMeans column tells apart; a known false or 0 stays false or 0.
template <typename T> QJsonValue Nullable(const std::optional<T>& value) {
    if (!value)
        return QJsonValue(QJsonValue::Null);
    // Text needs conversion, long long is passed as Qt's 64-bit type, and the rest, such as bool,
    // goes in as it is. The choice has to be made by if constexpr: the call of Utf8 would not
    // build for a bool.
    if constexpr (std::is_same_v<T, std::string>)
        return Utf8(*value);
    else if constexpr (std::is_same_v<T, long long>)
        return static_cast<qint64>(*value);
    else
        return *value;
}

QJsonArray Names(const std::vector<std::string>& names) {
    // Order and repeats are kept. No names give an empty array, not null: a known empty list
    // differs from a missing one.
    QJsonArray array;
    for (const std::string& name : names)
        array.append(Utf8(name));
    return array;
}

QJsonObject BuffersJson(const BufferFacts& f, bool doubleBuffered) {
    // BufferKeys() lists the same twelve keys, so a key added or renamed here has to change there
    // too. Double buffering comes as a parameter because BufferFacts does not hold it.
    return {{"red", f.red},
            {"green", f.green},
            {"blue", f.blue},
            {"alpha", f.alpha},
            {"depth", f.depth},
            {"stencil", f.stencil},
            {"accum_red", f.accumRed},
            {"accum_green", f.accumGreen},
            {"accum_blue", f.accumBlue},
            {"accum_alpha", f.accumAlpha},
            {"aux_buffers", f.auxBuffers},
            {"double_buffered", doubleBuffered}};
}

QJsonValue Requested(const GLFacts& f) {
    // FramebufferBits derives from BufferFacts, so the request itself passes as the first argument
    // and gives its own double buffering as the second.
    return BuffersJson(f.origin.requested, f.origin.requested.doubleBuffered);
}

QJsonValue Granted(const GLFacts& f) {
    QJsonObject object = BuffersJson(f.buffer, f.origin.doubleBuffered);
    // Unlike the values written through Nullable, a missing config id leaves the key out instead
    // of writing null. A reader has to test for the key; an id of 0 is still written.
    if (f.origin.configId)
        object[QLatin1String(kConfigIdKey.data(), kConfigIdKey.size())] = *f.origin.configId;
    return object;
}

QJsonObject LimitsJson(const LimitValues& limits) {
    QJsonObject object;
    // Keyed by the limit's table row, so value.row must be set. If a key came twice, the later
    // value would replace the earlier.
    for (const LimitValue& value : limits)
        object[QString::fromUtf8(value.row->key.data(), int(value.row->key.size()))] =
            LimitJson(value);
    return object;
}

QJsonValue DevicesJson(const GLFacts& f) {
    // Devices keep their order and carry no number of their own here; the dump counts the same
    // list from 1. An unknown property is null, so all four keys are present for each device.
    QJsonArray array;
    for (const EglDeviceFacts& d : f.identity.devices)
        array.append(QJsonObject{{"software", Nullable(d.software)},
                                 {"drm_render_node", Nullable(d.drmRenderNode)},
                                 {"driver", Nullable(d.driver)},
                                 {"in_use", Nullable(d.inUse)}});
    return array;
}

// Each probe that failed: its part, how, and the signal, time limit or exit status.
QJsonValue FailedProbesJson(const GLFacts& f) {
    QJsonArray array;
    for (const ProbeFailure& failure : f.failedProbes) {
        // Keeps a number only where it goes with the way of failing: a crash with signal 11 gives
        // 11 for "signal" and null for "seconds" and "status". All three keys are written in each
        // case.
        const auto only = [&](ProbeFailure::How how, int value) {
            return failure.how == how ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
        };
        array.append(QJsonObject{{"probe", ProbePartName(failure.part)},
                                 {"how", ProbeHowName(failure.how)},
                                 {"signal", only(ProbeFailure::How::Crashed, failure.signal)},
                                 {"seconds", only(ProbeFailure::How::TimedOut, failure.seconds)},
                                 {"status", only(ProbeFailure::How::Ended, failure.status)}});
    }
    return array;
}

// A section that is there: its keys follow as rows of their own.
QJsonValue There(bool there) {
    // The empty object is what SetPath in JsonText then fills key by key. Null makes JsonText skip
    // the keys below the section.
    return there ? QJsonValue(QJsonObject()) : QJsonValue(QJsonValue::Null);
}

// A key of the core profile or the ES context, null where there is none (the
// section is null then, and its keys are not written).
template <typename Profile, typename Get>
QJsonValue Of(const std::optional<Profile>& profile, Get get) {
    // get runs only when there is a profile, so a row's function may use its argument without a
    // test. The renderer query's rows go through here as well.
    return profile ? get(*profile) : QJsonValue(QJsonValue::Null);
}

using G = FactGroup;
using T = FactType;
using N = NullMeans;
using D = DumpSection;
// Offered marks what the implementation or device provides; Observed marks how and where the facts
// were taken, such as host, time, request and failed probes. A baseline takes only facts that
// answer Offered().
constexpr FactNature kOffered = FactNature::Offered;
constexpr FactNature kObserved = FactNature::Observed;

// clang-format off
const std::vector<FactKey> kKeys = {
    // path, group, type, nature, null, told everywhere, where --dump shows it
    // and its label there, written as
    {"platform", G::Collection, T::String, kObserved, N::NotNull, true, D::Pages, nullptr,
     [](const GLFacts& f) -> QJsonValue { return QString::fromLatin1(PlatformName(f.origin.platform)); }},
    {"surface", G::Collection, T::String, kObserved, N::NotNull, true, D::Pages, nullptr,
     [](const GLFacts& f) -> QJsonValue { return QString::fromStdString(f.origin.surface); }},
    {"collection", G::Collection, T::Section, kObserved, N::NotNull, true, D::Collection, nullptr,
     [](const GLFacts&) { return There(true); }},
    {"collection.program_version", G::Collection, T::String, kObserved, N::NotNull, true, D::Collection, "Programmversion:",
     [](const GLFacts& f) -> QJsonValue { return Utf8(f.origin.collection.programVersion); }},
    {"collection.host", G::Collection, T::String, kObserved, N::NotNull, true, D::Collection, "Rechner:",
     [](const GLFacts& f) -> QJsonValue { return Utf8(f.origin.collection.host); }},
    {"collection.time", G::Collection, T::String, kObserved, N::NotNull, true, D::Collection, "Zeit (UTC):",
     [](const GLFacts& f) -> QJsonValue { return Utf8(f.origin.collection.timeUtc); }},
    {"collection.kernel_release", G::Collection, T::String, kObserved, N::NotNull, true, D::Collection, "Kernel:",
     [](const GLFacts& f) -> QJsonValue { return Utf8(f.origin.collection.kernelRelease); }},
    // The probes beyond the pages' context that a crash or hang of the driver
    // cut short: their parts are null.
    {"failed_probes", G::Collection, T::Failures, kObserved, N::NotNull, true, D::Collection, "Abfrage fehlgeschlagen:", &FailedProbesJson},
    {"requested", G::Framebuffer, T::Buffers, kObserved, N::NotNull, true, D::Pages, nullptr, &Requested},
    {"framebuffer", G::Framebuffer, T::Buffers, kObserved, N::NotNull, true, D::Pages, nullptr, &Granted},

    {"vendor", G::Device, T::String, kOffered, N::Unknown, true, D::Pages, nullptr,
     [](const GLFacts& f) { return Nullable(f.version.vendor); }},
    {"renderer", G::Device, T::String, kOffered, N::Unknown, true, D::Pages, nullptr,
     [](const GLFacts& f) { return Nullable(f.version.renderer); }},
    {"accelerated", G::Device, T::Boolean, kOffered, N::Unknown, true, D::Device, "Hardwarebeschleunigt:",
     [](const GLFacts& f) { return Nullable(f.identity.accelerated); }},
    {"device", G::Device, T::Section, kOffered, N::NotNull, true, D::Device, nullptr,
     [](const GLFacts&) { return There(true); }},
    {"device.vendor_id", G::Device, T::Id, kOffered, N::Unknown, false, D::Device, "Hersteller-ID:",
     [](const GLFacts& f) { return Nullable(f.identity.device.vendorId); }},
    {"device.device_id", G::Device, T::Id, kOffered, N::Unknown, false, D::Device, "Geräte-ID:",
     [](const GLFacts& f) { return Nullable(f.identity.device.deviceId); }},
    {"device.video_memory_mb", G::Device, T::Integer, kOffered, N::Unknown, false, D::Device, "Videospeicher (MB):",
     [](const GLFacts& f) { return Nullable(f.identity.device.videoMemoryMb); }},
    // A software renderer's "video memory" is the system's.
    {"device.video_memory_is_system_memory", G::Device, T::Boolean, kOffered, N::Unknown, false, D::Device, "Videospeicher ist Systemspeicher:",
     [](const GLFacts& f) {
         const IdentityFacts& i = f.identity;
         // These tests ask whether the optionals hold a value, not what it is: accelerated = false
         // and a memory size of 0 both count as told. Besides the memory size, one of accelerated
         // and software is enough.
         const bool told = i.device.videoMemoryMb && (i.accelerated || i.device.software);
         // SoftwareRenderer() gives a plain yes or no, so null has to be chosen here where too
         // little was told; otherwise an unknown would look like an answer.
         return told ? QJsonValue(i.SoftwareRenderer()) : QJsonValue(QJsonValue::Null);
     }},
    {"device.unified_memory", G::Device, T::Boolean, kOffered, N::Unknown, false, D::Device, "Gemeinsamer Speicher:",
     [](const GLFacts& f) { return Nullable(f.identity.device.unifiedMemory); }},
    {"device.software", G::Device, T::Boolean, kOffered, N::Unknown, false, D::Device, "Software-Gerät:",
     [](const GLFacts& f) { return Nullable(f.identity.device.software); }},
    {"device.drm_render_node", G::Device, T::String, kOffered, N::Unknown, false, D::Device, "DRM-Render-Knoten:",
     [](const GLFacts& f) { return Nullable(f.identity.device.drmRenderNode); }},
    {"driver", G::Device, T::Section, kOffered, N::NotNull, true, D::Device, nullptr,
     [](const GLFacts&) { return There(true); }},
    {"driver.name", G::Device, T::String, kOffered, N::Unknown, false, D::Device, "Treiber:",
     [](const GLFacts& f) { return Nullable(f.identity.driver.name); }},
    {"driver.version", G::Device, T::String, kOffered, N::Unknown, false, D::Device, "Treiberversion:",
     [](const GLFacts& f) { return Nullable(f.identity.driver.version); }},
    {"devices", G::Device, T::Devices, kOffered, N::NotNull, true, D::EglDevices, "Gerät", &DevicesJson},

    // Whether the platform answers GLX_MESA_query_renderer is how it was looked
    // at; what it answers is offered.
    {"renderer_query", G::Versions, T::Section, kObserved, N::Unknown, false, D::RendererQuery, nullptr,
     [](const GLFacts& f) { return There(f.identity.rendererQuery.has_value()); }},
    {"renderer_query.preferred_profile", G::Versions, T::String, kOffered, N::Unknown, false, D::RendererQuery, "Bevorzugtes Profil:",
     [](const GLFacts& f) { return Of(f.identity.rendererQuery, [](const RendererQueryFacts& q) { return Nullable(q.preferredProfile); }); }},
    {"renderer_query.max_core_version", G::Versions, T::Version, kOffered, N::None, false, D::RendererQuery, "Höchste Version Kernprofil:",
     [](const GLFacts& f) { return Of(f.identity.rendererQuery, [](const RendererQueryFacts& q) { return Nullable(q.maxCoreVersion); }); }},
    {"renderer_query.max_compatibility_version", G::Versions, T::Version, kOffered, N::None, false, D::RendererQuery, "Höchste Version Kompatibilitätsprofil:",
     [](const GLFacts& f) { return Of(f.identity.rendererQuery, [](const RendererQueryFacts& q) { return Nullable(q.maxCompatibilityVersion); }); }},
    {"renderer_query.max_gles1_version", G::Versions, T::Version, kOffered, N::None, false, D::RendererQuery, "Höchste Version OpenGL ES 1:",
     [](const GLFacts& f) { return Of(f.identity.rendererQuery, [](const RendererQueryFacts& q) { return Nullable(q.maxGles1Version); }); }},
    {"renderer_query.max_gles2_version", G::Versions, T::Version, kOffered, N::None, false, D::RendererQuery, "Höchste Version OpenGL ES 2/3:",
     [](const GLFacts& f) { return Of(f.identity.rendererQuery, [](const RendererQueryFacts& q) { return Nullable(q.maxGles2Version); }); }},

    // The compatibility context's strings, extensions and limits keep their
    // first places at the top level.
    {"version", G::Versions, T::Version, kOffered, N::Unknown, true, D::Pages, nullptr,
     [](const GLFacts& f) { return Nullable(f.version.version); }},
    {"extensions", G::Extensions, T::Extensions, kOffered, N::NotNull, true, D::Pages, nullptr,
     [](const GLFacts& f) -> QJsonValue { return Names(ExtensionNames(f.version.extensions.value_or(""))); }},
    {"limits", G::Limits, T::Limits, kOffered, N::NotNull, true, D::CompatibilityLimits, nullptr,
     [](const GLFacts& f) -> QJsonValue { return LimitsJson(f.compatibility.limits); }},

    {"profiles", G::Versions, T::Section, kOffered, N::NotNull, true, D::Compatibility, nullptr,
     [](const GLFacts&) { return There(true); }},
    {"profiles.compatibility", G::Versions, T::Section, kOffered, N::NotNull, true, D::Compatibility, nullptr,
     [](const GLFacts&) { return There(true); }},
    {"profiles.compatibility.version", G::Versions, T::Version, kOffered, N::NotNull, true, D::Compatibility, "Version:",
     [](const GLFacts& f) -> QJsonValue { return Utf8(f.compatibility.version); }},
    {"profiles.compatibility.shading_language_version", G::Versions, T::Version, kOffered, N::None, true, D::Compatibility, "Shading-Language-Version:",
     [](const GLFacts& f) { return Nullable(f.compatibility.shadingLanguageVersion); }},
    {"profiles.compatibility.context_flags", G::Versions, T::Strings, kOffered, N::NotNull, true, D::Compatibility, "Kontext-Flags:",
     [](const GLFacts& f) -> QJsonValue { return Names(f.compatibility.contextFlags); }},
    {"profiles.compatibility.profile_mask", G::Versions, T::Strings, kOffered, N::NotNull, true, D::Compatibility, "Profilmaske:",
     [](const GLFacts& f) -> QJsonValue { return Names(f.compatibility.profileMask); }},
    // The top-level keys under the profile's name, for a hand-written baseline.
    {"profiles.compatibility.extensions", G::Extensions, T::Extensions, kOffered, N::NotNull, true, D::Pages, nullptr, nullptr},
    {"profiles.compatibility.limits", G::Limits, T::Limits, kOffered, N::NotNull, true, D::CompatibilityLimits, nullptr, nullptr},

    {"profiles.core", G::Versions, T::Section, kOffered, N::None, true, D::Core, "Version:",
     [](const GLFacts& f) { return There(f.core.has_value()); }},
    {"profiles.core.version", G::Versions, T::Version, kOffered, N::NotNull, true, D::Core, "Version:",
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) -> QJsonValue { return Utf8(p.version); }); }},
    {"profiles.core.shading_language_version", G::Versions, T::Version, kOffered, N::None, true, D::Core, "Shading-Language-Version:",
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) { return Nullable(p.shadingLanguageVersion); }); }},
    {"profiles.core.context_flags", G::Versions, T::Strings, kOffered, N::NotNull, true, D::Core, "Kontext-Flags:",
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) -> QJsonValue { return Names(p.contextFlags); }); }},
    {"profiles.core.profile_mask", G::Versions, T::Strings, kOffered, N::NotNull, true, D::Core, "Profilmaske:",
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) -> QJsonValue { return Names(p.profileMask); }); }},
    {"profiles.core.extensions", G::Extensions, T::Extensions, kOffered, N::NotNull, true, D::Core, "Erweiterungen:",
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) -> QJsonValue { return Names(p.extensions); }); }},
    {"profiles.core.limits", G::Limits, T::Limits, kOffered, N::NotNull, true, D::CoreLimits, nullptr,
     [](const GLFacts& f) { return Of(f.core, [](const ProfileFacts& p) -> QJsonValue { return LimitsJson(p.limits); }); }},

    {"profiles.es", G::Versions, T::Section, kOffered, N::None, true, D::Es, "Version:",
     [](const GLFacts& f) { return There(f.es.has_value()); }},
    {"profiles.es.version", G::Versions, T::Version, kOffered, N::NotNull, true, D::Es, "Version:",
     [](const GLFacts& f) { return Of(f.es, [](const EsFacts& p) -> QJsonValue { return Utf8(p.version); }); }},
    {"profiles.es.shading_language_version", G::Versions, T::Version, kOffered, N::None, true, D::Es, "Shading-Language-Version:",
     [](const GLFacts& f) { return Of(f.es, [](const EsFacts& p) { return Nullable(p.shadingLanguageVersion); }); }},
    {"profiles.es.extensions", G::Extensions, T::Extensions, kOffered, N::NotNull, true, D::Es, "Erweiterungen:",
     [](const GLFacts& f) { return Of(f.es, [](const EsFacts& p) -> QJsonValue { return Names(p.extensions); }); }},
};
// clang-format on

} // namespace

// The order is part of the contract: JsonText needs each section before its keys. The table is
// filled when this source's static objects are initialised, so static initialisers of other
// sources must not read it. It does not change afterwards, and pointers to its rows stay valid
// while the program runs.
const std::vector<FactKey>& FactsVocabulary() {
    return kKeys;
}

// Matches the whole path only, by a linear search. Rows without a writer are found too, such as
// "profiles.compatibility.limits", though JsonText skips them. A single buffer value, such as
// "framebuffer.red", has no row and gives nullptr.
const FactKey* FindFactKey(std::string_view path) {
    const auto key = std::find_if(kKeys.begin(), kKeys.end(),
                                  [path](const FactKey& k) { return k.path == path; });
    return key == kKeys.end() ? nullptr : &*key;
}

const FactKey* FindFactKey(QStringView path) {
    // Compares the characters in place, so no QString is made for each row. Reading the path as
    // Latin-1 is exact because the paths in the table are plain ASCII.
    const auto key = std::find_if(kKeys.begin(), kKeys.end(), [path](const FactKey& k) {
        return QLatin1String(k.path.data(), qsizetype(k.path.size())) == path;
    });
    return key == kKeys.end() ? nullptr : &*key;
}

// Must match the keys written by BuffersJson, without the config id that Granted may add. Built at
// the first call, so unlike kKeys it can also be asked for during static initialisation.
const std::vector<std::string_view>& BufferKeys() {
    static const std::vector<std::string_view> keys{
        "red",       "green",       "blue",       "alpha",       "depth",       "stencil",
        "accum_red", "accum_green", "accum_blue", "accum_alpha", "aux_buffers", "double_buffered"};
    return keys;
}

// One value becomes a bare number, several an array in their order: {8} gives 8, {1, 64} gives [1,
// 64]. No values at all give an empty array.
QJsonValue LimitJson(const LimitValue& value) {
    // Asking for the held type first keeps std::get from throwing, and lets whole numbers go in as
    // integers rather than as doubles.
    const auto one = [](const LimitNumber& v) {
        return std::holds_alternative<double>(v) ? QJsonValue(std::get<double>(v))
                                                 : QJsonValue(qint64(std::get<long long>(v)));
    };
    if (value.values.size() == 1)
        return one(value.values.front());
    QJsonArray values;
    for (const LimitNumber& v : value.values)
        values.append(one(v));
    return values;
}
