/*
 * Boils the collected facts down to one screen, once as aligned text and once as JSON. Both entry
 * points wrap the GLFacts in a WalkedFacts, look values up by dotted path and share the helpers
 * for profiles, limits and configuration counts, so the two outputs rest on the same lookups. The
 * text is gathered as rows first, since the value column is known only when the last label is in.
 * The JSON is built as a Qt object, printed with indentation and then folded line by line. The
 * chosen configuration's id comes from the GLFacts directly, which is why some helpers take both
 * forms.
 */
#include "Summary.h"

#include "CodePage.h"
#include "ExtensionString.h"
#include "FactsReport.h"
#include "FactsVocabulary.h"
#include "Messages.h"
#include "Pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The limits a summary shows, in this order.
constexpr std::string_view kFirstLimits[] = {
    "max_texture_size",  "max_3d_texture_size", "max_renderbuffer_size",
    "max_viewport_dims", "max_samples",         "max_vertex_attribs",
};

// The summary speaks the user's language, as the messages do.
std::string Tr(const char* sourceText) {
    return Translated("Report", sourceText).toStdString();
}

// A string of the facts as the summary shows it: UTF-8, unknown where untold.
std::string ValueText(const WalkedFacts& facts, std::string_view path) {
    // Only bools and strings are shown here: a fact of another type, such as a number, would read
    // as unknown.
    if (const auto* yes = facts.Get<bool>(path))
        return *yes ? Tr("yes") : Tr("no");
    if (const auto* text = facts.Get<std::string>(path))
        return CodePage::PrintableDriverString(*text);
    return Tr("unknown");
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
        // Labels without a value count too, so a long heading pushes the column out for every row.
        // With a widest label of 31 characters, "Vendor:" (7) is followed by 31 + 1 - 7 = 25
        // spaces; the subtraction cannot wrap, as no label is wider than the column.
        for (const auto& [label, value] : rows_)
            column = std::max(column, Width(label));
        std::string text;
        for (const auto& [label, value] : rows_) {
            // A row without a value ends right after its label, so headings and blank lines get no
            // trailing spaces.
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
        // UTF-8 continuation bytes have the form 10xxxxxx, so counting all other bytes counts code
        // points: an umlaut of two bytes counts as 1.
        return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    }
    std::vector<std::pair<std::string, std::string>> rows_;
};

// A profile is there when its section holds anything but Untold, whatever type the section has.
bool There(const WalkedFacts& facts, const ProfilePaths& profile) {
    return !std::holds_alternative<Untold>(facts.At(profile.section));
}

// 0 stands both for an untold list and for an empty one; callers ask There first to tell a missing
// profile apart.
size_t ExtensionCount(const WalkedFacts& facts, const ProfilePaths& profile) {
    const auto* names = facts.Get<std::vector<std::string>>(profile.extensions);
    return names ? names->size() : 0;
}

// The order is that of kFirstLimits, not of the table. A key the table lacks is skipped, and
// without any limits the result is empty. The values are not copied: the pointers are those
// FindValue returns.
std::vector<const LimitValue*> FirstLimits(const WalkedFacts& facts) {
    std::vector<const LimitValue*> shown;
    const auto* limits = facts.Get<const LimitValues*>("limits");
    for (const std::string_view key : kFirstLimits)
        if (const LimitValue* value = limits ? FindValue(**limits, key) : nullptr)
            shown.push_back(value);
    return shown;
}

const std::vector<ProbeFailure>& FailedProbes(const WalkedFacts& facts) {
    // Static because the function returns a reference, which must outlive the call when there is
    // no list to refer to.
    static const std::vector<ProbeFailure> none;
    const auto* failures = facts.Get<const std::vector<ProbeFailure>*>("failed_probes");
    return failures ? **failures : none;
}

// The probes that failed, on one line: "core: Absturz (Signal 11), es: ...".
std::string FailedProbesText(const std::vector<ProbeFailure>& failures) {
    std::string text;
    for (const ProbeFailure& failure : failures)
        text += (text.empty() ? "" : ", ") + FailedProbeText(failure);
    return text;
}

// How the summary names a profile.
std::string ProfileLabel(std::string_view profile) {
    if (profile == "compatibility")
        return Tr("Compatibility profile:");
    if (profile == "core")
        return Tr("Core profile:");
    // Any name other than the two above ends up here, so a further profile needs its own case
    // first.
    return Tr("OpenGL ES:");
}

// A missing profile becomes null rather than an object with a count of 0, so a reader can tell it
// from a profile without extensions. The count is cast because QJsonValue has no constructor for
// size_t and the choice would be ambiguous.
QJsonValue ProfileJson(const WalkedFacts& facts, const ProfilePaths& profile) {
    if (!There(facts, profile))
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{
        {"version", FactJson(facts.At(profile.version))},
        {"shading_language_version", FactJson(facts.At(profile.shadingLanguageVersion))},
        {"extension_count", qint64(ExtensionCount(facts, profile))}};
}

