// The outputs for a fleet: the Prometheus series of --metrics and the
// one-screen summary of --summary.
#include "EnvScope.h"
#include "FactsReport.h"
#include "LocaleScope.h"
#include "Metrics.h"
#include "Summary.h"
#include "Version.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

// The values as the row's type has them: integers whole, floats widened.
LimitValue Limit(std::string_view key, const std::vector<double>& values) {
    // The row is used unchecked below, so a key passed here must be one that FindLimit has a row
    // for.
    const LimitRow* row = FindLimit(key);
    LimitValue value{row, {}};
    // The row's type, not the literal, picks the overload of LimitNumber. For an integer limit
    // 16384 is cast and stays exact; a fraction given to such a row would be cut off, while 0.125
    // survives because line_width_granularity is a Float row.
    for (double v : values)
        value.values.push_back(row->type == LimitType::Float ? LimitNumber(v)
                                                             : LimitNumber((long long)v));
    return value;
}

// A machine as X11 tells it: a renderer string that needs escaping in a
// label, no driver name, a core profile, no ES context.
GLFacts SampleFacts() {
    // The tests below spell out strings and counts taken from these values, so a change here has
    // to be carried into their expectations. Tests that need another machine alter their own copy.
    GLFacts facts;
    facts.origin.platform = Platform::Xcb;
    facts.origin.surface = "window";
    facts.version.vendor = "Mesa";
    // The quote, the backslash and the line feed each take a different path: the metrics escape
    // all three, the text summary rewrites just the line feed, and the JSON gives the string back
    // unchanged.
    facts.version.renderer = "llvmpipe \"fast\" C:\\gpu\nsecond line";
    facts.version.version = "4.5 (Compatibility Profile) Mesa 22.3.6";
    // Three names separated by spaces: the compatibility profile's extension count of 3 comes from
    // here, whereas the core profile has a list of its own.
    facts.version.extensions = "GL_ARB_multisample GL_EXT_abgr GL_KHR_debug";
    facts.identity.accelerated = false;
    // 2048 MB is 2048 * 1048576 = 2147483648 bytes, the value the video memory test looks for.
    // With accelerated false, as set above, that series does not appear until a test changes it.
    facts.identity.device.videoMemoryMb = 2048;
    facts.identity.driver.version = "22.3.6";
    facts.compatibility.version = "4.5 (Compatibility Profile) Mesa 22.3.6";
    facts.compatibility.shadingLanguageVersion = "4.50";
    facts.compatibility.limits = {
        Limit("line_width_range", {1, 255}), Limit("line_width_granularity", {0.125}),
        Limit("max_texture_size", {16384}), Limit("max_viewport_dims", {16384, 8192}),
        Limit("max_samples", {4})};
    ProfileFacts core;
    core.version = "4.5 (Core Profile) Mesa 22.3.6";
    core.shadingLanguageVersion = "4.50";
    // Half the compatibility profile's 16384, so that a limit reported under the wrong profile
    // shows up as a wrong number.
    core.limits = {Limit("max_texture_size", {8192})};
    core.extensions = {"GL_KHR_debug", "GL_ARB_gpu_shader_int64"};
    facts.core = core;
    return facts;
}

// A set forgets order and repeats: count() of a line is 0 or 1, and a line printed twice looks
// like one printed once. Tests that care about order or repetition work on the text itself.
std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.insert(line);
    return lines;
}

// The collection time is fixed, so the timestamp series can be compared literally instead of
// following the clock.
std::string Metrics(std::optional<GLFacts> facts, std::vector<BaselineVerdict> baselines = {}) {
    return MetricsText({std::move(facts), 1765800000, std::move(baselines)});
}

// The fifth case holds all three special characters in a row: three characters become six, each
// with one backslash of its own. Escaping in passes with the backslash last would double the
// backslashes the earlier passes had added. The tab and the umlaut show that nothing else is
// touched.
TEST(EscapedLabelValue, BackslashQuoteAndLineFeedEscapedTheRestKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "llvmpipe (LLVM 15.0.6, 256 bits)"},
        {"C:\\gpu", "C:\\\\gpu"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"two\nlines", "two\\nlines"},
        {"\\\"\n", "\\\\\\\"\\n"},
        {"Gerät\tTab", "Gerät\tTab"},
        {"", ""},
    };
    for (const auto& [value, escaped] : cases)
        EXPECT_EQ(EscapedLabelValue(value), escaped) << value;
}

