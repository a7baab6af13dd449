/*
 * Writes the facts of one collection run and its baseline verdicts as text in the metrics
 * exposition format. Each ...Text helper fills one or more Family objects and joins their text,
 * and MetricsText puts those parts in order. A value that is not known leaves its series out
 * rather than showing up as 0, and a Family without series writes nothing. The parts about the
 * machine need the facts; build information, collection success, its time and the baselines are
 * written even when collecting failed.
 */
#include "Metrics.h"

#include "CodePage.h"
#include "ExtensionString.h"
#include "GLVersion.h"
#include "ProbeParts.h"
#include "Version.h"

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

using Labels = std::vector<std::pair<std::string, std::string>>;

// A number as the exposition format reads it: the shortest text that reads
// back as the same double; +Inf, -Inf and NaN by their names.
std::string Number(double value) {
    // Handled before to_chars, which would spell these values "nan" and "inf".
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer cannot run out and the error code is not looked at. to_chars writes no
    // terminating null, hence the string is built from the two ends.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// One metric family: its HELP and TYPE lines, then its series.
class Family {
  public:
    // Name and help are written as they stand, so the help text must hold no line break. Only
    // label values are escaped.
    Family(std::string name, std::string help) : name_(std::move(name)), help_(std::move(help)) {}

    // Each call appends one finished line, for example
    // talmiro_limit{profile="core",limit="max_texture_size"} 16384. Without labels the braces are
    // left out too.
    void Add(const Labels& labels, double value) {
        series_ += name_;
        if (!labels.empty()) {
            series_ += '{';
            for (size_t i = 0; i < labels.size(); ++i)
                series_ += (i ? "," : "") + labels[i].first + "=\"" +
                           EscapedLabelValue(labels[i].second) + '"';
            series_ += '}';
        }
        series_ += ' ' + Number(value) + '\n';
    }

    // Families without series are left out.
    std::string Text() const {
        // Lets callers create a family up front and add to it only where there is a value, without
        // leaving a heading with nothing below it.
        if (series_.empty())
            return {};
        return "# HELP " + name_ + ' ' + help_ + "\n# TYPE " + name_ + " gauge\n" + series_;
    }

  private:
    std::string name_, help_;
    std::string series_;
};

// A string the driver does not give and an empty one both end up as an empty label value.
std::string Utf8(const std::optional<std::string>& driverString) {
    return driverString ? CodePage::DriverStringToUtf8(*driverString) : std::string();
}

// The driver's version where the platform tells it; else what the driver
// says after its name in the version string ("4.5 (Compatibility Profile)
// Mesa 22.3.6": 22.3.6), as EGL tells no version of its own.
std::string DriverVersion(const GLFacts& facts) {
    // A version that is present wins even if it is an empty string; the version string is the
    // fallback for a missing one only.
    if (facts.identity.driver.version)
        return Utf8(facts.identity.driver.version);
    return Utf8(VendorVersion(facts.compatibility.version));
}

std::string InfoText(const GLFacts& facts) {
    Family info("talmiro_info",
                "The strings of the OpenGL implementation as labels (empty where it gives none); "
                "always 1.");
    // Core and ES may be missing. Their labels are then written empty instead of dropped, so the
    // series has the same label names on every machine.
    const auto version = [](const auto& profile) {
        return profile ? Utf8(profile->version) : std::string();
    };
    info.Add({{"platform", PlatformName(facts.origin.platform)},
              {"surface", facts.origin.surface},
              {"vendor", Utf8(facts.version.vendor)},
              {"renderer", Utf8(facts.version.renderer)},
              {"compatibility_version", Utf8(facts.compatibility.version)},
              {"core_version", version(facts.core)},
              {"es_version", version(facts.es)},
              {"driver", Utf8(facts.identity.driver.name)},
              {"driver_version", DriverVersion(facts)}},
             1);
    return info.Text();
}

std::string IdentityText(const IdentityFacts& identity) {
    Family accelerated("talmiro_accelerated",
                       "Whether OpenGL runs hardware-accelerated (1) or in software (0); no "
                       "series where the platform does not tell.");
    // The test is for whether the answer is known, not for the answer itself: a known false is
    // written as 0.
    if (identity.accelerated)
        accelerated.Add({}, *identity.accelerated);
    Family memory("talmiro_video_memory_bytes",
                  "The device's video memory in bytes; no series for a software renderer, "
                  "whose memory is the system's, or where the platform does not tell.");
    // The conversion to double comes first, so the multiplication cannot overflow an integer: 8192
    // MB become 8589934592 bytes.
    if (identity.device.videoMemoryMb && !identity.SoftwareRenderer())
        memory.Add({}, double(*identity.device.videoMemoryMb) * 1024 * 1024);
    return accelerated.Text() + memory.Text();
}

// What a profile says of itself: its name, versions, extension count, limits.
struct ProfileView {
    std::string name;
    const std::string* version = nullptr; // null: no context of the profile could be made
    // Must be set wherever version is, since ProfilesText dereferences it without a check of its
    // own. The optional it points to may still be empty.
    const std::optional<std::string>* shadingLanguageVersion = nullptr;
    std::optional<size_t> extensionCount;
    // Null where the profile has no limits to report, as for ES.
    const LimitValues* limits = nullptr;
};

// The views point into facts and copy only the name and the count, so facts must outlive them.
std::vector<ProfileView> Profiles(const GLFacts& facts) {
    std::vector<ProfileView> profiles;
    // The compatibility profile always has a version here, and its extensions come as one string
    // that must be split to be counted. A missing string is counted like an empty one.
    profiles.push_back({"compatibility", &facts.compatibility.version,
                        &facts.compatibility.shadingLanguageVersion,
                        ExtensionNames(facts.version.extensions.value_or("")).size(),
                        &facts.compatibility.limits});
    // A profile without a context still gets a view, with null pointers, so that its availability
    // is written as 0 instead of being absent.
    ProfileView core{"core", nullptr, nullptr, std::nullopt, nullptr};
    if (facts.core)
        core = {"core", &facts.core->version, &facts.core->shadingLanguageVersion,
                facts.core->extensions.size(), &facts.core->limits};
    profiles.push_back(core);
    ProfileView es{"es", nullptr, nullptr, std::nullopt, nullptr};
    if (facts.es)
        es = {"es", &facts.es->version, &facts.es->shadingLanguageVersion,
              facts.es->extensions.size(), nullptr};
    profiles.push_back(es);
    return profiles;
}

// A limit's values: one series, or one per value; a [smallest, largest]
// range as bound="min" and bound="max", other lists by index="0", "1", ...
void AddLimit(Family& family, const std::string& profile, const LimitValue& value) {
    const std::string key(value.row->key);
    if (value.values.size() == 1) {
        family.Add({{"profile", profile}, {"limit", key}}, AsDouble(value.values.front()));
        return;
    }
    // A Wider limit with the values 1 and 255 gives bound="min" 1 and bound="max" 255. Two values
    // of a limit with another direction get index="0" and index="1", and an empty list gives no
    // series.
    const bool range = value.row->better == LimitBetter::Wider && value.values.size() == 2;
    for (size_t i = 0; i < value.values.size(); ++i) {
        const Labels part = range ? Labels{{"bound", i == 0 ? "min" : "max"}}
                                  : Labels{{"index", std::to_string(i)}};
        family.Add({{"profile", profile}, {"limit", key}, part.front()}, AsDouble(value.values[i]));
    }
}

std::string ProfilesText(const GLFacts& facts) {
    Family available("talmiro_profile_available",
                     "Whether a context of the profile (compatibility, core, es) could be made.");
    Family version("talmiro_profile_version",
                   "The profile's OpenGL version, major.minor as a number (4.5).");
    Family shading("talmiro_profile_shading_language_version",
                   "The profile's shading-language version, major.minor as a number (4.5 for "
                   "\"4.50\").");
    Family extensions("talmiro_profile_extensions", "How many extensions the profile offers.");
    Family limits("talmiro_limit",
                  "A limit of the profile by its key (GL_MAX_TEXTURE_SIZE: max_texture_size); "
                  "a range as bound=\"min\" and \"max\", several values by index.");
    // The loop goes by profile, but the output goes by family: each family gathers its series from
    // all profiles first, so its lines stay together under one heading.
    for (const ProfileView& profile : Profiles(facts)) {
        const Labels labels{{"profile", profile.name}};
        available.Add(labels, profile.version != nullptr);
        // The availability is already written at this point. The other pointers of such a view are
        // null, so nothing below may run for it.
        if (!profile.version)
            continue;
        // A version string that yields no number leaves the series out, while the profile still
        // counts as available.
        if (const auto number = VersionNumber(*profile.version))
            version.Add(labels, *number);
        if (*profile.shadingLanguageVersion)
            if (const auto number = VersionNumber(**profile.shadingLanguageVersion))
                shading.Add(labels, *number);
        if (profile.extensionCount)
            extensions.Add(labels, double(*profile.extensionCount));
        if (profile.limits)
            for (const LimitValue& value : *profile.limits)
                AddLimit(limits, profile.name, value);
    }
    return available.Text() + version.Text() + shading.Text() + extensions.Text() + limits.Text();
}

// Each probe, failed or not, is one series of one label set, so that a
// dashboard sees a crash as a 1 rather than as a new series; how it failed is
// told beside it, by a series of its own.
std::string ProbesText(const std::vector<ProbeFailure>& failedProbes) {
    Family failed("talmiro_probe_failed",
                  "Whether the probe (context, renderer_query, devices, core, es) failed (1: its "
                  "part of the facts is left out) or not (0: it answered, or is not run here).");
    Family how("talmiro_probe_failure_info",
               "How a failed probe failed (crashed, timed_out, ended), with its signal or exit "
               "status; always 1, and only for a probe that failed.");
    // Relies on the probe parts being numbered from 0 without gaps and on Es being the last. A
    // part added after Es would not be written unless this bound moves with it.
    for (int part = 0; part <= int(ProbePart::Es); ++part) {
        const Labels probe{{"probe", ProbePartName(ProbePart(part))}};
        // The first entry for a part is the one used; a second one for the same part would not be
        // seen.
        const auto failure =
            std::find_if(failedProbes.begin(), failedProbes.end(),
                         [&](const ProbeFailure& f) { return f.part == ProbePart(part); });
        failed.Add(probe, failure != failedProbes.end());
        if (failure == failedProbes.end())
            continue;
        Labels labels = probe;
        // The reason decides which further label follows: a signal for a crash, a status for a
        // probe that ended, neither for other reasons.
        labels.emplace_back("how", ProbeHowName(failure->how));
        if (failure->how == ProbeFailure::How::Crashed)
            labels.emplace_back("signal", std::to_string(failure->signal));
        else if (failure->how == ProbeFailure::How::Ended)
            labels.emplace_back("status", std::to_string(failure->status));
        how.Add(labels, 1);
    }
    return failed.Text() + how.Text();
}

// A baseline that could not be read has no verdict, only its trouble.
std::string BaselinesText(const std::vector<BaselineVerdict>& baselines) {
    Family readable("talmiro_baseline_readable",
                    "Whether the baseline could be read (1) or not (0: no verdict; the service's "
                    "log says why).");
    Family met("talmiro_baseline_met",
               "Whether this machine offers at least what the baseline names (1) or not (0).");
    Family shortfalls("talmiro_baseline_shortfalls",
                      "How many of the baseline's points this machine falls short of.");
    for (const BaselineVerdict& verdict : baselines) {
        // The source is the only label, so it alone tells the series of two baselines apart.
        const Labels labels{{"baseline", verdict.source}};
        readable.Add(labels, verdict.readable);
        if (!verdict.readable)
            continue;
        // Derived from the count, so the two series agree: 0 shortfalls give met 1, and 3
        // shortfalls give met 0.
        met.Add(labels, verdict.shortfalls == 0);
        shortfalls.Add(labels, verdict.shortfalls);
    }
    return readable.Text() + met.Text() + shortfalls.Text();
}

std::string BuildInfoText() {
    Family build("talmiro_build_info", "The version of talmiro that wrote the series; always 1.");
    build.Add({{"version", TALMIRO_VERSION}}, 1);
    return build.Text();
}

} // namespace

