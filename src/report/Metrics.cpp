/*
 * Writes the facts, the failed probes and the baseline verdicts as gauges in the Prometheus text
 * format. MetricsText starts with the series that need no facts, then wraps the facts once in a
 * WalkedFacts, which the functions for each topic read by dotted path, and ends with the
 * baselines. These functions fill Family objects and join their texts, and a Family that got no
 * series gives no text. So an untold value such as the video memory is missing rather than 0,
 * while the labels of the info series stay and are empty.
 */
#include "Metrics.h"

#include "CodePage.h"
#include "FactsVocabulary.h"
#include "GLVersion.h"
#include "Messages.h"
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
    // Handled before to_chars, which would write "nan" and "inf" instead of the names the format
    // uses.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    // Without a precision to_chars gives the shortest form that reads back the same, and it
    // ignores the locale, so 4.5 gets no decimal comma. For a double that form takes at most 24
    // characters, so 32 are enough.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// One metric family: its HELP and TYPE lines, then its series.
class Family {
  public:
    Family(std::string name, std::string help) : name_(std::move(name)), help_(std::move(help)) {}

    // Appends one line, such as talmiro_limit{profile="core",limit="max_texture_size"} 16384.
    // Label values are escaped here, but label names, the family's name and its help are written
    // as given and must already suit the format. Two calls with the same labels would write the
    // same series twice.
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
        if (series_.empty())
            return {};
        // The format wants the series of a family together below its header lines. As they are
        // gathered until this call, a loop can fill several families in turn without mixing them.
        return "# HELP " + name_ + ' ' + help_ + "\n# TYPE " + name_ + " gauge\n" + series_;
    }

  private:
    std::string name_, help_;
    std::string series_;
};

// A string of the facts as a label value: UTF-8, empty where untold.
std::string Label(const WalkedFacts& facts, std::string_view path) {
    // Empty also for a path whose value is no string.
    const auto* text = facts.Get<std::string>(path);
    return text ? CodePage::PrintableDriverString(*text) : std::string();
}

// The driver's version where the platform tells it; else what the driver
// says after its name in the version string ("4.5 (Compatibility Profile)
// Mesa 22.3.6": 22.3.6), as EGL tells no version of its own.
std::string DriverVersion(const WalkedFacts& facts) {
    // Tests whether the fact is told, not whether it has text: a version told as an empty string
    // is kept, and an untold one falls back on the version string. Where that yields no vendor
    // version, the label is empty.
    if (facts.Get<std::string>("driver.version"))
        return Label(facts, "driver.version");
    const std::string version = Label(facts, "profiles.compatibility.version");
    return VendorVersion(version).value_or("");
}

std::string InfoText(const WalkedFacts& facts) {
    Family info("talmiro_info",
                "The strings of the OpenGL implementation as labels (empty where it gives none); "
                "always 1.");
    // All nine labels are written whatever is told, so the series has the same label names on each
    // machine. The value 1 only carries them.
    info.Add({{"platform", Label(facts, "platform")},
              {"surface", Label(facts, "surface")},
              {"vendor", Label(facts, "vendor")},
              {"renderer", Label(facts, "renderer")},
              {"compatibility_version", Label(facts, "profiles.compatibility.version")},
              {"core_version", Label(facts, "profiles.core.version")},
              {"es_version", Label(facts, "profiles.es.version")},
              {"driver", Label(facts, "driver.name")},
              {"driver_version", DriverVersion(facts)}},
             1);
    return info.Text();
}

std::string IdentityText(const WalkedFacts& facts) {
    Family accelerated("talmiro_accelerated",
                       "Whether OpenGL runs hardware-accelerated (1) or in software (0); no "
                       "series where the platform does not tell.");
    // A bool becomes 1 or 0, and an untold one adds no series, so "unknown" is not mistaken for
    // software.
    if (const auto* yes = facts.Get<bool>("accelerated"))
        accelerated.Add({}, *yes);
    Family memory("talmiro_video_memory_bytes",
                  "The device's video memory in bytes; no series for a software renderer, "
                  "whose memory is the system's, or where the platform does not tell.");
    // Only a known true holds the size back; where it is untold whose memory it is, the size is
    // written.
    const auto* systemMemory = facts.Get<bool>("device.video_memory_is_system_memory");
    // Megabytes are made a double before the multiplication, so no integer can overflow: 8192
    // gives 8589934592 bytes.
    if (const auto* megabytes = facts.Get<long long>("device.video_memory_mb");
        megabytes && !(systemMemory && *systemMemory))
        memory.Add({}, double(*megabytes) * 1024 * 1024);
    return accelerated.Text() + memory.Text();
}