// The first expectation is worked out by hand: 2026 begins at 1767225600, 15 December is 348 days
// later (30067200 s), and 20:31:13 adds 73873 s, which makes 1797366673.
TEST(CollectedAt, TheFactsCollectionTimeOrNowWhereTheyDoNotTellIt) {
    GLFacts facts;
    facts.origin.collection.timeUtc = "2026-12-15T20:31:13Z";
    EXPECT_EQ(CollectedAt(facts), 1797366673);
    for (const char* untold : {"", "yesterday"}) {
        facts.origin.collection.timeUtc = untold;
        // The clock may move on to the next second between two calls, so the fallback is bracketed
        // by a reading before and one after. Comparing it with a single reading for equality would
        // fail now and then.
        const std::int64_t before = SecondsNow();
        EXPECT_GE(CollectedAt(facts), before) << untold;
        EXPECT_LE(CollectedAt(facts), SecondsNow()) << untold;
    }
}

// Limits with one value carry no extra label; a range is split by bound="min" and "max", and a
// pair of dimensions by index="0" and "1". In the info series the renderer is escaped twice over:
// the line feed first becomes \x0a, and the label escaping then doubles that backslash. Facts that
// are not told, such as the driver's name, stay as empty labels, so the label set does not change.
TEST(MetricsText, EveryFactAsASeriesInBaseUnits) {
    const std::set<std::string> lines = Lines(Metrics(SampleFacts()));
    for (
        const char* expected : {
            "talmiro_collection_success 1",
            "talmiro_collection_timestamp_seconds 1765800000",
            "talmiro_accelerated 0",
            "talmiro_profile_available{profile=\"compatibility\"} 1",
            "talmiro_profile_available{profile=\"core\"} 1",
            "talmiro_profile_available{profile=\"es\"} 0",
            "talmiro_profile_version{profile=\"compatibility\"} 4.5",
            "talmiro_profile_shading_language_version{profile=\"core\"} 4.5",
            "talmiro_profile_extensions{profile=\"compatibility\"} 3",
            "talmiro_profile_extensions{profile=\"core\"} 2",
            "talmiro_limit{profile=\"compatibility\",limit=\"max_texture_size\"} 16384",
            "talmiro_limit{profile=\"core\",limit=\"max_texture_size\"} 8192",
            "talmiro_limit{profile=\"compatibility\",limit=\"line_width_granularity\"} 0.125",
            "talmiro_limit{profile=\"compatibility\",limit=\"line_width_range\",bound=\"min\"} 1",
            "talmiro_limit{profile=\"compatibility\",limit=\"line_width_range\",bound=\"max\"} 255",
            "talmiro_limit{profile=\"compatibility\",limit=\"max_viewport_dims\",index=\"0\"} "
            "16384",
            "talmiro_limit{profile=\"compatibility\",limit=\"max_viewport_dims\",index=\"1\"} 8192",
            "talmiro_info{platform=\"xcb\",surface=\"window\",vendor=\"Mesa\",renderer=\"llvmpipe "
            "\\\"fast\\\" C:\\\\gpu\\\\x0asecond line\",compatibility_version=\"4.5 (Compatibility "
            "Profile) Mesa 22.3.6\",core_version=\"4.5 (Core Profile) Mesa 22.3.6\",es_version="
            "\"\",driver=\"\",driver_version=\"22.3.6\"} 1",
        })
        EXPECT_EQ(lines.count(expected), 1u) << expected;
}

// Each family announced once, before its series, as a gauge with help; no
// series names an extension; nothing about the ES profile beyond its absence.
TEST(MetricsText, FamiliesAnnouncedOnceAndNoSeriesPerExtension) {
    const std::string text = Metrics(SampleFacts(), {{"/etc/talmiro/baseline.json", 0}});
    // Filled by TYPE lines alone. That is what enforces the order: a HELP line must find its name
    // absent, and a series must find it present.
    std::set<std::string> announced;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // Splitting at white space is enough here: for a TYPE line rest is the type, for a HELP
        // line it is the first word of the help, which merely has to exist.
        std::istringstream words(line);
        std::string first, second, name, rest;
        words >> first;
        if (first == "#") {
            words >> second >> name >> rest;
            if (second == "TYPE") {
                EXPECT_EQ(rest, "gauge") << line;
                // insert() reports false in second when the name was already there, which catches
                // a family whose series are split into two blocks.
                EXPECT_TRUE(announced.insert(name).second) << "announced twice: " << name;
            } else {
                EXPECT_EQ(second, "HELP");
                EXPECT_FALSE(rest.empty()) << line;
                EXPECT_EQ(announced.count(name), 0u) << "help after type: " << line;
            }
            continue;
        }
        // A label value may contain spaces, so first can end in the middle of the labels, but the
        // name before the brace is whole. Without a brace find gives npos and substr keeps the
        // entire word.
        const std::string series = first.substr(0, first.find('{'));
        EXPECT_EQ(announced.count(series), 1u) << "not announced before: " << line;
        // rfind with position 0 can match nowhere but at the start, so a result of 0 means "begins
        // with". The same idiom, with its result compared to 0, recurs in the tests below.
        EXPECT_EQ(series.rfind("talmiro_", 0), 0u) << line;
        // The sample facts do contain extension names beginning with GL_, and limits appear under
        // their lower-case keys, so this prefix in a series would mean that an extension's name
        // had leaked into it.
        EXPECT_EQ(line.find("GL_"), std::string::npos) << line;
        if (line.find("profile=\"es\"") != std::string::npos) {
            EXPECT_EQ(series, "talmiro_profile_available") << line;
        }
    }
}

