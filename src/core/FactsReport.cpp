#include "FactsReport.h"

#include "CodePage.h"
#include "ExtensionString.h"
#include "NumberFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace {

// Where a page's values start: one blank after its longest label.
size_t ValueColumn(const Page& page) {
    size_t longestLabel = 0;
    for (const PageRow& row : page.rows)
        longestLabel = std::max(longestLabel, row.label.size());
    return longestLabel + 1;
}

std::string RightTrimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// A line of the report from a Windows-1252 label and a value as the driver gave it.
std::string Line(const std::string& label, const std::string& value) {
    return RightTrimmed(CodePage::Windows1252ToUtf8(label) + CodePage::DriverStringToUtf8(value));
}

} // namespace

std::string PageText(const Page& page) {
    const size_t column = ValueColumn(page);
    std::vector<std::string> lines{Line(page.headline, "")};
    for (const PageRow& row : page.rows) {
        const long below = std::lround(kHeadlineY - row.y);
        lines.resize(std::max<size_t>(lines.size(), std::max(below, 1L)));
        std::string label = row.label;
        label.resize(std::max(label.size(), column), ' ');
        const std::vector<std::string> values =
            row.wordList ? ExtensionNames(row.value) : std::vector<std::string>{row.value};
        lines.push_back(Line(label, values.empty() ? "" : values.front()));
        for (size_t i = 1; i < values.size(); ++i)
            lines.push_back(Line(std::string(column, ' '), values[i]));
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

namespace {

// The version of the JSON Schema in share/talmiro that the output follows.
constexpr int kSchemaVersion = 2;

// The buffer page leaves y = 4 free and ends at y = 3: double buffering goes below.
constexpr double kDoubleBufferRowY = 2.0;

std::string YesNo(bool yes) {
    return yes ? "ja" : "nein";
}

QString Utf8(const std::string& driverString) {
    return QString::fromStdString(CodePage::DriverStringToUtf8(driverString));
}

QJsonArray ExtensionsJson(const std::optional<std::string>& extensions) {
    QJsonArray names;
    for (const std::string& name : ExtensionNames(extensions.value_or("")))
        names.append(Utf8(name));
    return names;
}

QJsonObject BuffersJson(const BufferFacts& f) {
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
            {"aux_buffers", f.auxBuffers}};
}

QJsonObject RequestedJson(const FramebufferBits& requested) {
    QJsonObject object = BuffersJson(requested);
    object["double_buffered"] = requested.doubleBuffered;
    return object;
}

QJsonObject FramebufferJson(const BufferFacts& granted, const FactsOrigin& origin) {
    QJsonObject object = BuffersJson(granted);
    object["double_buffered"] = origin.doubleBuffered;
    if (origin.configId)
        object["config_id"] = *origin.configId;
    return object;
}

QJsonValue LimitJson(const LimitValue& value) {
    const auto one = [&](double v) {
        return value.row->type == LimitType::Float ? QJsonValue(v)
                                                   : QJsonValue(static_cast<qint64>(v));
    };
    if (value.values.size() == 1)
        return one(value.values.front());
    QJsonArray values;
    for (double v : value.values)
        values.append(one(v));
    return values;
}

QJsonObject LimitsJson(const LimitValues& limits) {
    QJsonObject object;
    for (const LimitValue& value : limits)
        object[QString::fromUtf8(value.row->key.data(), int(value.row->key.size()))] =
            LimitJson(value);
    return object;
}

template <typename T> QJsonValue Nullable(const std::optional<T>& value) {
    if (!value)
        return QJsonValue(QJsonValue::Null);
    if constexpr (std::is_same_v<T, std::string>)
        return Utf8(*value);
    else if constexpr (std::is_same_v<T, long long>)
        return static_cast<qint64>(*value);
    else
        return *value;
}

QJsonArray Strings(const std::vector<std::string>& strings) {
    QJsonArray array;
    for (const std::string& s : strings)
        array.append(QString::fromStdString(s));
    return array;
}

QJsonObject DeviceJson(const DeviceFacts& d) {
    return {{"vendor_id", Nullable(d.vendorId)},
            {"device_id", Nullable(d.deviceId)},
            {"video_memory_mb", Nullable(d.videoMemoryMb)},
            {"unified_memory", Nullable(d.unifiedMemory)},
            {"software", Nullable(d.software)},
            {"drm_render_node", Nullable(d.drmRenderNode)}};
}

QJsonValue RendererQueryJson(const std::optional<RendererQueryFacts>& query) {
    if (!query)
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{{"preferred_profile", Nullable(query->preferredProfile)},
                       {"max_core_version", Nullable(query->maxCoreVersion)},
                       {"max_compatibility_version", Nullable(query->maxCompatibilityVersion)},
                       {"max_gles1_version", Nullable(query->maxGles1Version)},
                       {"max_gles2_version", Nullable(query->maxGles2Version)}};
}

QJsonArray DevicesJson(const std::vector<EglDeviceFacts>& devices) {
    QJsonArray array;
    for (const EglDeviceFacts& d : devices)
        array.append(QJsonObject{{"software", Nullable(d.software)},
                                 {"drm_render_node", Nullable(d.drmRenderNode)},
                                 {"driver", Nullable(d.driver)},
                                 {"in_use", Nullable(d.inUse)}});
    return array;
}

QJsonObject ProfileJson(const ProfileFacts& profile) {
    return {{"version", Utf8(profile.version)},
            {"shading_language_version", Nullable(profile.shadingLanguageVersion)},
            {"context_flags", Strings(profile.contextFlags)},
            {"profile_mask", Strings(profile.profileMask)}};
}

QJsonObject ProfilesJson(const GLFacts& facts) {
    QJsonValue core(QJsonValue::Null);
    if (facts.core) {
        QJsonObject object = ProfileJson(*facts.core);
        object["limits"] = LimitsJson(facts.core->limits);
        core = object;
    }
    QJsonValue es(QJsonValue::Null);
    if (facts.es)
        es = QJsonObject{{"version", Utf8(facts.es->version)},
                         {"shading_language_version", Nullable(facts.es->shadingLanguageVersion)}};
    return {{"compatibility", ProfileJson(facts.compatibility)}, {"core", core}, {"es", es}};
}

// The buffer page with the request beside each granted value, and double
// buffering, which the window's page does not show, below.
Page BufferPageBesideRequest(const BufferFacts& granted, const FactsOrigin& origin) {
    Page page = BufferPage(granted);
    page.rows.push_back({"Doppelpuffer:", kDoubleBufferRowY, YesNo(origin.doubleBuffered)});
    Page requested = BufferPage(origin.requested);
    requested.rows.push_back(
        {"Doppelpuffer:", kDoubleBufferRowY, YesNo(origin.requested.doubleBuffered)});
    size_t width = 0;
    for (const PageRow& row : page.rows)
        width = std::max(width, row.value.size());
    for (size_t i = 0; i < page.rows.size(); ++i) {
        std::string& value = page.rows[i].value;
        value.resize(width, ' ');
        value += "   angefordert: " + requested.rows[i].value;
    }
    return page;
}

// A section of the dump below the pages: a headline and "label value" lines,
// laid out as a page is.
struct Section {
    std::string headline; // UTF-8
    std::vector<std::pair<std::string, std::string>> rows;

    void Add(const std::string& label, const std::string& value) {
        rows.emplace_back(label, value);
    }

    std::string Text() const {
        Page page{CodePage::Utf8ToWindows1252(headline), 0.0, {}};
        double y = kHeadlineY;
        for (const auto& [label, value] : rows)
            page.rows.push_back({CodePage::Utf8ToWindows1252(label), --y, value});
        return '\n' + PageText(page);
    }
};

const char* const kUnknown = "unbekannt";

std::string Told(const std::optional<std::string>& text) {
    return text ? *text : kUnknown;
}

std::string Told(const std::optional<bool>& yes) {
    return yes ? YesNo(*yes) : kUnknown;
}

std::string Told(const std::optional<long long>& number) {
    return number ? FormatInteger(*number) : kUnknown;
}

std::string Hex(const std::optional<long long>& number) {
    if (!number)
        return kUnknown;
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(*number));
    return text;
}

std::string Words(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text.empty() ? "keine" : text;
}

std::string IdentityText(const IdentityFacts& identity) {
    Section device{"Gerät und Treiber", {}};
    device.Add("Hardwarebeschleunigt:", Told(identity.accelerated));
    device.Add("Hersteller-ID:", Hex(identity.device.vendorId));
    device.Add("Geräte-ID:", Hex(identity.device.deviceId));
    device.Add("Videospeicher (MB):", Told(identity.device.videoMemoryMb));
    device.Add("Gemeinsamer Speicher:", Told(identity.device.unifiedMemory));
    device.Add("Software-Gerät:", Told(identity.device.software));
    device.Add("DRM-Render-Knoten:", Told(identity.device.drmRenderNode));
    device.Add("Treiber:", Told(identity.driver.name));
    device.Add("Treiberversion:", Told(identity.driver.version));
    std::string text = device.Text();
    if (const auto& query = identity.rendererQuery) {
        Section renderer{"Renderer-Abfrage (GLX_MESA_query_renderer)", {}};
        renderer.Add("Bevorzugtes Profil:", Told(query->preferredProfile));
        renderer.Add("Höchste Version Kernprofil:", Told(query->maxCoreVersion));
        renderer.Add("Höchste Version Kompatibilitätsprofil:",
                     Told(query->maxCompatibilityVersion));
        renderer.Add("Höchste Version OpenGL ES 1:", Told(query->maxGles1Version));
        renderer.Add("Höchste Version OpenGL ES 2/3:", Told(query->maxGles2Version));
        text += renderer.Text();
    }
    Section devices{"EGL-Geräte", {}};
    for (size_t i = 0; i < identity.devices.size(); ++i) {
        const EglDeviceFacts& d = identity.devices[i];
        devices.Add("Gerät " + std::to_string(i + 1) + ":",
                    "Software: " + Told(d.software) +
                        ", DRM-Render-Knoten: " + Told(d.drmRenderNode) +
                        ", Treiber: " + Told(d.driver) + ", verwendet: " + Told(d.inUse));
    }
    if (identity.devices.empty())
        devices.Add("Geräte:", "keine");
    return text + devices.Text();
}

void AddProfile(Section& section, const ProfileFacts& profile) {
    section.Add("Version:", profile.version);
    section.Add("Shading-Language-Version:", Told(profile.shadingLanguageVersion));
    section.Add("Kontext-Flags:", Words(profile.contextFlags));
    section.Add("Profilmaske:", Words(profile.profileMask));
}

std::string LimitsText(const std::string& headline, const LimitValues& limits) {
    Section section{headline, {}};
    for (const LimitValue& value : limits)
        section.Add(std::string(value.row->glName), LimitValueText(value));
    return section.Text();
}

std::string ProfilesText(const GLFacts& facts) {
    Section compatibility{"Kompatibilitätsprofil", {}};
    AddProfile(compatibility, facts.compatibility);
    Section core{"Kernprofil", {}};
    if (facts.core)
        AddProfile(core, *facts.core);
    else
        core.Add("Version:", "nicht verfügbar");
    Section es{"OpenGL ES", {}};
    es.Add("Version:", facts.es ? facts.es->version : "nicht verfügbar");
    if (facts.es)
        es.Add("Shading-Language-Version:", Told(facts.es->shadingLanguageVersion));
    std::string text = compatibility.Text() + core.Text() + es.Text() +
                       LimitsText("Grenzwerte Kompatibilitätsprofil", facts.compatibility.limits);
    if (facts.core)
        text += LimitsText("Grenzwerte Kernprofil", facts.core->limits);
    return text;
}

// What the pages do not show: device and driver, profiles and every limit.
std::string AddedSections(const GLFacts& facts) {
    return IdentityText(facts.identity) + ProfilesText(facts);
}

} // namespace