QString Key(std::string_view key) {
    // The length is passed along since a string_view need not end in a null character.
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// The EGL platform the facts came through, or the one of their display.
std::string EglPlatformPath(const WalkedFacts& facts, std::string_view key) {
    const auto* platform = facts.Get<std::string>("platform");
    // Qt calls the platform "xcb" where the facts' EGL paths say "x11"; other names pass
    // unchanged. On xcb the key "version" gives "egl.platforms.x11.version". AddLayersJson repeats
    // this mapping for its own key, so the two must change together.
    const std::string name = !platform ? "" : *platform == "xcb" ? "x11" : *platform;
    return "egl.platforms." + name + "." + std::string(key);
}

// The path of the configurations the framebuffer was chosen from: the
// FBConfigs on GLX, the platform's EGL configurations otherwise.
std::string ConfigsPath(const WalkedFacts& facts) {
    // Where both tables exist, the GLX one wins.
    if (facts.Get<ConfigTable>("glx.fbconfigs"))
        return "glx.fbconfigs";
    return EglPlatformPath(facts, "configs");
}

const ConfigTable* Configs(const WalkedFacts& facts) {
    return facts.Get<ConfigTable>(ConfigsPath(facts));
}

// What the configurations offer, and the chosen one's samples, sRGB and caveat.
struct ConfigCounts {
    size_t all = 0, multisample = 0, srgb = 0, tenBit = 0, floating = 0;
    // Points into the table that was counted, so it must not be used after that table is gone.
    // Null where no id was given or no row bears it.
    const ConfigRow* chosen = nullptr;
};

// Cells are found by column name because each table brings its own column list; nullopt where this
// table has no such column.
std::optional<size_t> Column(const ConfigTable& table, std::string_view name) {
    const auto& columns = *table.columns;
    const auto found = std::find(columns.begin(), columns.end(), name);
    return found == columns.end() ? std::nullopt
                                  : std::optional<size_t>(size_t(found - columns.begin()));
}

// A missing column, a row too short for it and a cell of another type all read as 0, so a table
// without that column simply counts none.
long long NumberAt(const ConfigRow& row, std::optional<size_t> column) {
    const auto* number =
        column && *column < row.size() ? std::get_if<long long>(&row[*column]) : nullptr;
    return number ? *number : 0;
}

// False in the same cases in which NumberAt gives 0.
bool YesAt(const ConfigRow& row, std::optional<size_t> column) {
    const auto* yes = column && *column < row.size() ? std::get_if<bool>(&row[*column]) : nullptr;
    return yes && *yes;
}

ConfigCounts CountConfigs(const ConfigTable& table, std::optional<long long> chosenId) {
    const auto id = Column(table, "id"), samples = Column(table, "samples"),
               srgb = Column(table, "srgb"), red = Column(table, "red"),
               floating = Column(table, "float");
    ConfigCounts counts;
    // The counts overlap: an sRGB configuration with 4 samples adds to all, multisample and srgb.
    // Each comparison adds 0 or 1; 0 or 1 samples is not multisampled, and 10-bit is judged by the
    // red channel alone.
    for (const ConfigRow& row : *table.configs) {
        ++counts.all;
        counts.multisample += NumberAt(row, samples) > 1;
        counts.srgb += YesAt(row, srgb);
        counts.tenBit += NumberAt(row, red) == 10;
        counts.floating += YesAt(row, floating);
        if (chosenId && NumberAt(row, id) == *chosenId)
            counts.chosen = &row;
    }
    return counts;
}

std::optional<long long> ChosenConfigId(const GLFacts& facts) {
    // Converted to long long, the type in which NumberAt reads the id column.
    return facts.origin.configId ? std::optional<long long>(*facts.origin.configId) : std::nullopt;
}

// The chosen configuration's caveat; nullptr where it is not in the table.
const std::string* CaveatOf(const ConfigTable& table, const ConfigRow* chosen) {
    // The row must come from this same table, as the column's position is looked up there. A table
    // without a caveat column and a cell that is not a string give nullptr as well.
    const auto column = Column(table, "caveat");
    return chosen && column && *column < chosen->size()
               ? std::get_if<std::string>(&(*chosen)[*column])
               : nullptr;
}

void AddLayers(Lines& lines, const WalkedFacts& facts, const GLFacts& glFacts) {
    // Tests whether the fact was told, not whether it is true: indirect rendering still gets both
    // lines, with "no" in the first.
    if (facts.Get<bool>("glx.direct_rendering")) {
        lines.Add(Tr("Direct rendering:"), ValueText(facts, "glx.direct_rendering"));
        lines.Add(Tr("GLX version:"), ValueText(facts, "glx.version"));
    }
    if (facts.Get<std::string>(EglPlatformPath(facts, "version")))
        lines.Add(Tr("EGL version:"), ValueText(facts, EglPlatformPath(facts, "version")));
    const ConfigTable* table = Configs(facts);
    if (!table)
        return;
    const ConfigCounts counts = CountConfigs(*table, ChosenConfigId(glFacts));
    lines.Add(Tr("Configurations:"),
              TranslatedText("Report", "%1 (%2 multisampled, %3 sRGB, %4 10-bit, %5 float)",
                             counts.all, counts.multisample, counts.srgb, counts.tenBit,
                             counts.floating));
    // With 4 samples, sRGB and the caveat "none", the untranslated line reads "4 samples, sRGB
    // yes, caveat none".
    if (counts.chosen)
        lines.Add(
            Tr("Chosen configuration:"),
            TranslatedText("Report", "%1 samples, sRGB %2, caveat %3",
                           NumberAt(*counts.chosen, Column(*table, "samples")),
                           YesAt(*counts.chosen, Column(*table, "srgb")) ? Tr("yes") : Tr("no"),
                           CaveatOf(*table, counts.chosen) ? *CaveatOf(*table, counts.chosen)
                                                           : Tr("unknown")));
}

} // namespace