TEST(MetricsText, AFailedCollectionIsASeriesNotAMissingFile) {
    // The whole text is compared, which pins the order of the families and also that nothing
    // derived from facts is written without them. The verdict has two shortfalls and leaves its
    // third member at the default, which the expected text shows as usable 1, met 0, shortfalls 2.
    const std::string text = Metrics(std::nullopt, {{"base.json", 2}});
    EXPECT_EQ(text, "# HELP talmiro_build_info The version of talmiro that wrote the series; "
                    "always 1.\n"
                    "# TYPE talmiro_build_info gauge\n"
                    "talmiro_build_info{version=\"" TALMIRO_VERSION "\"} 1\n"
                    "# HELP talmiro_collection_success Whether the OpenGL facts could be collected "
                    "(1) or not (0).\n"
                    "# TYPE talmiro_collection_success gauge\n"
                    "talmiro_collection_success 0\n"
                    "# HELP talmiro_collection_timestamp_seconds When the facts were collected, in "
                    "seconds since the Unix epoch.\n"
                    "# TYPE talmiro_collection_timestamp_seconds gauge\n"
                    "talmiro_collection_timestamp_seconds 1765800000\n"
                    "# HELP talmiro_baseline_usable Whether the baseline could be read and "
                    "checked (1) or not (0: no verdict; it cannot be read, names a key this "
                    "version does not know or nothing to check).\n"
                    "# TYPE talmiro_baseline_usable gauge\n"
                    "talmiro_baseline_usable{baseline=\"base.json\"} 1\n"
                    "# HELP talmiro_baseline_met Whether this machine offers at least what the "
                    "baseline names (1) or not (0).\n"
                    "# TYPE talmiro_baseline_met gauge\n"
                    "talmiro_baseline_met{baseline=\"base.json\"} 0\n"
                    "# HELP talmiro_baseline_shortfalls How many of the baseline's points this "
                    "machine falls short of.\n"
                    "# TYPE talmiro_baseline_shortfalls gauge\n"
                    "talmiro_baseline_shortfalls{baseline=\"base.json\"} 2\n");
}

// A baseline is met exactly when its shortfalls are 0: met.json gives 1 and 0, the quoted path 0
// and 3. The quoted path also shows that baseline labels go through the same escaping as the
// driver's strings.
TEST(MetricsText, VerdictPerBaselineAndNoGuessWhereThePlatformDoesNotTell) {
    GLFacts facts = SampleFacts();
    // Not told is different from false: false would give talmiro_accelerated 0, as in the test of
    // all facts, while nullopt must give no such series at all.
    facts.identity.accelerated = std::nullopt;
    facts.identity.device.videoMemoryMb = std::nullopt;
    const std::set<std::string> lines =
        Lines(Metrics(facts, {{"met.json", 0}, {"a \"quoted\" path.json", 3}}));
    for (const char* expected : {
             "talmiro_baseline_met{baseline=\"met.json\"} 1",
             "talmiro_baseline_shortfalls{baseline=\"met.json\"} 0",
             "talmiro_baseline_met{baseline=\"a \\\"quoted\\\" path.json\"} 0",
             "talmiro_baseline_shortfalls{baseline=\"a \\\"quoted\\\" path.json\"} 3",
         })
        EXPECT_EQ(lines.count(expected), 1u) << expected;
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("talmiro_accelerated", 0), 0u) << line;
        EXPECT_NE(line.rfind("talmiro_video_memory_bytes", 0), 0u) << line;
    }
}

