#include "FactsReport.h"

#include "CodePage.h"
#include "ExtensionString.h"
#include "FactsFile.h"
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
    QJsonObject child = object.value(path.first()).toObject();
    SetPath(child, path.mid(1), value);
    object[path.first()] = child;
}

bool IsUnder(std::string_view path, std::string_view section) {
    return path.size() > section.size() && path.substr(0, section.size()) == section &&
           path[section.size()] == '.';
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
        for (PageRow row : rows) {
            row.label = CodePage::Utf8ToWindows1252(row.label);
            row.y = --y;
            page.rows.push_back(std::move(row));
        }
        return '\n' + PageText(page);
    }
};

// The keys --json writes with their values, in the vocabulary's order; the
// keys of a section that is not there (null) are left out.
std::vector<std::pair<const FactKey*, QJsonValue>> WrittenKeys(const GLFacts& facts) {
    std::vector<std::pair<const FactKey*, QJsonValue>> written;
    std::vector<std::string_view> absent;
    for (const FactKey& key : FactsVocabulary()) {
        if (!key.write || std::any_of(absent.begin(), absent.end(),
                                      [&](std::string_view s) { return IsUnder(key.path, s); }))
            continue;
        QJsonValue value = key.write(facts);
        if (key.type == FactType::Section && value.isNull())
            absent.push_back(key.path);
        written.emplace_back(&key, std::move(value));
    }
    return written;
}

const char* const kUnknown = "unbekannt";

std::string Text(const QJsonValue& value) {
    return value.isNull() ? kUnknown : value.toString().toStdString();
}

std::string YesNo(const QJsonValue& value) {
    return value.isNull() ? kUnknown : YesNo(value.toBool());
}

std::string Integer(const QJsonValue& value) {
    return value.isNull() ? kUnknown : FormatInteger(value.toInteger());
}

std::string Hex(const QJsonValue& value) {
    if (value.isNull())
        return kUnknown;
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value.toInteger()));
    return text;
}

std::vector<std::string> Names(const QJsonValue& value) {
    std::vector<std::string> names;
    for (const QJsonValue& name : value.toArray())
        names.push_back(name.toString().toStdString());
    return names;
}

std::string Words(const QJsonValue& value) {
    std::string text;
    for (const std::string& word : Names(value))
        text += (text.empty() ? "" : " ") + word;
    return text.empty() ? "keine" : text;
}

// A limit as --json wrote it, each value exact or a double as it was read.
LimitValue LimitOf(const LimitRow& row, const QJsonValue& json) {
    const auto number = [](const QJsonValue& v) -> LimitNumber {
        if (v.toVariant().typeId() == QMetaType::Double)
            return v.toDouble();
        return static_cast<long long>(v.toInteger());
    };
    LimitValue value{&row, {}};
    if (json.isArray())
        for (const QJsonValue& v : json.toArray())
            value.values.push_back(number(v));
    else
        value.values.push_back(number(json));
    return value;
}

// The limits in the table's order, a line each under the GL's name.
void AddLimits(Section& section, const QJsonObject& limits) {
    for (const LimitRow& row : LimitTable()) {
        const QJsonValue value = limits.value(QLatin1String(row.key.data(), int(row.key.size())));
        if (!value.isUndefined())
            section.Add(std::string(row.glName), LimitValueText(LimitOf(row, value)));
    }
}

void AddDevices(Section& section, const std::string& label, const QJsonArray& devices) {
    int number = 0;
    for (const QJsonValue& device : devices) {
        const QJsonObject d = device.toObject();
        section.Add(label + ' ' + std::to_string(++number) + ':',
                    "Software: " + YesNo(d["software"]) +
                        ", DRM-Render-Knoten: " + Text(d["drm_render_node"]) +
                        ", Treiber: " + Text(d["driver"]) + ", verwendet: " + YesNo(d["in_use"]));
    }
    if (devices.isEmpty())
        section.Add("Geräte:", "keine");
}

} // namespace