std::string SummaryText(const GLFacts& glFacts) {
    const WalkedFacts facts(glFacts);
    Lines lines;
    lines.Add(Tr("Platform:"), ValueText(facts, "platform"));
    lines.Add(Tr("Surface:"), ValueText(facts, "surface"));
    lines.Add(Tr("Vendor:"), ValueText(facts, "vendor"));
    lines.Add(Tr("Renderer:"), ValueText(facts, "renderer"));
    lines.Add(Tr("Driver:"), ValueText(facts, "driver.name"));
    lines.Add(Tr("Driver version:"), ValueText(facts, "driver.version"));
    lines.Add(Tr("Hardware-accelerated:"), ValueText(facts, "accelerated"));
    AddLayers(lines, facts, glFacts);
    // The row appears only where a probe failed. Its label comes from the facts' vocabulary, so
    // the key must stay listed there: the lookup's result is dereferenced unchecked.
    if (const auto& failures = FailedProbes(facts); !failures.empty())
        lines.Add(Tr(FindFactKey("failed_probes")->dumpLabel), FailedProbesText(failures));
    lines.Gap();
    for (const ProfilePaths& profile : ProfilesPaths()) {
        // Without this branch a missing profile would show an unknown version and 0 extensions, as
        // if it existed.
        if (!There(facts, profile)) {
            lines.Add(ProfileLabel(profile.name), Tr("not available"));
            continue;
        }
        lines.Add(ProfileLabel(profile.name), ValueText(facts, profile.version));
        lines.Add(Tr("  Shading language:"), ValueText(facts, profile.shadingLanguageVersion));
        lines.Add(Tr("  Extensions:"), std::to_string(ExtensionCount(facts, profile)));
    }
    lines.Gap();
    // The heading is written even when no limit follows.
    lines.Add(Tr("Limits (compatibility profile):"), "");
    for (const LimitValue* value : FirstLimits(facts))
        lines.Add("  " + std::string(value->row->glName) + ':', LimitValueText(*value));
    return lines.Text();
}

// The widest line the summary writes.
constexpr int kSummaryWidth = 100;

bool Opens(const std::string& line) {
    // back() on an empty string is undefined, so emptiness is tested first.
    return !line.empty() && (line.back() == '{' || line.back() == '[');
}

size_t Indent(const std::string& line) {
    return line.find_first_not_of(' ');
}

// Indented JSON with each object or array that holds no other on one line
// ({"name": null, "version": "22.3.6"}, []) where it fits the width: the
// summary stays within a screen. A newline inside a string is escaped, so
// each line is whole JSON tokens and a line that ends in { or [ opens one.
std::string OneLineLeaves(const std::string& json) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < json.size();) {
        // Without a final newline find gives npos, which min turns into the end of the text; with
        // one, no empty last line arises.
        const size_t end = std::min(json.find('\n', start), json.size());
        lines.push_back(json.substr(start, end - start));
        start = end + 1;
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        size_t close = i + 1;
        // Moves to the first line that is no deeper than the opening one or that opens something
        // itself.
        while (Opens(line) && close < lines.size() && !Opens(lines[close]) &&
               Indent(lines[close]) > Indent(line))
            ++close;
        // Only a stop at the opening line's own indent is its closing bracket; a stop at a deeper
        // line means a nested object or array, and the outer one stays spread out. For "["
        // followed directly by "]" the scan does not move, and the result is "[]".
        if (Opens(line) && close < lines.size() && Indent(lines[close]) == Indent(line)) {
            std::string joined = line;
            for (size_t inner = i + 1; inner < close; ++inner)
                joined += (inner > i + 1 ? " " : "") + lines[inner].substr(Indent(lines[inner]));
            // The closing line is added without a space and keeps its comma, so "driver": { over
            // four lines becomes "driver": {"name": "x", "version": null}, on one.
            joined += lines[close].substr(Indent(lines[close]));
            // Measured in QString's UTF-16 units rather than bytes, with the indent included.
            if (QString::fromStdString(joined).size() <= kSummaryWidth) {
                line = joined;
                // Skips the lines just folded in; the loop's own increment then moves past the
                // closing one. A leaf that is too wide leaves i alone, and its lines follow
                // unchanged.
                i = close;
            }
        }
        text += line + '\n';
    }
    return text;
}