// A software renderer's "video memory" is the system's: a dashboard would
// read it as a GPU's.
TEST(MetricsText, VideoMemoryOnlyOfARendererKnownToBeHardware) {
    // Each case tells one of the two facts and leaves the other unset. Either accelerated being
    // true or the device being known not to be software is enough to publish; the opposite answer
    // withholds the series.
    const struct {
        const char* what;
        std::optional<bool> accelerated, softwareDevice;
        bool published;
    } cases[] = {
        {"accelerated", true, std::nullopt, true},
        {"not accelerated (llvmpipe through GLX)", false, std::nullopt, false},
        {"a software EGL device", std::nullopt, true, false},
        {"a hardware EGL device", std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        GLFacts facts = SampleFacts();
        facts.identity.accelerated = c.accelerated;
        facts.identity.device.software = c.softwareDevice;
        // The sample's 2048 MB in bytes. The line is looked up with its value, so a wrong unit
        // fails the published cases too.
        EXPECT_EQ(Lines(Metrics(facts)).count("talmiro_video_memory_bytes 2147483648"),
                  c.published ? 1u : 0u)
            << c.what;
    }
}

// Free and available video memory are what a dashboard of the device reads;
// a software renderer's memory is the system's, and has no series.
TEST(MetricsText, FreeVideoMemoryOnlyOfARendererNotKnownToBeSoftware) {
    // The facts hold these sizes in units of 1024 bytes: 1048576 * 1024 = 1073741824 for vbo,
    // 524288 * 1024 = 536870912 for texture and 262144 * 1024 = 268435456 for the available
    // memory.
    const std::vector<std::string> series{
        "talmiro_video_memory_free_bytes{pool=\"vbo\"} 1073741824",
        "talmiro_video_memory_free_bytes{pool=\"texture\"} 536870912",
        "talmiro_video_memory_available_bytes 268435456"};
    // The second case sets the rule apart: with neither fact told the renderer is not known to be
    // software, and the series are still published. Being told that it is software, by either
    // fact, withholds them.
    const struct {
        const char* what;
        std::optional<bool> accelerated, softwareDevice;
        bool meminfo, published;
    } cases[] = {
        {"accelerated", true, std::nullopt, true, true},
        {"through EGL, acceleration unknown", std::nullopt, std::nullopt, true, true},
        {"not accelerated (zink on lavapipe through GLX)", false, std::nullopt, true, false},
        {"a software EGL device", std::nullopt, true, true, false},
        {"accelerated, without the extensions", true, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        GLFacts facts = SampleFacts();
        facts.identity.accelerated = c.accelerated;
        facts.identity.device.software = c.softwareDevice;
        // Otherwise the memory facts stay unset, as for a driver without the extensions; even an
        // accelerated renderer then has none of the series.
        if (c.meminfo) {
            facts.memory.currentAvailableVideoMemory = 262144;
            facts.memory.dedicatedVideoMemory = 8388608;
            facts.memory.vboFree = FreeMemory{1048576, 1048576, 0, 0};
            // The first two numbers differ on purpose to show which one is published: the expected
            // 536870912 is the first, 524288, times 1024.
            facts.memory.textureFree = FreeMemory{524288, 262144, 0, 0};
        }
        const std::set<std::string> lines = Lines(Metrics(facts));
        for (const std::string& line : series)
            EXPECT_EQ(lines.count(line), c.published ? 1u : 0u) << c.what << ": " << line;
        // No case sets the free memory of this pool, so it must have no series even where the vbo
        // and texture pools have theirs. An unknown pool written as 0 would read as exhausted
        // memory.
        const bool renderbuffer = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("pool=\"renderbuffer\"") != std::string::npos;
        });
        EXPECT_FALSE(renderbuffer) << c.what << ": a pool the driver does not tell";
    }
}

// Every probe has one series of one label set whether it failed or not; how a
// failed one failed is a series beside it.
TEST(MetricsText, EachProbeFailedOrNotWithHowItFailed) {
    GLFacts facts = SampleFacts();
    // Without any failure the series is still there with the value 0, so a query for it finds the
    // probe before it has ever failed.
    EXPECT_EQ(Lines(Metrics(facts)).count("talmiro_probe_failed{probe=\"core\"} 0"), 1u);
    // The three numbers after the kind of failure are the signal, the seconds waited and the exit
    // status; each entry fills the one that belongs to its kind and leaves the others 0.
    facts.failedProbes = {{ProbePart::Core, ProbeFailure::How::Crashed, 11, 0, 0},
                          {ProbePart::Es, ProbeFailure::How::TimedOut, 0, 5, 0},
                          {ProbePart::RendererQuery, ProbeFailure::How::Ended, 0, 0, 3}};
    const std::set<std::string> lines = Lines(Metrics(facts));
    // Collects every line with the prefix, so that comparing sets also finds unexpected series,
    // which looking up single lines would not. The brace at the end of the prefixes used below
    // closes the family's name.
    const auto startingWith = [&](const std::string& prefix) {
        std::set<std::string> found;
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                found.insert(line);
        return found;
    };
    // All seven probes are listed, the four that did not fail with 0, although failedProbes names
    // just three.
    EXPECT_EQ(startingWith("talmiro_probe_failed{"),
              (std::set<std::string>{
                  "talmiro_probe_failed{probe=\"context\"} 0",
                  "talmiro_probe_failed{probe=\"devices\"} 0",
                  "talmiro_probe_failed{probe=\"core\"} 1",
                  "talmiro_probe_failed{probe=\"es\"} 1",
                  "talmiro_probe_failed{probe=\"renderer_query\"} 1",
                  "talmiro_probe_failed{probe=\"glx\"} 0",
                  "talmiro_probe_failed{probe=\"egl\"} 0",
              }));
    // The label with the detail depends on the kind: signal for a crash, status for an ended
    // probe. The 5 seconds of the timeout are not a label here; the summary tells them.
    EXPECT_EQ(startingWith("talmiro_probe_failure_info{"),
              (std::set<std::string>{
                  "talmiro_probe_failure_info{probe=\"core\",how=\"crashed\",signal=\"11\"} 1",
                  "talmiro_probe_failure_info{probe=\"es\",how=\"timed_out\"} 1",
                  "talmiro_probe_failure_info{probe=\"renderer_query\",how=\"ended\","
                  "status=\"3\"} 1",
              }));
}