// Escapes backslash, quote and line break, which would otherwise end or distort the quoted label
// value. It works in a single pass, so a backslash it adds is not escaped again: a"b\c becomes
// a\"b\\c.
std::string EscapedLabelValue(const std::string& value) {
    std::string escaped;
    for (const char c : value) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '"')
            escaped += "\\\"";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

// Gives nullopt for text that ParseGLVersion cannot read; ProfilesText then leaves the series out.
std::optional<double> VersionNumber(std::string_view version) {
    const std::optional<GLVersion> parsed = ParseGLVersion(version);
    if (!parsed)
        return std::nullopt;
    return parsed->Value();
}

// Falls back to the present time when the recorded text is no valid ISO date. The text needs its Z
// or offset, because Qt reads an ISO time without one as local time.
std::int64_t CollectedAt(const GLFacts& facts) {
    const QDateTime time =
        QDateTime::fromString(QString::fromStdString(facts.origin.collection.timeUtc), Qt::ISODate);
    return time.isValid() ? time.toSecsSinceEpoch() : SecondsNow();
}

std::int64_t SecondsNow() {
    return QDateTime::currentSecsSinceEpoch();
}

std::string MetricsText(const MetricsRun& run) {
    Family success("talmiro_collection_success",
                   "Whether the OpenGL facts could be collected (1) or not (0).");
    success.Add({}, run.facts.has_value());
    Family time("talmiro_collection_timestamp_seconds",
                "When the facts were collected, in seconds since the Unix epoch.");
    // The time comes from the run and not from the clock, so writing the same run again later
    // gives the same value.
    time.Add({}, double(run.collectedAt));
    std::string text = BuildInfoText() + success.Text() + time.Text();
    // Success has already been written as 0 if there are no facts, so a failed run is still
    // visible in the output.
    if (run.facts)
        text += InfoText(*run.facts) + ProbesText(run.facts->failedProbes) +
                IdentityText(run.facts->identity) + ProfilesText(*run.facts);
    return text + BaselinesText(run.baselines);
}
