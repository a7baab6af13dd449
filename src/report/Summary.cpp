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

// The summary speaks the user's language, as the messages do.
std::string Tr(const char* sourceText) {
    return Translated("Report", sourceText).toStdString();
}

// A string of the facts as the summary shows it: UTF-8, unknown where untold.
std::string ValueText(const WalkedFacts& facts, std::string_view path) {
    if (const auto* yes = facts.Get<bool>(path))
        return *yes ? Tr("yes") : Tr("no");
    if (const auto* text = facts.Get<std::string>(path))
        return PrintableUtf8(CodePage::DriverStringToUtf8(*text));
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
        for (const auto& [label, value] : rows_)
            column = std::max(column, Width(label));
        std::string text;
        for (const auto& [label, value] : rows_) {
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
        return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    }
    std::vector<std::pair<std::string, std::string>> rows_;
};

bool There(const WalkedFacts& facts, const ProfilePaths& profile) {
    return !std::holds_alternative<Untold>(facts.At(profile.section));
}

size_t ExtensionCount(const WalkedFacts& facts, const ProfilePaths& profile) {
    const auto* names = facts.Get<std::vector<std::string>>(profile.extensions);
    return names ? names->size() : 0;
}

std::vector<const LimitValue*> FirstLimits(const WalkedFacts& facts) {
    std::vector<const LimitValue*> shown;
    const auto* limits = facts.Get<const LimitValues*>("limits");
    for (const std::string_view key : kFirstLimits)
        if (const LimitValue* value = limits ? FindValue(**limits, key) : nullptr)
            shown.push_back(value);
    return shown;
}

const std::vector<ProbeFailure>& FailedProbes(const WalkedFacts& facts) {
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
    return Tr("OpenGL ES:");
}

QJsonValue ProfileJson(const WalkedFacts& facts, const ProfilePaths& profile) {
    if (!There(facts, profile))
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{
        {"version", FactJson(facts.At(profile.version))},
        {"shading_language_version", FactJson(facts.At(profile.shadingLanguageVersion))},
        {"extension_count", qint64(ExtensionCount(facts, profile))}};
}

QString Key(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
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
    if (const auto& failures = FailedProbes(facts); !failures.empty())
        lines.Add(Tr(FindFactKey("failed_probes")->dumpLabel), FailedProbesText(failures));
    lines.Gap();
    for (const ProfilePaths& profile : ProfilesPaths()) {
        if (!There(facts, profile)) {
            lines.Add(ProfileLabel(profile.name), Tr("not available"));
            continue;
        }
        lines.Add(ProfileLabel(profile.name), ValueText(facts, profile.version));
        lines.Add(Tr("  Shading language:"), ValueText(facts, profile.shadingLanguageVersion));
        lines.Add(Tr("  Extensions:"), std::to_string(ExtensionCount(facts, profile)));
    }
    lines.Gap();
    lines.Add(Tr("Limits (compatibility profile):"), "");
    for (const LimitValue* value : FirstLimits(facts))
        lines.Add("  " + std::string(value->row->glName) + ':', LimitValueText(*value));
    return lines.Text();
}

std::string SummaryJson(const GLFacts& glFacts) {
    const WalkedFacts facts(glFacts);
    QJsonObject limits;
    for (const LimitValue* value : FirstLimits(facts))
        limits[Key(value->row->key)] = LimitJson(*value);
    QJsonObject profiles;
    for (const ProfilePaths& profile : ProfilesPaths())
        profiles[Key(profile.name)] = ProfileJson(facts, profile);
    QJsonObject root{{"driver", QJsonObject{{"name", FactJson(facts.At("driver.name"))},
                                            {"version", FactJson(facts.At("driver.version"))}}},
                     {"profiles", profiles},
                     {"limits", limits}};
    for (const std::string_view path :
         {"platform", "surface", "vendor", "renderer", "accelerated", "failed_probes"})
        root[Key(path)] = FactJson(facts.At(path));
    // An empty list on one line, as "[]": the summary stays within a screen.
    // (A newline inside a string is escaped, so this touches no value.)
    return QString::fromStdString(PrintableJson(root))
        .replace(QRegularExpression("\\[\n *\\]"), "[]")
        .toStdString();
}