// Where the platform tells no driver version (EGL), the driver's own word in
// the version string is the label; where it tells one, that one.
TEST(MetricsText, DriverVersionFromThePlatformOrTheVersionString) {
    // The three steps build on each other. First the platform is silent and 23.1.0 comes from the
    // version string; then the platform's 22.3.6 wins although the string still says 23.1.0; last,
    // a bare "4.5" offers no driver's word and leaves the label empty. The closing brace in the
    // searched text also fixes driver_version as the last label.
    GLFacts facts = SampleFacts();
    facts.identity.driver.version = std::nullopt;
    facts.compatibility.version = "4.5 (Compatibility Profile) Mesa 23.1.0";
    EXPECT_NE(Metrics(facts).find(",driver_version=\"23.1.0\"} 1"), std::string::npos);
    facts.identity.driver.version = "22.3.6";
    EXPECT_NE(Metrics(facts).find(",driver_version=\"22.3.6\"} 1"), std::string::npos);
    facts.identity.driver.version = std::nullopt;
    facts.compatibility.version = "4.5";
    EXPECT_NE(Metrics(facts).find(",driver_version=\"\"} 1"), std::string::npos);
}

// The build is known even when no facts could be collected, so this series must not depend on
// them.
TEST(MetricsText, BuildInfoWithOrWithoutFacts) {
    const std::string line = "talmiro_build_info{version=\"" TALMIRO_VERSION "\"} 1";
    EXPECT_EQ(Lines(Metrics(SampleFacts())).count(line), 1u);
    EXPECT_EQ(Lines(Metrics(std::nullopt)).count(line), 1u);
}

// A baseline that cannot be read keeps the facts and says so in a series of
// its own, with no verdict beside it.
TEST(MetricsText, ABaselineThatCannotGateIsASeriesWithoutAVerdict) {
    // The third member says whether the baseline could be used. bad.json has 0 shortfalls as well,
    // which without that flag would be taken for a baseline that is met.
    const std::set<std::string> lines =
        Lines(Metrics(SampleFacts(), {{"good.json", 0, true}, {"bad.json", 0, false}}));
    for (const char* expected : {
             "talmiro_collection_success 1",
             "talmiro_baseline_usable{baseline=\"good.json\"} 1",
             "talmiro_baseline_met{baseline=\"good.json\"} 1",
             "talmiro_baseline_usable{baseline=\"bad.json\"} 0",
         })
        EXPECT_EQ(lines.count(expected), 1u) << expected;
    // A line whose labels end with bad.json may belong to no family but talmiro_baseline_usable.
    // The two conditions are joined into one value because a line about anything else must pass.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("bad.json\"} ") != std::string::npos &&
                      line.rfind("talmiro_baseline_usable", 0) != 0,
                  false)
            << line;
}

// The values line up in one column even after labels with umlauts, so the padding has to count
// characters and not UTF-8 bytes. The line width limits are among the facts but not in this
// selection. The renderer's line feed appears as \x0a, while its own backslash is left single.
TEST(SummaryText, OneScreenInGermanWithTheFirstLimits) {
    const EnvScope german("LC_ALL", kGermanLocale);
    EXPECT_EQ(SummaryText(SampleFacts()),
              "Plattform:                          xcb\n"
              "Oberfläche:                         window\n"
              "Hersteller:                         Mesa\n"
              "Renderer:                           llvmpipe \"fast\" C:\\gpu\\x0asecond line\n"
              "Treiber:                            unbekannt\n"
              "Treiberversion:                     22.3.6\n"
              "Hardwarebeschleunigt:               nein\n"
              "\n"
              "Kompatibilitätsprofil:              4.5 (Compatibility Profile) Mesa 22.3.6\n"
              "  Shading Language:                 4.50\n"
              "  Erweiterungen:                    3\n"
              "Kernprofil:                         4.5 (Core Profile) Mesa 22.3.6\n"
              "  Shading Language:                 4.50\n"
              "  Erweiterungen:                    2\n"
              "OpenGL ES:                          nicht verfügbar\n"
              "\n"
              "Grenzwerte (Kompatibilitätsprofil):\n"
              "  GL_MAX_TEXTURE_SIZE:              16384\n"
              "  GL_MAX_VIEWPORT_DIMS:             16384     8192\n"
              "  GL_MAX_SAMPLES:                   4\n");
}

