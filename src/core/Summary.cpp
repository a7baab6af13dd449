/*
 * Renders one set of OpenGL facts as a short summary, either as German text in aligned columns or
 * as indented JSON. Both forms choose their limits and count the compatibility profile's
 * extensions through the same helpers, so they agree on these. They part ways on what is absent:
 * the text puts a word in its place, the JSON a null. The text is gathered as rows first and laid
 * out at the end, because the column depends on the longest label.
 */
#include "Summary.h"

#include "CodePage.h"
#include "ExtensionString.h"
#include "FactsReport.h"
#include "FactsVocabulary.h"
#include "Pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The limits a summary shows, in this order.
constexpr std::string_view kFirstLimits[] = {
    "max_texture_size",  "max_3d_texture_size", "max_renderbuffer_size",
    "max_viewport_dims", "max_samples",         "max_vertex_attribs",
};

// Stands for a single value that is absent; kNotAvailable stands for a whole profile that is.
const char* const kUnknown = "unbekannt";
const char* const kNotAvailable = "nicht verfügbar";

std::string Told(const std::optional<std::string>& driverString) {
    return driverString ? CodePage::DriverStringToUtf8(*driverString) : kUnknown;
}

// Three states: a value that was never determined must not read as "nein".
std::string Told(const std::optional<bool>& yes) {
    return yes ? (*yes ? "ja" : "nein") : kUnknown;
}

// Rows of "label: value", the values in one column; an empty label leaves a blank line.
class Lines {
  public:
    void Add(std::string label, std::string value) {
        rows_.emplace_back(std::move(label), std::move(value));
    }
    void Gap() { rows_.emplace_back(); }

    std::string Text() const {
        size_t column = 0;
        // Rows without a value count too, so the limits heading, 35 characters long, sets the
        // least column of SummaryText.
        for (const auto& [label, value] : rows_)
            column = std::max(column, Width(label));
        std::string text;
        for (const auto& [label, value] : rows_) {
            // The column is at least as wide as each label, so the subtraction cannot wrap and one
            // space or more remains. With a column of 35, "Renderer:" (9) gets 27 spaces and its
            // value starts after 36 characters. A row without a value gets no trailing spaces.
            if (!value.empty())
                text += label + std::string(column + 1 - Width(label), ' ') + value;
            else
                text += label;
            text += '\n';
        }
        return text;
    }

  private:
    // Characters, not bytes: the labels are UTF-8.
    static size_t Width(const std::string& utf8) {
        // Counts the bytes that start a character, skipping UTF-8 continuation bytes (10xxxxxx):
        // "Oberfläche:" has 12 bytes but a width of 11.
        return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    }
    std::vector<std::pair<std::string, std::string>> rows_;
};

// The compatibility profile's extensions come as one string that has to be split; an absent string
// is treated as an empty one.
size_t ExtensionCount(const GLFacts& facts) {
    return ExtensionNames(facts.version.extensions.value_or("")).size();
}

// Follows the order of kFirstLimits, not that of the values given, and skips a limit that has no
// value. The result holds pointers, so the limits must outlive it.
std::vector<const LimitValue*> FirstLimits(const LimitValues& limits) {
    std::vector<const LimitValue*> shown;
    for (const std::string_view key : kFirstLimits)
        if (const LimitValue* value = FindValue(limits, key))
            shown.push_back(value);
    return shown;
}

QString Utf8(const std::optional<std::string>& driverString) {
    return QString::fromStdString(CodePage::DriverStringToUtf8(driverString.value_or("")));
}

// Tests for presence before Utf8, which turns an absent string into an empty one; that way null
// and "" stay distinct.
QJsonValue Nullable(const std::optional<std::string>& driverString) {
    return driverString ? QJsonValue(Utf8(driverString)) : QJsonValue(QJsonValue::Null);
}

QJsonValue ProfileJson(const std::optional<std::string>& version,
                       const std::optional<std::string>& shading,
                       std::optional<size_t> extensionCount) {
    // The version decides whether a profile counts as present: without one, the shading language
    // and the extension count are dropped as well. SummaryText differs here, showing such a core
    // or ES profile as "unbekannt" with its rows below.
    if (!version)
        return QJsonValue(QJsonValue::Null);
    QJsonObject profile{{"version", Utf8(version)},
                        {"shading_language_version", Nullable(shading)}};
    // QJsonValue has no constructor for size_t, hence the cast. Without a count the key is left
    // out, not set to null.
    if (extensionCount)
        profile["extension_count"] = qint64(*extensionCount);
    return profile;
}