// Whether the renderer is known to run in software, whose memory is the system's.
bool SoftwareRenderer(const WalkedFacts& facts) {
    // Either sign is enough, and an untold one counts for nothing: with both untold the renderer
    // is not taken for software, and its memory is written.
    const auto* accelerated = facts.Get<bool>("accelerated");
    const auto* software = facts.Get<bool>("device.software");
    return (accelerated && !*accelerated) || (software && *software);
}

// What a dashboard of the device's memory reads: its free and available
// video memory now. A software renderer's is the system's, which the
// system's own exporters tell: no series for it.
std::string MemoryText(const WalkedFacts& facts) {
    Family free("talmiro_video_memory_free_bytes",
                "The device's free memory now in bytes, by pool (vbo, texture, renderbuffer: "
                "GL_ATI_meminfo); no series for a software renderer, whose memory is the "
                "system's, or where the driver does not tell.");
    Family available("talmiro_video_memory_available_bytes",
                     "The device's dedicated video memory available now in bytes "
                     "(GL_NVX_gpu_memory_info); no series for a software renderer, whose memory "
                     "is the system's, or where the driver does not tell.");
    if (SoftwareRenderer(facts))
        return {};
    constexpr double kKiB = 1024;
    // Each pool is a fact of its own, such as memory.vbo_free.total_kb, and gets its series where
    // that is told, whatever the others do. The facts count in units of 1024 bytes, so 1024 of
    // them give 1048576.
    for (const char* pool : {"vbo", "texture", "renderbuffer"})
        if (const auto* kib =
                facts.Get<long long>("memory." + std::string(pool) + "_free.total_kb"))
            free.Add({{"pool", pool}}, double(*kib) * kKiB);
    if (const auto* kib = facts.Get<long long>("memory.current_available_video_memory_kb"))
        available.Add({}, double(*kib) * kKiB);
    return free.Text() + available.Text();
}

// A limit's values: one series, or one per value; a [smallest, largest]
// range as bound="min" and bound="max", other lists by index="0", "1", ...
void AddLimit(Family& family, const std::string& profile, const LimitValue& value) {
    const std::string key(value.row->key);
    if (value.values.size() == 1) {
        family.Add({{"profile", profile}, {"limit", key}}, AsDouble(value.values.front()));
        return;
    }
    // Two values alone make no range; the row must also be one where wider is better. A range of 1
    // and 64 gives bound="min" 1 and bound="max" 64, relying on the smaller value coming first,
    // while two values of another kind get index 0 and 1. An empty list adds no series.
    const bool range = value.row->better == LimitBetter::Wider && value.values.size() == 2;
    for (size_t i = 0; i < value.values.size(); ++i) {
        const Labels part = range ? Labels{{"bound", i == 0 ? "min" : "max"}}
                                  : Labels{{"index", std::to_string(i)}};
        family.Add({{"profile", profile}, {"limit", key}, part.front()}, AsDouble(value.values[i]));
    }
}

std::string ProfilesText(const WalkedFacts& facts) {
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
    for (const ProfilePaths& profile : ProfilesPaths()) {
        const std::string name(profile.name);
        const Labels labels{{"profile", name}};
        // A profile counts as there when its section is not untold. That series is written either
        // way, as 1 or 0, while a missing profile adds nothing to the other families.
        const bool there = !std::holds_alternative<Untold>(facts.At(profile.section));
        available.Add(labels, there);
        if (!there)
            continue;
        // A text from which GLVersionValue reads no number gives no series, here and for the
        // shading language.
        if (const auto* text = facts.Get<std::string>(profile.version))
            if (const auto number = GLVersionValue(*text))
                version.Add(labels, *number);
        if (const auto* text = facts.Get<std::string>(profile.shadingLanguageVersion))
            if (const auto number = GLVersionValue(*text))
                shading.Add(labels, *number);
        if (const auto* names = facts.Get<std::vector<std::string>>(profile.extensions))
            extensions.Add(labels, double(names->size()));
        // Get returns a pointer to the stored value, which is itself a pointer to the limits,
        // hence the two steps to reach them.
        if (const auto* values = facts.Get<const LimitValues*>(profile.limits))
            for (const LimitValue& value : **values)
                AddLimit(limits, name, value);
    }
    return available.Text() + version.Text() + shading.Text() + extensions.Text() + limits.Text();
}