TEST(SummaryJson, TheSameSubsetUnderTheKeysOfJson) {
    GLFacts facts = SampleFacts();
    // An ES profile that tells its version and nothing else: its shading language version must
    // come out as null and its extension count as 0.
    facts.es = EsFacts{"OpenGL ES 3.2 Mesa 22.3.6", std::nullopt, {}, {}, {}};
    const QJsonObject summary =
        QJsonDocument::fromJson(QByteArray::fromStdString(SummaryJson(facts))).object();
    EXPECT_EQ(summary["platform"].toString(), "xcb");
    EXPECT_EQ(summary["renderer"].toString(), "llvmpipe \"fast\" C:\\gpu\nsecond line");
    EXPECT_TRUE(summary["driver"].toObject()["name"].isNull());
    // Compared as a JSON value because toBool() would also give false for a null or an absent key.
    EXPECT_EQ(summary["accelerated"], QJsonValue(false));
    const QJsonObject profiles = summary["profiles"].toObject();
    EXPECT_EQ(profiles["compatibility"].toObject()["extension_count"].toInt(), 3);
    EXPECT_EQ(profiles["core"].toObject()["shading_language_version"].toString(), "4.50");
    EXPECT_EQ(profiles["core"].toObject()["extension_count"].toInt(), 2);
    EXPECT_EQ(profiles["es"].toObject()["extension_count"].toInt(), 0);
    EXPECT_TRUE(profiles["es"].toObject()["shading_language_version"].isNull());
    const QJsonObject limits = summary["limits"].toObject();
    // QJsonObject returns its keys sorted, so this list is alphabetical whatever order they were
    // written in. The exact comparison also shows that the line width limits are left out.
    EXPECT_EQ(limits.keys(), (QStringList{"max_samples", "max_texture_size", "max_viewport_dims"}));
    EXPECT_EQ(limits["max_viewport_dims"].toArray(), (QJsonArray{16384, 8192}));
}

TEST(Summary, AFailedProbeInOneGermanLineAndInTheJson) {
    const EnvScope german("LC_ALL", kGermanLocale);
    GLFacts facts = SampleFacts();
    // The sample has a core profile; it is removed to agree with the failed core probe below.
    facts.core.reset();
    facts.failedProbes = {{ProbePart::Core, ProbeFailure::How::Crashed, 11, 0, 0},
                          {ProbePart::Es, ProbeFailure::How::TimedOut, 0, 5, 0}};
    const std::string text = SummaryText(facts);
    // The searched text includes the neighbouring lines, which fixes the place: directly after the
    // acceleration and before the blank line that ends the block. Both failures share the one
    // line, separated by a comma, in the order of failedProbes.
    EXPECT_NE(text.find("\nHardwarebeschleunigt:               nein\n"
                        "Abfrage fehlgeschlagen:             core: Absturz (Signal 11), es: keine "
                        "Antwort in 5 s\n\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(SummaryText(SampleFacts()).find("fehlgeschlagen"), std::string::npos);
    // None failed: an empty list on one line, the summary stays a screen.
    EXPECT_NE(SummaryJson(SampleFacts()).find("\n    \"failed_probes\": [],\n"), std::string::npos);
    const QJsonArray failed = QJsonDocument::fromJson(QByteArray::fromStdString(SummaryJson(facts)))
                                  .object()["failed_probes"]
                                  .toArray();
    // The checks below index both entries, so the test stops here if the number is wrong.
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[0].toObject()["probe"].toString(), "core");
    EXPECT_EQ(failed[0].toObject()["how"].toString(), "crashed");
    EXPECT_EQ(failed[0].toObject()["signal"].toInt(), 11);
    EXPECT_EQ(failed[1].toObject()["seconds"].toInt(), 5);
}

} // namespace