// The layers beneath GL as the summary's lines tell them, under the keys
// --json uses: the GLX layer's direct rendering and version, the EGL
// version of the platform; null where the facts do not tell them.
void AddLayersJson(QJsonObject& root, const WalkedFacts& facts) {
    root["glx"] = facts.Get<bool>("glx.direct_rendering")
                      ? QJsonValue(QJsonObject{
                            {"direct_rendering", FactJson(facts.At("glx.direct_rendering"))},
                            {"version", FactJson(facts.At("glx.version"))}})
                      : QJsonValue(QJsonValue::Null);
    const std::string version = EglPlatformPath(facts, "version");
    const auto* platform = facts.Get<std::string>("platform");
    // The platform is tested as well because it is dereferenced for the key below.
    root["egl"] = facts.Get<std::string>(version) && platform
                      ? QJsonValue(QJsonObject{
                            {"platforms",
                             QJsonObject{{Key(*platform == "xcb" ? "x11" : *platform),
                                          QJsonObject{{"version", FactJson(facts.At(version))}}}}}})
                      : QJsonValue(QJsonValue::Null);
}

// What the configurations offer, as the summary's line counts it, and the
// chosen one's samples, sRGB and caveat; null where there is no table.
QJsonValue ConfigsJson(const WalkedFacts& facts, const GLFacts& glFacts) {
    const ConfigTable* table = Configs(facts);
    if (!table)
        return QJsonValue(QJsonValue::Null);
    const ConfigCounts counts = CountConfigs(*table, ChosenConfigId(glFacts));
    QJsonValue chosen(QJsonValue::Null);
    // A chosen row exists only where an id was given, so dereferencing the id here is sound. An
    // unknown caveat is null here, while the text says "unknown".
    if (counts.chosen)
        chosen = QJsonObject{
            {"id", qint64(*ChosenConfigId(glFacts))},
            {"samples", qint64(NumberAt(*counts.chosen, Column(*table, "samples")))},
            {"srgb", YesAt(*counts.chosen, Column(*table, "srgb"))},
            {"caveat", CaveatOf(*table, counts.chosen)
                           ? QJsonValue(QString::fromStdString(*CaveatOf(*table, counts.chosen)))
                           : QJsonValue(QJsonValue::Null)}};
    // The table's path tells which kind of configurations was counted, for example
    // "glx.fbconfigs".
    return QJsonObject{{"table", QString::fromStdString(ConfigsPath(facts))},
                       {"count", qint64(counts.all)},
                       {"multisampled", qint64(counts.multisample)},
                       {"srgb", qint64(counts.srgb)},
                       {"ten_bit", qint64(counts.tenBit)},
                       {"float", qint64(counts.floating)},
                       {"chosen", chosen}};
}

std::string SummaryJson(const GLFacts& glFacts) {
    const WalkedFacts facts(glFacts);
    QJsonObject limits;
    // QJsonObject sorts its keys, so the order of kFirstLimits shows only in the text.
    for (const LimitValue* value : FirstLimits(facts))
        limits[Key(value->row->key)] = LimitJson(*value);
    QJsonObject profiles;
    for (const ProfilePaths& profile : ProfilesPaths())
        profiles[Key(profile.name)] = ProfileJson(facts, profile);
    QJsonObject root{{"driver", QJsonObject{{"name", FactJson(facts.At("driver.name"))},
                                            {"version", FactJson(facts.At("driver.version"))}}},
                     {"profiles", profiles},
                     {"limits", limits},
                     {"configs", ConfigsJson(facts, glFacts)}};
    AddLayersJson(root, facts);
    // These paths have no dots, so each serves directly as its key in the root. Unlike the text's
    // row, failed_probes is written even when nothing failed.
    for (const std::string_view path :
         {"platform", "surface", "vendor", "renderer", "accelerated", "failed_probes"})
        root[Key(path)] = FactJson(facts.At(path));
    return OneLineLeaves(PrintableJson(root));
}