// The lookup is dereferenced untested, so the vocabulary must keep this key.
const FactKey& FailedProbesKey() {
    return *FindFactKey("failed_probes");
}

// The probes that failed, on one line: "core: Absturz (Signal 11), es: ...".
std::string FailedProbesText(const GLFacts& facts) {
    std::string text;
    for (const ProbeFailure& failure : facts.failedProbes)
        text += (text.empty() ? "" : ", ") + FailedProbeText(failure);
    return text;
}

} // namespace

std::string SummaryText(const GLFacts& facts) {
    Lines lines;
    lines.Add("Plattform:", PlatformName(facts.origin.platform));
    lines.Add("Oberfläche:", facts.origin.surface);
    lines.Add("Hersteller:", Told(facts.version.vendor));
    lines.Add("Renderer:", Told(facts.version.renderer));
    lines.Add("Treiber:", Told(facts.identity.driver.name));
    lines.Add("Treiberversion:", Told(facts.identity.driver.version));
    lines.Add("Hardwarebeschleunigt:", Told(facts.identity.accelerated));
    // This row appears only after a failure, whereas the JSON carries the key in either case.
    if (!facts.failedProbes.empty())
        lines.Add(FailedProbesKey().dumpLabel, FailedProbesText(facts));
    lines.Gap();
    lines.Add("Kompatibilitätsprofil:", Told(facts.compatibility.version));
    lines.Add("  Shading Language:", Told(facts.compatibility.shadingLanguageVersion));
    lines.Add("  Erweiterungen:", std::to_string(ExtensionCount(facts)));
    lines.Add("Kernprofil:", facts.core ? Told(facts.core->version) : kNotAvailable);
    if (facts.core) {
        lines.Add("  Shading Language:", Told(facts.core->shadingLanguageVersion));
        lines.Add("  Erweiterungen:", std::to_string(facts.core->extensions.size()));
    }
    lines.Add("OpenGL ES:", facts.es ? Told(facts.es->version) : kNotAvailable);
    if (facts.es) {
        lines.Add("  Shading Language:", Told(facts.es->shadingLanguageVersion));
        lines.Add("  Erweiterungen:", std::to_string(facts.es->extensions.size()));
    }
    lines.Gap();
    // The empty value makes this row a heading.
    lines.Add("Grenzwerte (Kompatibilitätsprofil):", "");
    for (const LimitValue* value : FirstLimits(facts.compatibility.limits))
        lines.Add("  " + std::string(value->row->glName) + ':', LimitValueText(*value));
    return lines.Text();
}

std::string SummaryJson(const GLFacts& facts) {
    QJsonObject limits;
    for (const LimitValue* value : FirstLimits(facts.compatibility.limits))
        limits[QString::fromUtf8(value->row->key.data(), int(value->row->key.size()))] =
            LimitJson(*value);
    const QJsonObject profiles{
        {"compatibility",
         ProfileJson(facts.compatibility.version, facts.compatibility.shadingLanguageVersion,
                     ExtensionCount(facts))},
        {"core", facts.core ? ProfileJson(facts.core->version, facts.core->shadingLanguageVersion,
                                          facts.core->extensions.size())
                            : QJsonValue(QJsonValue::Null)},
        {"es", facts.es ? ProfileJson(facts.es->version, facts.es->shadingLanguageVersion,
                                      facts.es->extensions.size())
                        : QJsonValue(QJsonValue::Null)}};
    // QJsonObject sorts its keys, so the output follows neither this order nor that of
    // kFirstLimits: "accelerated" comes first, and "max_3d_texture_size" precedes
    // "max_texture_size".
    const QJsonObject root{
        {"platform", QString::fromLatin1(PlatformName(facts.origin.platform))},
        {"surface", QString::fromStdString(facts.origin.surface)},
        {"vendor", Nullable(facts.version.vendor)},
        {"renderer", Nullable(facts.version.renderer)},
        {"driver", QJsonObject{{"name", Nullable(facts.identity.driver.name)},
                               {"version", Nullable(facts.identity.driver.version)}}},
        {"accelerated", facts.identity.accelerated ? QJsonValue(*facts.identity.accelerated)
                                                   : QJsonValue(QJsonValue::Null)},
        {"profiles", profiles},
        {"limits", limits},
        {"failed_probes", FactsJson(facts)["failed_probes"]}};
    // An empty list on one line, as "[]": the summary stays within a screen.
    // (A newline inside a string is escaped, so this touches no value.)
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented))
        .replace(QRegularExpression("\\[\n *\\]"), "[]")
        .toStdString();
}