namespace {

// What must never reach a terminal raw: ESC of a colour sequence, CR, LF,
// DEL, the C1 CSI, a bidirectional override and a line separator.
const std::vector<std::string> kHostile{"\x1b", "\x07",     "\r",           "\n",
                                        "\x7f", "\xc2\x9b", "\xe2\x80\xae", "\xe2\x80\xa8"};

// Spreads the strings of kHostile over fields that reach the outputs by different ways: vendor,
// renderer, both extension lists, a profile's version, the driver's version and the host. A new
// field with text from the driver or the system belongs here too.
GLFacts HostileFacts() {
    GLFacts facts = SampleFacts();
    facts.version.vendor = "Evil\x1b[31m Corp\xc2\x9b";
    facts.version.renderer = "llvmpipe\r\xe2\x80\xae\x7f";
    facts.version.extensions = "GL_ARB_multisample GL_EXT_\x1b]0;title\x07 GL_KHR_debug";
    facts.compatibility.version = "4.5 (Compatibility Profile)\xe2\x80\xa8Mesa";
    // Relies on SampleFacts having set the core profile, since the optional is dereferenced
    // without a check.
    facts.core->extensions.push_back("GL_\x1b[2Jclear");
    facts.identity.driver.version = "22.3.6\n";
    facts.origin.collection.host = "host\x1b[5m";
    return facts;
}

// The plain function pointer lets one loop run over all the outputs; a function with other
// parameters needs an adapter such as MetricsOf.
struct Output {
    const char* name;
    std::string (*print)(const GLFacts&);
};

std::string MetricsOf(const GLFacts& facts) {
    return MetricsText({facts, 0, {}});
}

// The test below covers just the outputs listed here, so a new one has to be added to be checked.
const Output kOutputs[] = {{"dump", DumpText},
                           {"json", JsonText},
                           {"summary", SummaryText},
                           {"summary_json", SummaryJson},
                           {"metrics", MetricsOf}};

} // namespace

// Text the driver or the system gave is escaped in every output as input
// from a file is, so that it cannot drive the terminal or break a line.
TEST(DriverText, NeverReachesTheTerminalRaw) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.name);
        const std::string text = output.print(HostileFacts());
        for (const std::string& raw : kHostile) {
            // Line feeds cannot be searched for, as the outputs contain their own; the count of
            // lines below stands in for that check.
            if (raw == "\n")
                continue; // the outputs' own line ends
            EXPECT_EQ(text.find(raw), std::string::npos) << text;
        }
        // No line break of the driver's: each output has as many lines as
        // with harmless strings.
        const auto lines = [](const std::string& t) {
            return std::count(t.begin(), t.end(), '\n');
        };
        // Differs from the printed facts in one thing, the line feed at the end of the driver's
        // version. If an output let it through, its text would have one line more than this one.
        GLFacts harmless = HostileFacts();
        harmless.identity.driver.version = "22.3.6";
        EXPECT_EQ(lines(text), lines(output.print(harmless)));
    }
    // U+009B is two bytes in UTF-8 but is escaped as one character, \x9b. Characters beyond two
    // hex digits take the other form, as the override U+202E does in the next check.
    EXPECT_NE(DumpText(HostileFacts()).find("Evil\\x1b[31m Corp\\x9b"), std::string::npos);
    EXPECT_NE(SummaryText(HostileFacts()).find("llvmpipe\\x0d\\u202e\\x7f"), std::string::npos);
}

// JSON writes them with its own escapes: a reader gets the strings as the
// driver gave them.
TEST(DriverText, JsonReadsBackAsTheDriverGaveIt) {
    const GLFacts facts = HostileFacts();
    for (const std::string& text : {JsonText(facts), SummaryJson(facts)}) {
        QJsonParseError error;
        const QJsonObject json =
            QJsonDocument::fromJson(QByteArray::fromStdString(text), &error).object();
        // Raw control characters inside a string are not valid JSON, so a lack of escaping would
        // already show here. The test stops then, because the fields of an unparsed document would
        // be empty.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << text;
        // toStdString() gives UTF-8, so the comparison is byte by byte with what the driver gave.
        EXPECT_EQ(json["vendor"].toString().toStdString(), *facts.version.vendor);
        EXPECT_EQ(json["renderer"].toString().toStdString(), *facts.version.renderer);
    }
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(JsonText(facts))).object();
    EXPECT_EQ(json["collection"]["host"].toString().toStdString(), facts.origin.collection.host);
    // Index 1 is the second name of the space-separated extension string, the one with the escape
    // sequence in it.
    EXPECT_EQ(json["extensions"][1].toString().toStdString(), "GL_EXT_\x1b]0;title\x07");
}

