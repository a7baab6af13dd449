/*
 * Turns the collected facts into text, either for reading or as JSON. DumpText chains the three
 * pages and then the added sections; a Section is itself laid out as a page, so PageText is the
 * one place where columns and blank lines are set. Labels are Windows-1252 until Line makes them
 * UTF-8, so they must be padded before that. JsonText instead walks the vocabulary in its order
 * and sets each written value at its dotted path, which works only if a section's row comes before
 * the rows of its keys.
 */
#include "FactsReport.h"

#include "CodePage.h"
#include "ExtensionString.h"
#include "FactsVocabulary.h"
#include "NumberFormat.h"
#include "ProbeParts.h"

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
    // With labels of 7 and 11 bytes the values start at offset 12. A page without rows gives 1.
    size_t longestLabel = 0;
    for (const PageRow& row : page.rows)
        longestLabel = std::max(longestLabel, row.label.size());
    return longestLabel + 1;
}

std::string RightTrimmed(std::string line) {
    // A line of blanks alone becomes empty: find_last_not_of gives npos, and npos + 1 is 0.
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
        // The row's y tells its line below the headline. At a distance of 3 with only the headline
        // set, lines grows to 3, two of them blank, and the row becomes lines[3]. It never
        // shrinks: a row whose place is taken by a long word list goes right below that list.
        const long below = std::lround(kHeadlineY - row.y);
        lines.resize(std::max<size_t>(lines.size(), std::max(below, 1L)));
        std::string label = row.label;
        // Padded while one byte is one character; in UTF-8 an umlaut takes two bytes and would
        // shift the column.
        label.resize(std::max(label.size(), column), ' ');
        const std::vector<std::string> values =
            row.wordList ? ExtensionNames(row.value) : std::vector<std::string>{row.value};
        // An empty word list still prints its label.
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

// The buffer page leaves y = 4 free and ends at y = 3: double buffering goes below.
constexpr double kDoubleBufferRowY = 2.0;

std::string YesNo(bool yes) {
    return yes ? "ja" : "nein";
}

// Sets the value at a dotted path, making the objects on the way.
void SetPath(QJsonObject& object, const QStringList& path, const QJsonValue& value) {
    if (path.size() == 1) {
        object[path.first()] = value;
        return;
    }
    // toObject gives a copy, so the changed child has to be put back. A missing or null value
    // gives an empty object: setting a key under a null section would replace that null, which
    // JsonText has to prevent.
    QJsonObject child = object.value(path.first()).toObject();
    SetPath(child, path.mid(1), value);
    object[path.first()] = child;
}

bool IsUnder(std::string_view path, std::string_view section) {
    // The dot keeps longer names apart: "profiles.core.version" is under "profiles.core", but
    // "profiles.core" itself and "profiles.corex" are not.
    return path.size() > section.size() && path.substr(0, section.size()) == section &&
           path[section.size()] == '.';
}

// The buffer page with the request beside each granted value, and double
// buffering, which the window's page does not show, below.
Page BufferPageBesideRequest(const BufferFacts& granted, const FactsOrigin& origin) {
    Page page = BufferPage(granted);
    page.rows.push_back({"Doppelpuffer:", kDoubleBufferRowY, YesNo(origin.doubleBuffered)});
    // Built by the same function and given the same extra row, so that row i of one page is row i
    // of the other.
    Page requested = BufferPage(origin.requested);
    requested.rows.push_back(
        {"Doppelpuffer:", kDoubleBufferRowY, YesNo(origin.requested.doubleBuffered)});
    size_t width = 0;
    for (const PageRow& row : page.rows)
        width = std::max(width, row.value.size());
    for (size_t i = 0; i < page.rows.size(); ++i) {
        std::string& value = page.rows[i].value;
        // Blanks up to the longest value put the requests in one column.
        value.resize(width, ' ');
        value += "   angefordert: " + requested.rows[i].value;
    }
    return page;
}

// A section of the dump below the pages: a headline and "label value" lines,
// laid out as a page is.
struct Section {
    std::string headline; // UTF-8
    std::vector<PageRow> rows;

    void Add(const std::string& label, const std::string& value) {
        rows.push_back({label, 0.0, value});
    }

    // Names one a line.
    void AddWords(const std::string& label, const std::vector<std::string>& words) {
        std::string value;
        for (const std::string& word : words)
            value += (value.empty() ? "" : " ") + word;
        rows.push_back({label, 0.0, value, true});
    }

    std::string Text() const {
        Page page{CodePage::Utf8ToWindows1252(headline), 0.0, {}};
        double y = kHeadlineY;
        // Works on copies of the rows, each one line lower than the last, so their distances from
        // the headline are 1, 2, 3 and so on. Headline and labels go to Windows-1252 here because
        // PageText converts them back.
        for (PageRow row : rows) {
            row.label = CodePage::Utf8ToWindows1252(row.label);
            row.y = --y;
            page.rows.push_back(std::move(row));
        }
        return '\n' + PageText(page);
    }
};

// Keeps an answer that was not given apart from "nein" and from 0.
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
    // 255 prints as 0xff; the longest result, 16 digits with prefix and terminator, takes 19 of
    // the 32 bytes.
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
    // Without an answer this whole section is left out, while the section of EGL devices below is
    // printed even for an empty list.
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
    // A missing core profile keeps its section, with one line saying so, and loses its limits
    // section further down.
    if (facts.core) {
        AddProfile(core, *facts.core);
        core.AddWords("Erweiterungen:", facts.core->extensions);
    } else {
        core.Add("Version:", "nicht verfügbar");
    }
    Section es{"OpenGL ES", {}};
    es.Add("Version:", facts.es ? facts.es->version : "nicht verfügbar");
    if (facts.es) {
        es.Add("Shading-Language-Version:", Told(facts.es->shadingLanguageVersion));
        es.AddWords("Erweiterungen:", facts.es->extensions);
    }
    std::string text = compatibility.Text() + core.Text() + es.Text() +
                       LimitsText("Grenzwerte Kompatibilitätsprofil", facts.compatibility.limits);
    if (facts.core)
        text += LimitsText("Grenzwerte Kernprofil", facts.core->limits);
    return text;
}