std::string FailedProbeText(const QJsonObject& failure) {
    const std::string part = failure["probe"].toString().toStdString();
    const QString how = failure["how"].toString();
    const auto number = [&](const char* key) { return std::to_string(failure[key].toInt()); };
    if (how == ProbeHowName(ProbeFailure::How::Crashed))
        return part + ": Absturz (Signal " + number("signal") + ")";
    if (how == ProbeHowName(ProbeFailure::How::TimedOut))
        return part + ": keine Antwort in " + number("seconds") + " s";
    if (how == ProbeHowName(ProbeFailure::How::Ended))
        return part + ": beendet (Status " + number("status") + ")";
    return part;
}

namespace {

// The lines of a key in its section; false when it is a section the
// platform does not tell, which shows nothing.
bool AddKey(Section& section, const FactKey& key, const QJsonValue& value) {
    const std::string label = key.dumpLabel ? key.dumpLabel : "";
    switch (key.type) {
    case FactType::String:
    case FactType::Version:
        section.Add(label, Text(value));
        break;
    case FactType::Integer:
        section.Add(label, Integer(value));
        break;
    case FactType::Id:
        section.Add(label, Hex(value));
        break;
    case FactType::Boolean:
        section.Add(label, YesNo(value));
        break;
    case FactType::Strings:
        section.Add(label, Words(value));
        break;
    case FactType::Extensions:
        section.AddWords(label, Names(value));
        break;
    case FactType::Limits:
        AddLimits(section, value.toObject());
        break;
    case FactType::Buffers:
        for (const std::string_view bit : BufferKeys())
            section.Add(
                label + std::string(bit) + ':',
                CompactJson(value[QLatin1String(bit.data(), int(bit.size()))]).toStdString());
        break;
    case FactType::Devices:
        AddDevices(section, label, value.toArray());
        break;
    case FactType::Failures:
        for (const QJsonValue& failure : value.toArray())
            section.Add(label, FailedProbeText(failure.toObject()));
        break;
    case FactType::Section:
        if (!value.isNull())
            break;
        if (key.null != NullMeans::None)
            return false;
        section.Add(label, "nicht verfügbar");
        break;
    }
    return true;
}

std::string Headline(DumpSection section) {
    switch (section) {
    case DumpSection::Pages:
        break;
    case DumpSection::Device:
        return "Gerät und Treiber";
    case DumpSection::RendererQuery:
        return "Renderer-Abfrage (GLX_MESA_query_renderer)";
    case DumpSection::EglDevices:
        return "EGL-Geräte";
    case DumpSection::Compatibility:
        return "Kompatibilitätsprofil";
    case DumpSection::Core:
        return "Kernprofil";
    case DumpSection::Es:
        return "OpenGL ES";
    case DumpSection::CompatibilityLimits:
        return "Grenzwerte Kompatibilitätsprofil";
    case DumpSection::CoreLimits:
        return "Grenzwerte Kernprofil";
    case DumpSection::Collection:
        return "Erhoben";
    }
    return "";
}

// What the pages do not show: each section with the keys the vocabulary
// places in it; a section none of whose keys is there is left out.
std::string AddedSections(const GLFacts& facts) {
    const auto written = WrittenKeys(facts);
    std::string text;
    for (int s = int(DumpSection::Device); s <= int(DumpSection::Collection); ++s) {
        Section section{Headline(DumpSection(s)), {}};
        bool there = false;
        for (const auto& [key, value] : written)
            if (key->dump == DumpSection(s))
                there = AddKey(section, *key, value) || there;
        if (there)
            text += section.Text();
    }
    return text;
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
    QJsonObject root{{"schema_version", kFactsSchemaVersion}};
    for (const auto& [key, value] : WrittenKeys(facts))
        SetPath(root, QString::fromLatin1(key->path.data(), int(key->path.size())).split('.'),
                value);
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}