namespace {

// A GLX configuration with only the columns the summary counts set.
ConfigRow GlxConfig(long long id, long long red, long long samples, bool srgb, bool floating,
                    const char* caveat) {
    // One cell per column, all starting as the integer 0, so the row has the full width even
    // though few columns are named below.
    ConfigRow row(GlxConfigColumns().size(), ConfigValue(0LL));
    // Finds the cell by the column's name, so the tests do not depend on the order of the columns.
    // The name must be in GlxConfigColumns(): find would otherwise return the end, and the index
    // would lie one past the row. The caveat is passed as a std::string because a bare char
    // pointer can also convert to bool.
    const auto set = [&](std::string_view column, ConfigValue value) {
        const auto& columns = GlxConfigColumns();
        row[size_t(std::find(columns.begin(), columns.end(), column) - columns.begin())] =
            std::move(value);
    };
    set("id", id);
    set("red", red);
    set("samples", samples);
    set("srgb", srgb);
    set("float", floating);
    set("caveat", std::string(caveat));
    return row;
}

// The layers beneath GL in the summary: direct rendering, the GLX and EGL
// versions, what the configurations offer and what the chosen one is, in
// the text and, under the keys of --json, in the JSON.
TEST(Summary, TheLayersBeneathAndTheConfigurationsInTextAndJson) {
    LocaleScope plain("C");
    GLFacts facts = SampleFacts();
    // Selects the second of the three configurations below, the one with 4 samples, sRGB and the
    // caveat "slow".
    facts.origin.configId = 0x42;
    GlxLayerFacts glx;
    glx.directRendering = false;
    glx.version = "1.4";
    // Counted by hand: samples 4 and 8 make two multisampled, one row has sRGB, red 10 makes one
    // 10-bit, and the row with red 16 is the one float. The chosen row adds to the counts like the
    // others.
    glx.fbconfigs = {GlxConfig(0x41, 10, 0, false, false, "none"),
                     GlxConfig(0x42, 8, 4, true, false, "slow"),
                     GlxConfig(0x43, 16, 8, false, true, "none")};
    facts.glx = glx;
    EglLayerFacts egl;
    EglPlatformFacts x11;
    x11.initialised = true;
    x11.version = "1.5";
    egl.platforms[int(EglPlatform::X11)] = x11;
    facts.egl = egl;
    const std::string text = SummaryText(facts);
    // Each line is searched with a line feed on both sides, so it must match as a whole, including
    // the width of its padding.
    for (const char* line :
         {"Direct rendering:               no", "GLX version:                    1.4",
          "EGL version:                    1.5",
          "Configurations:                 3 (2 multisampled, 1 sRGB, 1 10-bit, "
          "1 float)",
          "Chosen configuration:           4 samples, sRGB yes, caveat slow"})
        EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n"
                                                                                 << text;
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(SummaryJson(facts))).object();
    EXPECT_EQ(json["glx"].toObject(),
              (QJsonObject{{"direct_rendering", false}, {"version", "1.4"}}));
    EXPECT_EQ(json["egl"].toObject(),
              (QJsonObject{{"platforms", QJsonObject{{"x11", QJsonObject{{"version", "1.5"}}}}}}));
    // Comparing whole objects makes an extra key fail as well as a wrong value. The table is named
    // by its path in the full JSON, and the id 0x42 is written as the number 66.
    EXPECT_EQ(
        json["configs"].toObject(),
        (QJsonObject{
            {"table", "glx.fbconfigs"},
            {"count", 3},
            {"multisampled", 2},
            {"srgb", 1},
            {"ten_bit", 1},
            {"float", 1},
            {"chosen",
             QJsonObject{{"id", 0x42}, {"samples", 4}, {"srgb", true}, {"caveat", "slow"}}}}));

    // Without GLX the EGL platform's table is counted; a chosen configuration
    // the table lacks is null; a layer the facts do not tell is null.
    facts.glx.reset();
    facts.origin.platform = Platform::Surfaceless;
    // The table below has a single row whose cells are all 0, so no configuration has this id.
    facts.origin.configId = 0x99;
    EglPlatformFacts surfaceless;
    surfaceless.initialised = true;
    surfaceless.configs = {ConfigRow(EglConfigColumns().size(), ConfigValue(0LL))};
    // The X11 entry with its version 1.5 is still in place. That "egl" is nevertheless null below
    // shows that the summary looks at the platform the facts came from, not at every platform that
    // has been filled in.
    facts.egl->platforms[int(EglPlatform::Surfaceless)] = surfaceless;
    const QJsonObject headless =
        QJsonDocument::fromJson(QByteArray::fromStdString(SummaryJson(facts))).object();
    EXPECT_TRUE(headless["glx"].isNull());
    EXPECT_TRUE(headless["egl"].isNull()); // the surfaceless platform tells no version here
    EXPECT_EQ(headless["configs"].toObject()["table"].toString(),
              "egl.platforms.surfaceless.configs");
    EXPECT_EQ(headless["configs"].toObject()["count"].toInt(), 1);
    EXPECT_TRUE(headless["configs"].toObject()["chosen"].isNull());
    // With GLX already gone, no layer has a table left to count, and the whole "configs" object
    // becomes null instead of a count of 0.
    facts.egl.reset();
    EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(SummaryJson(facts)))
                    .object()["configs"]
                    .isNull());
}

} // namespace