// Each probe, failed or not, is one series of one label set, so that a
// dashboard sees a crash as a 1 rather than as a new series; how it failed is
// told beside it, by a series of its own.
std::string ProbesText(const WalkedFacts& facts) {
    // Static, so that failedProbes can refer to it without a copy when no list of failures is
    // told; each probe then counts as not failed.
    static const std::vector<ProbeFailure> none;
    const auto* failures = facts.Get<const std::vector<ProbeFailure>*>("failed_probes");
    const std::vector<ProbeFailure>& failedProbes = failures ? **failures : none;
    std::string names;
    for (const ProbeRow& row : ProbeTable())
        names += (names.empty() ? "" : ", ") + std::string(row.name);
    Family failed("talmiro_probe_failed",
                  "Whether the probe (" + names +
                      ") failed (1: its part of the facts is left out) or not (0: it answered, "
                      "or is not run here).");
    Family how("talmiro_probe_failure_info",
               "How a failed probe failed (crashed, timed_out, ended), with its signal or exit "
               "status; always 1, and only for a probe that failed.");
    // Runs over the table of probes and not over the failures, which is what gives a probe without
    // a failure its 0. Of several failures of one part, the first found is told.
    for (const ProbeRow& row : ProbeTable()) {
        const Labels probe{{"probe", row.name}};
        const auto failure =
            std::find_if(failedProbes.begin(), failedProbes.end(),
                         [&](const ProbeFailure& f) { return f.part == row.part; });
        failed.Add(probe, failure != failedProbes.end());
        if (failure == failedProbes.end())
            continue;
        Labels labels = probe;
        labels.emplace_back("how", ProbeHowName(failure->how));
        // A crash by signal 11 gets signal="11" beside how, and an exit gets its status. Other
        // ways to fail get neither label, rather than an empty one.
        if (failure->how == ProbeFailure::How::Crashed)
            labels.emplace_back("signal", std::to_string(failure->signal));
        else if (failure->how == ProbeFailure::How::Ended)
            labels.emplace_back("status", std::to_string(failure->status));
        how.Add(labels, 1);
    }
    return failed.Text() + how.Text();
}

// A baseline that cannot gate has no verdict, only its trouble.
std::string BaselinesText(const std::vector<BaselineVerdict>& baselines) {
    Family usable("talmiro_baseline_usable",
                  "Whether the baseline could be read and checked (1) or not (0: no verdict; it "
                  "cannot be read, names a key this version does not know or nothing to check).");
    Family met("talmiro_baseline_met",
               "Whether this machine offers at least what the baseline names (1) or not (0).");
    Family shortfalls("talmiro_baseline_shortfalls",
                      "How many of the baseline's points this machine falls short of.");
    // A usable baseline with 3 shortfalls gives met 0 and shortfalls 3; one without any gives 1
    // and 0. The source is the only label, so each baseline needs one of its own.
    for (const BaselineVerdict& verdict : baselines) {
        const Labels labels{{"baseline", verdict.source}};
        usable.Add(labels, verdict.usable);
        if (!verdict.usable)
            continue;
        met.Add(labels, verdict.shortfalls == 0);
        shortfalls.Add(labels, verdict.shortfalls);
    }
    return usable.Text() + met.Text() + shortfalls.Text();
}

std::string BuildInfoText() {
    Family build("talmiro_build_info", "The version of talmiro that wrote the series; always 1.");
    build.Add({{"version", TALMIRO_VERSION}}, 1);
    return build.Text();
}

} // namespace

// Goes over the value once, so a backslash added before a quote is not escaped again: a\b becomes
// a\\b, and a line break becomes a backslash and an n, which keeps the series on one line. The
// bytes of UTF-8 characters beyond ASCII equal none of the three and pass unchanged.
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

// Falls back on the present time where the noted one is empty or cannot be read as an ISO date.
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
    // Written as 0 when there are no facts, rather than left out, so that a failed collection can
    // be told from one that did not report.
    success.Add({}, run.facts.has_value());
    Family time("talmiro_collection_timestamp_seconds",
                "When the facts were collected, in seconds since the Unix epoch.");
    time.Add({}, double(run.collectedAt));
    std::string text = BuildInfoText() + success.Text() + time.Text();
    if (run.facts) {
        // The facts are walked once, and the five functions below share the result. Without facts,
        // the output goes straight on to the baselines.
        const WalkedFacts facts(*run.facts);
        text += InfoText(facts) + ProbesText(facts) + IdentityText(facts) + MemoryText(facts) +
                ProfilesText(facts);
    }
    return text + BaselinesText(run.baselines);
}
