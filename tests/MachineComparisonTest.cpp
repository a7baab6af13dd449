#include "MachineComparison.h"
#include "EnvScope.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

QJsonObject Fixture(const char* name) {
    QFile file(QStringLiteral(TALMIRO_TEST_FACTS "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing: " + std::string(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Sets (or, with an undefined value, removes) the key at a dotted path.
void Set(QJsonObject& object, const QString& path, const QJsonValue& value) {
    const QString first = path.section('.', 0, 0);
    if (!path.contains('.')) {
        value.isUndefined() ? object.remove(first) : (void)(object[first] = value);
        return;
    }
    QJsonObject child = object[first].toObject();
    Set(child, path.section('.', 1), value);
    object[first] = child;
}

FactsDocument Document(const QJsonObject& object, const QString& source) {
    return ParseFacts(QJsonDocument(object).toJson(), source);
}

using Change = std::function<void(QJsonObject&)>;

Change Setting(const QString& path, const QJsonValue& value) {
    return [path, value](QJsonObject& o) { Set(o, path, value); };
}

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + '\n';
    return text;
}

struct ComparisonCase {
    const char* what;
    Change changeB;
    std::string text; // after the lines naming A and B
    Change changeA = [](QJsonObject&) {};
};

TEST(Compare, ShowsEachDifferenceInItsGroup) {
    const ComparisonCase cases[] = {
        {"identical", [](QJsonObject&) {}, ""},
        {"another configuration of the same machine", Setting("framebuffer.config_id", 7), ""},
        {"extension added",
         Setting("extensions", QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr",
                                          "GL_ARB_compute_shader", "GL_KHR_debug"}),
         Lines({"Extensions only in B:", "  GL_KHR_debug"})},
        {"extension removed", Setting("extensions", QJsonArray{"GL_ARB_multisample"}),
         Lines({"Extensions only in A:", "  GL_EXT_abgr", "  GL_ARB_compute_shader"})},
        {"higher is better, B higher", Setting("limits.max_lights", 16),
         Lines({"Limits:", "  limits.max_lights: A 8, B 16 (better in B)"})},
        {"higher is better, B lower", Setting("limits.max_lights", 4),
         Lines({"Limits:", "  limits.max_lights: A 8, B 4 (better in A)"})},
        {"lower is better, B lower", Setting("limits.line_width_granularity", 0.0625),
         Lines({"Limits:", "  limits.line_width_granularity: A 0.125, B 0.0625 (better in B)"})},
        {"lower is better, B higher", Setting("limits.line_width_granularity", 0.5),
         Lines({"Limits:", "  limits.line_width_granularity: A 0.125, B 0.5 (better in A)"})},
        {"range narrower in B", Setting("limits.line_width_range", QJsonArray{1, 7}),
         Lines({"Limits:", "  limits.line_width_range: A [1,255], B [1,7] (better in A)"})},
        {"range wider in B", Setting("limits.line_width_range", QJsonArray{0.5, 255}),
         Lines({"Limits:", "  limits.line_width_range: A [1,255], B [0.5,255] (better in B)"})},
        {"range wider at one end, narrower at the other",
         Setting("limits.line_width_range", QJsonArray{0.5, 7}),
         Lines({"Limits:", "  limits.line_width_range: A [1,255], B [0.5,7] (some values better "
                           "in A, some in B)"})},
        {"core profile's limit", Setting("profiles.core.limits.line_width_granularity", 0.25),
         Lines({"Limits:", "  profiles.core.limits.line_width_granularity: A 0.125, B 0.25 "
                           "(better in A)"})},
        {"limit the table does not know", Setting("limits.vendor_thing", 3),
         Lines({"Limits:", "  limits.vendor_thing: only in B (3)"})},
        {"limit the table does not know, in both", Setting("limits.vendor_thing", 3),
         Lines({"Limits:", "  limits.vendor_thing: A 4, B 3 (which is better is unknown)"}),
         Setting("limits.vendor_thing", 4)},
        {"version up", Setting("profiles.core.version", "4.6 (Core Profile) Mesa 23.1.0"),
         Lines({"Versions:", "  profiles.core.version: A \"4.5 (Core Profile) Mesa 22.3.6\", B "
                             "\"4.6 (Core Profile) Mesa 23.1.0\" (higher in B)"})},
        {"version down", Setting("profiles.es.shading_language_version", "OpenGL ES GLSL ES 3.10"),
         Lines({"Versions:", "  profiles.es.shading_language_version: A \"OpenGL ES GLSL ES "
                             "3.20\", B \"OpenGL ES GLSL ES 3.10\" (higher in A)"})},
        {"same version number, another driver",
         Setting("profiles.core.version", "4.5 (Core Profile) Mesa 23.0.0"),
         Lines({"Versions:", "  profiles.core.version: A \"4.5 (Core Profile) Mesa 22.3.6\", B "
                             "\"4.5 (Core Profile) Mesa 23.0.0\""})},
        {"core profile gone", Setting("profiles.core", QJsonValue::Null),
         Lines({"Versions:", "  profiles.core: only in A (\"4.5 (Core Profile) Mesa 22.3.6\")"})},
        {"device and driver changed",
         [](QJsonObject& o) {
             Set(o, "renderer", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)");
             Set(o, "device.vendor_id", 4098);
             Set(o, "driver.name", "radeonsi");
             Set(o, "accelerated", true);
         },
         Lines({"Device and driver:", "  accelerated: A false, B true",
                "  device.vendor_id: A 65535, B 4098",
                "  driver.name: A \"llvmpipe\", B \"radeonsi\"",
                "  renderer: A \"llvmpipe (LLVM 15.0.6, 256 bits)\", B \"AMD Radeon RX 6600 "
                "(radeonsi, navi23, LLVM 15.0.6)\""})},
        {"framebuffer changed",
         [](QJsonObject& o) {
             Set(o, "framebuffer.stencil", 0);
             Set(o, "framebuffer.double_buffered", false);
         },
         Lines({"Framebuffer granted:", "  framebuffer.double_buffered: A true, B false",
                "  framebuffer.stencil: A 8, B 0"})},
        {"groups in their order",
         [](QJsonObject& o) {
             Set(o, "framebuffer.depth", 16);
             Set(o, "limits.max_lights", 16);
             Set(o, "extensions", QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr"});
             Set(o, "renderer_query.max_core_version", "4.6");
             Set(o, "driver.version", "23.0.0");
         },
         Lines({"Device and driver:", "  driver.version: A \"22.3.6\", B \"23.0.0\"", "Versions:",
                "  renderer_query.max_core_version: A \"4.5\", B \"4.6\" (higher in B)",
                "Extensions only in A:", "  GL_ARB_compute_shader",
                "Limits:", "  limits.max_lights: A 8, B 16 (better in B)",
                "Framebuffer granted:", "  framebuffer.depth: A 24, B 16"})},
    };
    for (const ComparisonCase& c : cases) {
        QJsonObject a = Fixture("machine.json");
        c.changeA(a);
        QJsonObject b = Fixture("machine.json");
        c.changeB(b);
        const Comparison comparison = Compare(Document(a, "a.json"), Document(b, "b.json"));
        EXPECT_EQ(comparison.Same(), c.text.empty()) << c.what;
        EXPECT_EQ(ComparisonText(comparison),
                  c.text.empty() ? "" : "A: a.json\nB: b.json\n" + c.text)
            << c.what;
    }
}

TEST(Compare, VersionOneAgainstTwoShowsWhatOneOfThemLacks) {
    const Comparison comparison = Compare(Document(Fixture("version1.json"), "v1.json"),
                                          Document(Fixture("machine.json"), "v2.json"));
    const std::string text = ComparisonText(comparison);
    for (const char* line : {"  device: only in B\n",
                             "  profiles.core: only in B (\"4.5 (Core "
                             "Profile) Mesa 22.3.6\")\n",
                             "  platform: A \"surfaceless\", B \"xcb\"\n",
                             "  framebuffer.double_buffered: A false, B true\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("profiles.compatibility.version"), std::string::npos) << text;
    EXPECT_EQ(text.find("device.vendor_id"), std::string::npos) << text;
}

TEST(Compare, JsonHasEveryGroupAndBothValues) {
    QJsonObject b = Fixture("machine.json");
    Set(b, "limits.max_lights", 4);
    Set(b, "profiles.core", QJsonValue::Null);
    Set(b, "extensions",
        QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr", "GL_ARB_compute_shader", "GL_KHR_debug"});
    const Comparison comparison =
        Compare(Document(Fixture("machine.json"), "a.json"), Document(b, "this machine"));
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(ComparisonJson(comparison, true)))
            .object();
    EXPECT_EQ(json["a"], "a.json");
    EXPECT_TRUE(json["b"].isNull());
    EXPECT_EQ(json["same"], false);
    EXPECT_EQ(json["device"], QJsonArray());
    EXPECT_EQ(json["framebuffer"], QJsonArray());
    EXPECT_EQ(json["limits"],
              (QJsonArray{
                  QJsonObject{{"key", "limits.max_lights"}, {"a", 8}, {"b", 4}, {"better", "a"}}}));
    EXPECT_EQ(json["versions"], (QJsonArray{QJsonObject{{"key", "profiles.core"},
                                                        {"a", "4.5 (Core Profile) Mesa 22.3.6"}}}));
    EXPECT_EQ(json["extensions"], (QJsonObject{{"only_in_a", QJsonArray()},
                                               {"only_in_b", QJsonArray{"GL_KHR_debug"}}}));
}

TEST(Compare, HeadingsAndNotesInGerman) {
    const EnvScope all("LC_ALL", "de_DE.UTF-8");
    QJsonObject b = Fixture("machine.json");
    Set(b, "limits.max_lights", 16);
    Set(b, "extensions", QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr"});
    const std::string text =
        ComparisonText(Compare(Document(Fixture("machine.json"), "a.json"), Document(b, "b.json")));
    EXPECT_EQ(QString::fromLocal8Bit(text.c_str()),
              "A: a.json\nB: b.json\nExtensions nur in A:\n  GL_ARB_compute_shader\nGrenzwerte:\n"
              "  limits.max_lights: A 8, B 16 (besser in B)\n");
}

struct RequireCase {
    const char* what;
    QJsonObject baseline;
    QStringList shortfalls;
};

TEST(Shortfalls, OneLinePerWhatTheMachineLacks) {
    const QJsonObject none{{"schema_version", 2}};
    auto with = [&none](std::initializer_list<std::pair<QString, QJsonValue>> keys) {
        QJsonObject baseline = none;
        for (const auto& [path, value] : keys)
            Set(baseline, path, value);
        return baseline;
    };
    const RequireCase cases[] = {
        {"nothing named", none, {}},
        {"the issue's example",
         Fixture("baseline.json"),
         {"accelerated is false; the baseline needs true"}},
        {"extensions present",
         with({{"extensions", QJsonArray{"GL_EXT_abgr", "GL_ARB_multisample"}}}),
         {}},
        {"extension missing",
         with(
             {{"extensions", QJsonArray{"GL_EXT_abgr", "GL_ARB_gpu_shader_fp64", "GL_KHR_debug"}}}),
         {"extension GL_ARB_gpu_shader_fp64 is missing", "extension GL_KHR_debug is missing"}},
        {"higher limit met", with({{"limits.max_lights", 8}, {"limits.aux_buffers", 0}}), {}},
        {"higher limit short",
         with({{"limits.max_lights", 16}}),
         {"limits.max_lights is 8; the baseline needs at least 16"}},
        {"lower limit met", with({{"limits.line_width_granularity", 0.5}}), {}},
        {"lower limit short",
         with({{"limits.line_width_granularity", 0.0625}}),
         {"limits.line_width_granularity is 0.125; the baseline needs at most 0.0625"}},
        {"range met", with({{"limits.line_width_range", QJsonArray{1, 10}}}), {}},
        {"range short",
         with({{"limits.line_width_range", QJsonArray{0.5, 10}}}),
         {"limits.line_width_range is [1,255]; the baseline needs [0.5,10] or better"}},
        {"limit the table does not know",
         with({{"limits.vendor_thing", 2}}),
         {"limits.vendor_thing is not reported here; the baseline needs 2"}},
        {"core limit short",
         with({{"profiles.core.limits.line_width_range", QJsonArray{1, 2}}}),
         {"profiles.core.limits.line_width_range is [1,1]; the baseline needs [1,2] or better"}},
        {"versions met",
         with({{"profiles.core.version", "4.5"},
               {"profiles.compatibility.shading_language_version", "4.5"},
               {"profiles.es.version", "OpenGL ES 3.0"},
               {"version", "3.0"}}),
         {}},
        {"versions short",
         with({{"profiles.core.version", "4.6"},
               {"profiles.compatibility.shading_language_version", "4.60"},
               {"renderer_query.max_gles2_version", "3.3"}}),
         {"profiles.compatibility.shading_language_version is \"4.50\"; the baseline needs "
          "\"4.60\" "
          "or higher",
          "profiles.core.version is \"4.5 (Core Profile) Mesa 22.3.6\"; the baseline needs \"4.6\" "
          "or higher",
          "renderer_query.max_gles2_version is \"3.2\"; the baseline needs \"3.3\" or higher"}},
        {"top-level version is the compatibility profile's",
         with({{"version", "4.6"}}),
         {"profiles.compatibility.version is \"4.5 (Compatibility Profile) Mesa 22.3.6\"; the "
          "baseline needs \"4.6\" or higher"}},
        {"a version beyond any int",
         with({{"profiles.core.version", "9999999999.0"}}),
         {"profiles.core.version is \"4.5 (Core Profile) Mesa 22.3.6\"; the baseline needs "
          "\"9999999999.0\" or higher"}},
        {"a version that wraps to a lower one in 32 bits",
         with({{"profiles.core.version", "4294967300.0"}}),
         {"profiles.core.version is \"4.5 (Core Profile) Mesa 22.3.6\"; the baseline needs "
          "\"4294967300.0\" or higher"}},
        {"extension names and keys with control characters",
         with({{"extensions", QJsonArray{"\x1b[31mRED", "GL_a\nGL_b"}}, {"limits.\x1b[2J", 1}}),
         {"extension \\x1b[31mRED is missing", "extension GL_a\\x0aGL_b is missing",
          "limits.\\x1b[2J is not reported here; the baseline needs 1"}},
        {"accelerated not needed", with({{"accelerated", false}}), {}},
        {"what a machine is goes unchecked",
         with({{"renderer", "AMD"}, {"device.vendor_id", 4098}, {"framebuffer.stencil", 16}}),
         {}},
    };
    const FactsDocument machine = Document(Fixture("machine.json"), "machine");
    for (const RequireCase& c : cases)
        EXPECT_EQ(Shortfalls(Document(c.baseline, "baseline.json"), machine), c.shortfalls)
            << c.what;
}

// The driver's 0.1f reads as 0.10000000149011612; a baseline writes 0.1.
TEST(Shortfalls, FloatLimitsCompareAtTheGLsPrecision) {
    QJsonObject machine = Fixture("machine.json");
    Set(machine, "limits.line_width_granularity", 0.10000000149011612);
    Set(machine, "limits.line_width_range", QJsonArray{0.10000000149011612, 255});
    Set(machine, "limits.max_texture_size", 16777217);
    const FactsDocument facts = Document(machine, "machine");
    const std::pair<QJsonObject, QStringList> cases[] = {
        {QJsonObject{{"line_width_granularity", 0.1}}, {}},
        {QJsonObject{{"line_width_range", QJsonArray{0.1, 255}}}, {}},
        {QJsonObject{{"line_width_granularity", 0.0999999}},
         {"limits.line_width_granularity is 0.10000000149011612; the baseline needs at most "
          "0.0999999"}},
        // An integer limit is no float: 2^24 + 1 stays above 2^24.
        {QJsonObject{{"max_texture_size", 16777216}}, {}},
        {QJsonObject{{"max_texture_size", 16777218}},
         {"limits.max_texture_size is 16777217; the baseline needs at least 16777218"}},
    };
    for (const auto& [limits, shortfalls] : cases)
        EXPECT_EQ(Shortfalls(Document(QJsonObject{{"schema_version", 2}, {"limits", limits}},
                                      "baseline.json"),
                             facts),
                  shortfalls)
            << QJsonDocument(limits).toJson(QJsonDocument::Compact).toStdString();
    QJsonObject written = machine;
    Set(written, "limits.line_width_granularity", 0.1);
    EXPECT_TRUE(Compare(Document(written, "a.json"), facts).Same());
    Set(written, "limits.max_texture_size", 16777216);
    EXPECT_FALSE(Compare(Document(written, "a.json"), facts).Same());
}

TEST(Compare, InputIsPrintedEscapedOneLineEach) {
    QJsonObject a = Fixture("machine.json");
    Set(a, "extensions", QJsonArray{"GL_EXT_abgr", "\x1b[31mRED", "GL_a\nGL_b"});
    Set(a, "renderer", "llvmpipe\u2028\u202e");
    const std::string text = ComparisonText(
        Compare(Document(a, "a\x1b]0;title\x07.json"), Document(Fixture("machine.json"), "b")));
    EXPECT_EQ(text, "A: a\\x1b]0;title\\x07.json\nB: b\n"
                    "Device and driver:\n"
                    "  renderer: A \"llvmpipe\\u2028\\u202e\", B \"llvmpipe (LLVM 15.0.6, 256 "
                    "bits)\"\n"
                    "Extensions only in A:\n  \\x1b[31mRED\n  GL_a\\x0aGL_b\n"
                    "Extensions only in B:\n  GL_ARB_multisample\n  GL_ARB_compute_shader\n");
}

TEST(Shortfalls, AMissingProfileIsOneLine) {
    QJsonObject machine = Fixture("machine.json");
    Set(machine, "profiles.core", QJsonValue::Null);
    Set(machine, "accelerated", true);
    QJsonObject baseline = Fixture("baseline.json");
    Set(baseline, "profiles.core.shading_language_version", "4.30");
    EXPECT_EQ(Shortfalls(Document(baseline, "baseline.json"), Document(machine, "machine")),
              QStringList{"profiles.core is missing here; the baseline needs "
                          "profiles.core.shading_language_version \"4.30\""});
}

TEST(Shortfalls, EveryMachineMeetsItsOwnFacts) {
    for (const char* name : {"machine.json", "version1.json"}) {
        const FactsDocument facts = Document(Fixture(name), name);
        EXPECT_EQ(Shortfalls(facts, facts), QStringList()) << name;
    }
}

TEST(CommonBaseline, WeakestOfEachAndWhatAllOffer) {
    QJsonObject weaker = Fixture("machine.json");
    Set(weaker, "extensions", QJsonArray{"GL_ARB_compute_shader", "GL_EXT_abgr", "GL_KHR_debug"});
    Set(weaker, "limits.max_lights", 4);
    Set(weaker, "limits.line_width_granularity", 0.25);
    Set(weaker, "limits.line_width_range", QJsonArray{0.5, 10});
    Set(weaker, "limits.vendor_thing", 1);
    Set(weaker, "profiles.core.version", "4.3 (Core Profile) Mesa 20.3.5");
    Set(weaker, "profiles.es", QJsonValue::Null);
    Set(weaker, "accelerated", true);
    const std::vector<FactsDocument> machines{Document(Fixture("machine.json"), "a.json"),
                                              Document(weaker, "b.json")};
    const QJsonObject common = CommonBaseline(machines);
    EXPECT_EQ(common["schema_version"], 2);
    EXPECT_EQ(common["extensions"], (QJsonArray{"GL_EXT_abgr", "GL_ARB_compute_shader"}));
    EXPECT_EQ(common["limits"], (QJsonObject{{"line_width_range", QJsonArray{1, 10}},
                                             {"line_width_granularity", 0.25},
                                             {"max_lights", 4},
                                             {"max_modelview_stack_depth", 32},
                                             {"max_projection_stack_depth", 32},
                                             {"aux_buffers", 0}}));
    const QJsonObject profiles = common["profiles"].toObject();
    EXPECT_EQ(profiles["core"]["version"], "4.3");
    EXPECT_EQ(profiles["compatibility"]["version"], "4.5");
    EXPECT_EQ(profiles["compatibility"]["shading_language_version"], "4.50");
    EXPECT_FALSE(profiles.contains("es")) << "one machine has none";
    EXPECT_FALSE(common.contains("accelerated")) << "one machine is not";
    EXPECT_FALSE(common.contains("renderer")) << "what a machine is is not offered";
    const FactsDocument baseline =
        ParseFacts(QByteArray::fromStdString(BaselineJson(common)), "common");
    for (const FactsDocument& machine : machines)
        EXPECT_EQ(Shortfalls(baseline, machine), QStringList()) << machine.source.toStdString();
}

// Keys the table does not know, in any number: each comes back exactly as
// it went in, and the baseline reads back as one that every machine meets.
TEST(CommonBaseline, KeysRoundTripExactly) {
    QJsonObject machine = Fixture("machine.json");
    QJsonObject limits = machine["limits"].toObject();
    for (int i = 0; i < 2000; ++i)
        limits.insert(QStringLiteral("vendor_limit_%1").arg(i), i);
    for (const char* key : {"", "\xC3\xA4", "with space", "\x1b[31m"})
        limits.insert(QString::fromUtf8(key), 1);
    machine["limits"] = limits;
    const FactsDocument document = Document(machine, "a.json");
    const QJsonObject common = CommonBaseline({document, document});
    EXPECT_EQ(common["limits"].toObject(), limits);
    const FactsDocument baseline =
        ParseFacts(QByteArray::fromStdString(BaselineJson(common)), "common");
    EXPECT_EQ(Shortfalls(baseline, document), QStringList());
}

TEST(CommonBaseline, AddedOneByOneAsAll) {
    QJsonObject weaker = Fixture("machine.json");
    Set(weaker, "limits.max_lights", 4);
    Set(weaker, "limits.line_width_range", QJsonArray{0.5, 10});
    Set(weaker, "profiles.core.version", "4.3 (Core Profile) Mesa 20.3.5");
    QJsonObject other = Fixture("machine.json");
    Set(other, "limits.line_width_range", QJsonArray{2, 300});
    Set(other, "extensions", QJsonArray{"GL_EXT_abgr"});
    const std::vector<FactsDocument> machines{Document(Fixture("machine.json"), "a"),
                                              Document(weaker, "b"), Document(other, "c")};
    RunningBaseline running;
    for (const FactsDocument& machine : machines)
        running.Add(machine);
    const QJsonObject common = running.Json();
    EXPECT_EQ(common["limits"]["line_width_range"], (QJsonArray{2, 10}));
    EXPECT_EQ(common["limits"]["max_lights"], 4);
    EXPECT_EQ(common["profiles"]["core"]["version"], "4.3");
    EXPECT_EQ(common["extensions"], QJsonArray{"GL_EXT_abgr"});
    EXPECT_EQ(RunningBaseline().Json(), (QJsonObject{{"schema_version", 2}}));
}

TEST(CommonBaseline, AcrossSchemaVersionsAndOfOneFile) {
    const QJsonObject common = CommonBaseline(
        {Document(Fixture("version1.json"), "v1"), Document(Fixture("machine.json"), "v2")});
    EXPECT_EQ(common["profiles"]["compatibility"]["version"], "4.5");
    EXPECT_FALSE(common["profiles"].toObject().contains("core"));
    EXPECT_EQ(CommonBaseline({Document(Fixture("baseline.json"), "b")}),
              (QJsonObject{{"schema_version", 2},
                           {"extensions", QJsonArray{"GL_ARB_compute_shader"}},
                           {"profiles", QJsonObject{{"core", QJsonObject{{"version", "4.3"}}}}},
                           {"accelerated", true}}));
}

} // namespace