// How a probe failed, as the dump tells it.
std::string FailureText(const ProbeFailure& failure) {
    const std::string part = ProbePartName(failure.part);
    // Tells only the number that belongs to the way of failing, for example the signal for a
    // crash. The return after the switch serves a value outside the enumerators.
    switch (failure.how) {
    case ProbeFailure::How::Crashed:
        return part + ": Absturz (Signal " + std::to_string(failure.signal) + ")";
    case ProbeFailure::How::TimedOut:
        return part + ": keine Antwort in " + std::to_string(failure.seconds) + " s";
    case ProbeFailure::How::Ended:
        return part + ": beendet (Status " + std::to_string(failure.status) + ")";
    }
    return part;
}

std::string CollectionText(const GLFacts& facts) {
    const Collection& collection = facts.origin.collection;
    Section section{"Erhoben", {}};
    section.Add("Programmversion:", collection.programVersion);
    section.Add("Rechner:", collection.host);
    section.Add("Zeit (UTC):", collection.timeUtc);
    section.Add("Kernel:", collection.kernelRelease);
    // One line for each failed probe, so the label may repeat; without failures there is no line.
    for (const ProbeFailure& failure : facts.failedProbes)
        section.Add("Abfrage fehlgeschlagen:", FailureText(failure));
    return section.Text();
}

// What the pages do not show: device and driver, profiles and every limit,
// and where and when the facts were collected.
std::string AddedSections(const GLFacts& facts) {
    return IdentityText(facts.identity) + ProfilesText(facts) + CollectionText(facts);
}

} // namespace

std::string DumpText(const GLFacts& facts) {
    // Both labels are padded by hand to 12 characters. The literal is split after \xE4 because a
    // hex escape takes every hex digit that follows, and the c of "che" is one.
    const std::string origin = Line("Plattform:  ", PlatformName(facts.origin.platform)) + '\n' +
                               Line("Oberfl\xE4"
                                    "che: ",
                                    facts.origin.surface) +
                               '\n';
    // No line break is added before AddedSections, since each Section's text begins with its own.
    return origin + '\n' + PageText(VersionPage(facts.version)) + '\n' +
           PageText(BufferPageBesideRequest(facts.buffer, facts.origin)) + '\n' +
           PageText(MiscPage(facts.compatibility.limits)) + AddedSections(facts);
}

std::string JsonText(const GLFacts& facts) {
    QJsonObject root{{"schema_version", kFactsSchemaVersion}};
    std::vector<std::string_view> absent; // sections written as null: their keys are not
    for (const FactKey& key : FactsVocabulary()) {
        // Without a core profile "profiles.core" is written as null and "profiles.core.version" is
        // skipped, so the null stays. Rows without a writer are passed over.
        if (!key.write || std::any_of(absent.begin(), absent.end(),
                                      [&](std::string_view s) { return IsUnder(key.path, s); }))
            continue;
        const QJsonValue value = key.write(facts);
        if (key.type == FactType::Section && value.isNull())
            absent.push_back(key.path);
        SetPath(root, QString::fromLatin1(key.path.data(), int(key.path.size())).split('.'), value);
    }
    // QJsonObject keeps its keys sorted, so the vocabulary's order does not show in the output.
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}