std::string DumpText(const GLFacts& facts) {
    const std::string origin = Line("Plattform:  ", PlatformName(facts.origin.platform)) + '\n' +
                               Line("Oberfl\xE4"
                                    "che: ",
                                    facts.origin.surface) +
                               '\n';
    return origin + '\n' + PageText(VersionPage(facts.version)) + '\n' +
           PageText(BufferPageBesideRequest(facts.buffer, facts.origin)) + '\n' +
           PageText(MiscPage(facts.compatibility.limits)) + AddedSections(facts);
}

std::string JsonText(const GLFacts& facts) {
    const VersionFacts& version = facts.version;
    const QJsonObject root{
        {"schema_version", kSchemaVersion},
        {"platform", QString::fromLatin1(PlatformName(facts.origin.platform))},
        {"surface", QString::fromStdString(facts.origin.surface)},
        {"vendor", Nullable(version.vendor)},
        {"renderer", Nullable(version.renderer)},
        {"version", Nullable(version.version)},
        {"extensions", ExtensionsJson(version.extensions)},
        {"requested", RequestedJson(facts.origin.requested)},
        {"framebuffer", FramebufferJson(facts.buffer, facts.origin)},
        {"limits", LimitsJson(facts.compatibility.limits)},
        {"accelerated", Nullable(facts.identity.accelerated)},
        {"device", DeviceJson(facts.identity.device)},
        {"driver", QJsonObject{{"name", Nullable(facts.identity.driver.name)},
                               {"version", Nullable(facts.identity.driver.version)}}},
        {"renderer_query", RendererQueryJson(facts.identity.rendererQuery)},
        {"devices", DevicesJson(facts.identity.devices)},
        {"profiles", ProfilesJson(facts)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}
