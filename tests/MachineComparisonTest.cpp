/*
 * Checks the comparison of two machines' facts, the list of what a machine lacks against a
 * baseline, and the baseline that several machines have in common. Tests load a fixture as JSON,
 * change single keys by dotted path and parse the result, so a case states only how it departs
 * from a known machine. Expected texts are mostly compared whole, so order and wording count.
 * Round trips tie the parts together: a baseline made from machines is written, read back and must
 * be met by them.
 */
#include "MachineComparison.h"
#include "CommonBaseline.h"
#include "ComparisonReport.h"
#include "EnvScope.h"
#include "Requirement.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Reads the file anew on each call, so a test may change its copy freely. A file that cannot be
// opened throws, since going on with an empty object would let checks fail, or pass, for the wrong
// reason.
QJsonObject Fixture(const char* name) {
    QFile file(QStringLiteral(TALMIRO_TEST_FACTS "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing: " + std::string(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Sets (or, with an undefined value, removes) the key at a dotted path.
void Set(QJsonObject& object, const QString& path, const QJsonValue& value) {
    // Only the part before the first dot is handled here; the rest goes to the recursive call. For
    // "limits.max_lights" that call sets "max_lights" in a copy of "limits".
    const QString first = path.section('.', 0, 0);
    if (!path.contains('.')) {
        // The cast gives both branches the type void. Null is a value like others here and is
        // stored; only undefined removes the key.
        value.isUndefined() ? object.remove(first) : (void)(object[first] = value);
        return;
    }
    // A key that is missing or holds no object yields an empty one, so a path is built up as it is
    // walked.
    QJsonObject child = object[first].toObject();
    Set(child, path.section('.', 1), value);
    // The child is a copy, so without this line the change would be lost.
    object[first] = child;
}

// Goes through the written form, so the parser sees the bytes a file would hold. The source is the
// name that later stands after "A:" or "B:".
FactsDocument Document(const QJsonObject& object, const QString& source) {
    return ParseFacts(QJsonDocument(object).toJson(), source);
}

using Change = std::function<void(QJsonObject&)>;

Change Setting(const QString& path, const QJsonValue& value) {
    // Captures by value, because the change runs long after the arguments of this call are gone.
    return [path, value](QJsonObject& o) { Set(o, path, value); };
}

// Ends each line with a line break, the last one too, as the printed text does.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + '\n';
    return text;
}

// The change to A comes last and does nothing by default, so a case names it only when A also
// departs from the fixture.
struct ComparisonCase {
    const char* what;
    Change changeB;
    std::string text; // after the lines naming A and B; "" where nothing is shown
    Change changeA = [](QJsonObject&) {};
};

// Whether the text says that what is offered differs.
bool Different(const std::string& text) {
    // The line break in front ties the match to the start of a line, so the headings that say
    // "(not a difference)" and values in the text do not count.
    return text.find("\nDifferent: ") != std::string::npos;
}

// The text after the lines naming A and B.
std::string Body(const std::string& text) {
    // Cuts after the second line break: "A: x\nB: y\nLimits:\n" leaves "Limits:\n". A text with
    // fewer than two lines leaves nothing.
    size_t at = text.find('\n');
    // The search goes on only if a first line break was found, since npos + 1 wraps to 0 and would
    // start again at the front.
    at = at == std::string::npos ? at : text.find('\n', at + 1);
    return at == std::string::npos ? "" : text.substr(at + 1);
}

// Lines under these two headings are shown but not counted: a case with nothing else has no
// "Different:" line, and Same() must be true for it.
const char* const kHow = "How the facts were taken (not a difference):";
const char* const kTold = "Told on one side only (not a difference):";

// Runs each case from the same fixture and fixes how a difference is judged. Most lights win but
// the smallest granularity does. A range is judged at both ends: against [1,255], [0.5,7] starts
// lower, which is better in B, and ends lower, which is better in A, so neither side wins as a
// whole. A limit with no known direction is shown without a verdict, and a version with the same
// number but another driver text is listed without a "higher" note.
TEST(Compare, ShowsEachDifferenceInItsGroup) {
    const ComparisonCase cases[] = {
        {"identical", [](QJsonObject&) {}, ""},
        {"another configuration of the same machine", Setting("framebuffer.config_id", 7),
         Lines({kHow, "  framebuffer.config_id: A 33, B 7"})},
        {"extension added",
         Setting("extensions", QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr",
                                          "GL_ARB_compute_shader", "GL_KHR_debug"}),
         Lines({"Extensions only in B:", "  GL_KHR_debug", "Different: 1 extension"})},
        {"extensions removed, listed by name",
         Setting("extensions", QJsonArray{"GL_ARB_multisample"}),
         Lines({"Extensions only in A:", "  GL_ARB_compute_shader", "  GL_EXT_abgr",
                "Different: 2 extensions"})},
        {"the core profile's own list",
         Setting("profiles.core.extensions", QJsonArray{"GL_ARB_gpu_shader_int64", "GL_KHR_debug"}),
         Lines({"profiles.core.extensions only in B:", "  GL_ARB_gpu_shader_int64",
                "Different: 1 extension"}),
         Setting("profiles.core.extensions", QJsonArray{"GL_KHR_debug"})},
        {"higher is better, B higher", Setting("limits.max_lights", 16),
         Lines({"Limits:", "  limits.max_lights: A 8, B 16 (better in B)", "Different: 1 limit"})},
        {"higher is better, B lower", Setting("limits.max_lights", 4),
         Lines({"Limits:", "  limits.max_lights: A 8, B 4 (better in A)", "Different: 1 limit"})},
        {"lower is better, B lower", Setting("limits.line_width_granularity", 0.0625),
         Lines({"Limits:", "  limits.line_width_granularity: A 0.125, B 0.0625 (better in B)",
                "Different: 1 limit"})},
        {"lower is better, B higher", Setting("limits.line_width_granularity", 0.5),
         Lines({"Limits:", "  limits.line_width_granularity: A 0.125, B 0.5 (better in A)",
                "Different: 1 limit"})},
        {"range narrower in B", Setting("limits.line_width_range", QJsonArray{1, 7}),
         Lines({"Limits:", "  limits.line_width_range: A [1,255], B [1,7] (better in A)",
                "Different: 1 limit"})},
        {"range wider in B", Setting("limits.line_width_range", QJsonArray{0.5, 255}),
         Lines({"Limits:", "  limits.line_width_range: A [1,255], B [0.5,255] (better in B)",
                "Different: 1 limit"})},
        {"range wider at one end, narrower at the other",
         Setting("limits.line_width_range", QJsonArray{0.5, 7}),
         Lines({"Limits:",
                "  limits.line_width_range: A [1,255], B [0.5,7] (some values better "
                "in A, some in B)",
                "Different: 1 limit"})},
        {"core profile's limit", Setting("profiles.core.limits.line_width_granularity", 0.25),
         Lines({"Limits:",
                "  profiles.core.limits.line_width_granularity: A 0.125, B 0.25 "
                "(better in A)",
                "Different: 1 limit"})},
        {"a limit alike in both profiles is one line",
         [](QJsonObject& o) {
             // The same change in the top-level limits and in the core profile gives one joint
             // line that counts as one limit. If they differed, as in the case before last, the
             // core profile's limit would have a line of its own.
             Set(o, "limits.line_width_granularity", 0.25);
             Set(o, "profiles.core.limits.line_width_granularity", 0.25);
         },
         Lines({"Limits:",
                "  line_width_granularity (compatibility, core): A 0.125, B 0.25 "
                "(better in A)",
                "Different: 1 limit"})},
        {"64-bit limits to the last digit",
         Setting("limits.max_server_wait_timeout", qint64(9223372034707292158LL)),
         Lines({"Limits:",
                "  limits.max_server_wait_timeout: A 9223372034707292159, B "
                "9223372034707292158 (better in A)",
                "Different: 1 limit"}),
         Setting("limits.max_server_wait_timeout", qint64(9223372034707292159LL))},
        {"64-bit limits alike", Setting("limits.max_element_index", qint64(4294967295LL)), "",
         Setting("limits.max_element_index", qint64(4294967295LL))},
        {"limit the table does not know", Setting("limits.vendor_thing", 3),
         Lines({"Limits:", "  limits.vendor_thing: only in B (3)", "Different: 1 limit"})},
        {"limit the table does not know, in both", Setting("limits.vendor_thing", 3),
         Lines({"Limits:", "  limits.vendor_thing: A 4, B 3 (which is better is unknown)",
                "Different: 1 limit"}),
         Setting("limits.vendor_thing", 4)},
        {"version up", Setting("profiles.core.version", "4.6 (Core Profile) Mesa 23.1.0"),
         Lines({"Versions:",
                "  profiles.core.version: A \"4.5 (Core Profile) Mesa 22.3.6\", B "
                "\"4.6 (Core Profile) Mesa 23.1.0\" (higher in B)",
                "Different: 1 version"})},
        {"version down", Setting("profiles.es.shading_language_version", "OpenGL ES GLSL ES 3.10"),
         Lines({"Versions:",
                "  profiles.es.shading_language_version: A \"OpenGL ES GLSL ES "
                "3.20\", B \"OpenGL ES GLSL ES 3.10\" (higher in A)",
                "Different: 1 version"})},
        {"same version number, another driver",
         Setting("profiles.core.version", "4.5 (Core Profile) Mesa 23.0.0"),
         Lines({"Versions:",
                "  profiles.core.version: A \"4.5 (Core Profile) Mesa 22.3.6\", B "
                "\"4.5 (Core Profile) Mesa 23.0.0\"",
                "Different: 1 version"})},
        {"core profile gone", Setting("profiles.core", QJsonValue::Null),
         Lines({"Versions:", "  profiles.core: only in A (\"4.5 (Core Profile) Mesa 22.3.6\")",
                "Different: 1 version"})},
        {"device and driver changed",
         [](QJsonObject& o) {
             // Four keys change and four facts are counted. The lines come out in the order of
             // their keys, not in the order set here, and "accelerated" belongs to this group
             // although it is a top-level key.
             Set(o, "renderer", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)");
             Set(o, "device.vendor_id", 4098);
             Set(o, "driver.name", "radeonsi");
             Set(o, "accelerated", true);
         },
         Lines({"Device and driver:", "  accelerated: A false, B true",
                "  device.vendor_id: A 65535, B 4098",
                "  driver.name: A \"llvmpipe\", B \"radeonsi\"",
                "  renderer: A \"llvmpipe (LLVM 15.0.6, 256 bits)\", B \"AMD Radeon RX 6600 "
                "(radeonsi, navi23, LLVM 15.0.6)\"",
                "Different: 4 device or driver facts"})},
        {"the framebuffer granted is how the facts were taken",
         [](QJsonObject& o) {
             // Changes the framebuffer alone, so no "Different:" line may appear.
             Set(o, "framebuffer.stencil", 0);
             Set(o, "framebuffer.double_buffered", false);
         },
         Lines({kHow, "  framebuffer.double_buffered: A true, B false",
                "  framebuffer.stencil: A 8, B 0"})},
        {"X11 against no display: how the facts were taken, and what one side cannot tell",
         [](QJsonObject& o) {
             Set(o, "platform", "surfaceless");
             Set(o, "surface", "pbuffer");
             // With the whole query gone, each of its five keys is listed as not told, and the
             // query itself once more among the lines on how the facts were taken.
             Set(o, "renderer_query", QJsonValue::Null);
             // This id is treated like null, as not told; a later case sets it against null and
             // expects no line at all. It needs 64 bits because it does not fit into a signed
             // 32-bit int.
             Set(o, "device.device_id", qint64(0xFFFFFFFFLL));
             Set(o, "device.software", QJsonValue::Null);
             Set(o, "driver.version", QJsonValue::Null);
         },
         Lines({kTold, "  device.device_id: A 65535, not told in B",
                "  device.software: A true, not told in B",
                "  driver.version: A \"22.3.6\", not told in B",
                "  renderer_query.max_compatibility_version: A \"4.5\", not told in B",
                "  renderer_query.max_core_version: A \"4.5\", not told in B",
                "  renderer_query.max_gles1_version: A \"1.1\", not told in B",
                "  renderer_query.max_gles2_version: A \"3.2\", not told in B",
                "  renderer_query.preferred_profile: A \"core\", not told in B", kHow,
                "  platform: A \"xcb\", B \"surfaceless\"", "  renderer_query: only in A",
                "  surface: A \"window\", B \"pbuffer\""})},
        {"unknown on both sides is nothing to show",
         Setting("device.device_id", qint64(0xFFFFFFFFLL)), "",
         Setting("device.device_id", QJsonValue::Null)},
        {"whether a device is the one in use is how the facts were taken",
         Setting("devices", QJsonArray{QJsonObject{{"software", true},
                                                   {"drm_render_node", QJsonValue::Null},
                                                   {"driver", "swrast"},
                                                   {"in_use", QJsonValue::Null}}}),
         ""},
        {"groups in their order, then what differs, then how the facts were taken",
         [](QJsonObject& o) {
             // The keys are set out of order on purpose of the case: the text must still run from
             // device through versions, extensions and limits to the count, and only then to the
             // framebuffer.
             Set(o, "framebuffer.depth", 16);
             Set(o, "limits.max_lights", 16);
             Set(o, "limits.max_lights", 16);
             // The fixture's core range is [1,1], so [1,2] reaches further at its upper end and is
             // better.
             Set(o, "profiles.core.limits.line_width_range", QJsonArray{1, 2});
             Set(o, "extensions", QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr"});
             Set(o, "renderer_query.max_core_version", "4.6");
             Set(o, "driver.version", "23.0.0");
         },
         Lines({"Device and driver:", "  driver.version: A \"22.3.6\", B \"23.0.0\"", "Versions:",
                "  renderer_query.max_core_version: A \"4.5\", B \"4.6\" (higher in B)",
                "Extensions only in A:", "  GL_ARB_compute_shader",
                "Limits:", "  limits.max_lights: A 8, B 16 (better in B)",
                "  profiles.core.limits.line_width_range: A [1,1], B [1,2] (better in B)",
                "Different: 1 device or driver fact, 1 version, 1 extension, 2 limits", kHow,
                "  framebuffer.depth: A 24, B 16"})},
    };
    for (const ComparisonCase& c : cases) {
        // Both sides start from copies of their own, so a change to one does not reach the other.
        QJsonObject a = Fixture("machine.json");
        c.changeA(a);
        QJsonObject b = Fixture("machine.json");
        c.changeB(b);
        const Comparison comparison = Compare(Document(a, "a.json"), Document(b, "b.json"));
        const std::string text = ComparisonText(comparison);
        // Same() and the text must agree. The line break put in front lets Different() find the
        // count even if it were the first line.
        EXPECT_EQ(comparison.Same(), !Different("\n" + c.text)) << c.what;
        // Body() gives the same empty result for no text and for the two naming lines alone. This
        // check tells them apart: with nothing to show, not even A and B are named.
        EXPECT_EQ(text.empty(), c.text.empty()) << c.what;
        EXPECT_EQ(Body(text), c.text) << c.what;
    }
}

// A and B by file, host, renderer and time of collection, as far as the file tells.
TEST(Compare, NamesEachSideByHostRendererAndTime) {
    // Host and time come from "collection". The older file has no such facts, so its line holds
    // the renderer alone, and its source "-" is printed as it stands.
    QJsonObject a = Fixture("machine.json");
    Set(a, "collection",
        QJsonObject{{"program_version", "0.2.0"},
                    {"host", "werkbank"},
                    {"time", "2026-12-15T20:31:13Z"},
                    {"kernel_release", "6.1.0-18-amd64"}});
    // Gives the text a "Limits:" heading, which marks where the two naming lines end and the cut
    // below is made.
    Set(a, "limits.max_lights", 16);
    const std::string text =
        ComparisonText(Compare(Document(a, "a.json"), Document(Fixture("version1.json"), "-")));
    EXPECT_EQ(text.substr(0, text.find("\nLimits:")),
              "A: a.json (werkbank, llvmpipe (LLVM 15.0.6, 256 bits), 2026-12-15T20:31:13Z)\n"
              "B: - (llvmpipe (LLVM 15.0.6, 256 bits))")
        << text;
}

TEST(Compare, VersionOneAgainstTwoShowsWhatOneOfThemLacks) {
    // The two fixtures differ in platform and framebuffer, and the older one does not tell some
    // facts, yet none of this counts: Same() stays true while the text is not empty.
    const Comparison comparison = Compare(Document(Fixture("version1.json"), "v1.json"),
                                          Document(Fixture("machine.json"), "v2.json"));
    const std::string text = ComparisonText(comparison);
    // An older file tells less: what it does not tell is no difference.
    EXPECT_TRUE(comparison.Same()) << text;
    // Each pattern ends in a line break, so nothing may follow it on its line.
    for (const char* line : {"  device: not told in A\n",
                             "  profiles.core: not told in A, B \"4.5 (Core "
                             "Profile) Mesa 22.3.6\"\n",
                             "  platform: A \"surfaceless\", B \"xcb\"\n",
                             "  framebuffer.double_buffered: A false, B true\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Both files yield the same compatibility version, so it must not appear.
    EXPECT_EQ(text.find("profiles.compatibility.version"), std::string::npos) << text;
    // A device missing as a whole is one line, "device: not told in A", and not one for each of
    // its keys.
    EXPECT_EQ(text.find("device.vendor_id"), std::string::npos) << text;
}

TEST(Compare, JsonHasEveryGroupAndBothValues) {
    QJsonObject b = Fixture("machine.json");
    // Lights fall from 8 to 4, so side A must be named as the better one.
    Set(b, "limits.max_lights", 4);
    Set(b, "profiles.core", QJsonValue::Null);
    Set(b, "extensions",
        QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr", "GL_ARB_compute_shader", "GL_KHR_debug"});
    // B has a source here, and still the JSON must not show it, because of the flag passed below.
    const Comparison comparison =
        Compare(Document(Fixture("machine.json"), "a.json"), Document(b, "this machine"));
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(ComparisonJson(comparison, true)))
            .object();
    EXPECT_EQ(json["a"], "a.json");
    // The second argument of ComparisonJson is true, which makes the name of B null instead of
    // "this machine".
    EXPECT_TRUE(json["b"].isNull());
    EXPECT_EQ(json["same"], false);
    // Groups without a difference are there as empty arrays, so a reader need not ask whether the
    // key exists.
    EXPECT_EQ(json["device"], QJsonArray());
    EXPECT_EQ(json["framebuffer"], QJsonArray());
    EXPECT_EQ(json["limits"],
              (QJsonArray{
                  QJsonObject{{"key", "limits.max_lights"}, {"a", 8}, {"b", 4}, {"better", "a"}}}));
    // A profile found only in A is told by its version, and the "b" key is left out rather than
    // set to null.
    EXPECT_EQ(json["versions"], (QJsonArray{QJsonObject{{"key", "profiles.core"},
                                                        {"a", "4.5 (Core Profile) Mesa 22.3.6"}}}));
    // Extensions are an object of two lists, one for each side, and the empty one is written too.
    EXPECT_EQ(json["extensions"], (QJsonObject{{"only_in_a", QJsonArray()},
                                               {"only_in_b", QJsonArray{"GL_KHR_debug"}}}));
}

TEST(Compare, HeadingsAndNotesInGerman) {
    // Stays in force to the end of the test, so it covers the comparison and the making of the
    // text.
    const EnvScope all("LC_ALL", "de_DE.UTF-8");
    QJsonObject b = Fixture("machine.json");
    Set(b, "limits.max_lights", 16);
    Set(b, "extensions", QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr"});
    const std::string text =
        ComparisonText(Compare(Document(Fixture("machine.json"), "a.json"), Document(b, "b.json")));
    // Headings, notes and the words in the count are German; the keys and the extension names stay
    // as they are in the files.
    EXPECT_EQ(QString::fromLocal8Bit(text.c_str()),
              "A: a.json (llvmpipe (LLVM 15.0.6, 256 bits))\n"
              "B: b.json (llvmpipe (LLVM 15.0.6, 256 bits))\n"
              "Extensions nur in A:\n  GL_ARB_compute_shader\nGrenzwerte:\n"
              "  limits.max_lights: A 8, B 16 (besser in B)\n"
              "Verschieden: 1 Extension, 1 Grenzwert\n");
}

// The expected lines in their order; an empty list means that the machine meets the baseline.
struct RequireCase {
    const char* what;
    QJsonObject baseline;
    QStringList shortfalls;
};

// Sets many baselines against the unchanged fixture. Meeting a limit follows its direction: 8
// lights satisfy 8 but not 16, and a granularity of 0.125 satisfies 0.5 but not 0.0625. A range
// has to cover the one asked for: [1,255] covers [1,10], but [0.5,10] begins below it. Facts about
// what a machine is, such as its renderer, vendor or framebuffer, are not demands, and neither is
// "accelerated" when it is false.
TEST(Shortfalls, OneLinePerWhatTheMachineLacks) {
    const QJsonObject none{{"schema_version", 2}};
    // Each baseline starts as a copy of the empty one, so it carries the schema version, and the
    // dotted paths add the nested objects.
    auto with = [&none](std::initializer_list<std::pair<QString, QJsonValue>> keys) {
        QJsonObject baseline = none;
        for (const auto& [path, value] : keys)
            Set(baseline, path, value);
        return baseline;
    };
    // Two cases ask for versions too large for an int. 4294967300 is 2^32 + 4, so cut to 32 bits
    // it would become 4, and a machine with 4.5 would seem to meet it; it must be reported as
    // short. Where several versions fall short, the lines follow the order of the keys:
    // compatibility comes before core although the case names core first. Control characters in
    // names come out as escapes, so a name with a line break still takes one line.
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
    // Parsed once and shared, since the cases change only the baseline.
    const FactsDocument machine = Document(Fixture("machine.json"), "machine");
    for (const RequireCase& c : cases)
        EXPECT_EQ(Shortfalls(Document(c.baseline, "baseline.json"), machine), c.shortfalls)
            << c.what;
}

// The driver's 0.1f reads as 0.10000000149011612; a baseline writes 0.1.
TEST(Shortfalls, FloatLimitsCompareAtTheGLsPrecision) {
    QJsonObject machine = Fixture("machine.json");
    // The float 0.1f widened to double, as a driver's value arrives. Smaller is better here, so
    // compared as doubles it would miss a baseline of 0.1 by a hair.
    Set(machine, "limits.line_width_granularity", 0.10000000149011612);
    Set(machine, "limits.line_width_range", QJsonArray{0.10000000149011612, 255});
    // 2^24 + 1, the first whole number a float cannot hold; as a float it would become 16777216.
    Set(machine, "limits.max_texture_size", 16777217);
    const FactsDocument facts = Document(machine, "machine");
    // 0.1 and the machine's value round to the same float, so the first two cases are met.
    // 0.0999999 rounds to a smaller float and stays a real demand, and the message shows the
    // machine's value with all its digits.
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
    // Compare must see the two spellings of 0.1 as equal too, or one machine would differ from
    // itself after being written by hand.
    EXPECT_TRUE(Compare(Document(written, "a.json"), facts).Same());
    // Rounded to float, 16777216 and 16777217 would be equal; as integers they must still count as
    // different.
    Set(written, "limits.max_texture_size", 16777216);
    EXPECT_FALSE(Compare(Document(written, "a.json"), facts).Same());
}

TEST(Compare, InputIsPrintedEscapedOneLineEach) {
    // Puts control characters into each place that comes from outside: the extension names, the
    // renderer and the name of the source. Unescaped they could steer a terminal or break a line
    // in two.
    QJsonObject a = Fixture("machine.json");
    Set(a, "extensions", QJsonArray{"GL_EXT_abgr", "\x1b[31mRED", "GL_a\nGL_b"});
    Set(a, "renderer", "llvmpipe\u2028\u202e");
    const std::string text = ComparisonText(
        Compare(Document(a, "a\x1b]0;title\x07.json"), Document(Fixture("machine.json"), "b")));
    // Of the three names in A only GL_EXT_abgr is also in B. Two are left on each side, which
    // makes the 4 extensions counted at the end.
    EXPECT_EQ(text, "A: a\\x1b]0;title\\x07.json (llvmpipe\\u2028\\u202e)\n"
                    "B: b (llvmpipe (LLVM 15.0.6, 256 bits))\n"
                    "Device and driver:\n"
                    "  renderer: A \"llvmpipe\\u2028\\u202e\", B \"llvmpipe (LLVM 15.0.6, 256 "
                    "bits)\"\n"
                    "Extensions only in A:\n  \\x1b[31mRED\n  GL_a\\x0aGL_b\n"
                    "Extensions only in B:\n  GL_ARB_compute_shader\n  GL_ARB_multisample\n"
                    "Different: 1 device or driver fact, 4 extensions\n");
}

// The same machine as it looks without a display: EGL tells no renderer
// query and no acceleration; its core profile lists extensions of its own.
QJsonObject WithoutDisplay() {
    QJsonObject machine = Fixture("machine.json");
    Set(machine, "platform", "surfaceless");
    Set(machine, "surface", "pbuffer");
    // Null here means that the platform cannot tell, which is reported in other words than a value
    // that falls short.
    Set(machine, "renderer_query", QJsonValue::Null);
    Set(machine, "accelerated", QJsonValue::Null);
    // 2^32 - 1 needs 64 bits; the cases ask for exactly this number and for one more.
    Set(machine, "limits.max_element_index", qint64(4294967295LL));
    // GL_ARB_gpu_shader_int64 is in this list and not in the top-level one, which lets the cases
    // see which list was searched.
    Set(machine, "profiles.core.extensions", QJsonArray{"GL_ARB_gpu_shader_int64", "GL_KHR_debug"});
    Set(machine, "profiles.es.extensions", QJsonArray{"GL_OES_EGL_image"});
    return machine;
}

TEST(Shortfalls, ExtensionsByProfileAndWhatThePlatformCannotTell) {
    // The cases separate three answers: met, missing, and cannot be told here. The last one names
    // the platform, so the reader knows that the machine may well have what is asked for.
    const FactsDocument machine = Document(WithoutDisplay(), "machine");
    // The top-level demand is met because one extension is in the core list and the other in the
    // top-level list. A demand on one profile is stricter: GL_EXT_abgr is not in the core list and
    // so is missing there, and ES is not helped by what core has. Two demands on the untold query
    // give one line, which names the first of them.
    const std::pair<QJsonObject, QStringList> cases[] = {
        // The top-level list is met by any desktop profile.
        {QJsonObject{{"extensions", QJsonArray{"GL_ARB_gpu_shader_int64", "GL_EXT_abgr"}}}, {}},
        {QJsonObject{{"profiles", QJsonObject{{"core", QJsonObject{{"extensions",
                                                                    QJsonArray{"GL_EXT_abgr"}}}}}}},
         {"extension GL_EXT_abgr is missing in profiles.core"}},
        {QJsonObject{{"profiles",
                      QJsonObject{{"es", QJsonObject{{"extensions",
                                                      QJsonArray{"GL_ARB_gpu_shader_int64"}}}}}}},
         {"extension GL_ARB_gpu_shader_int64 is missing in profiles.es"}},
        {QJsonObject{{"renderer_query", QJsonObject{{"max_compatibility_version", "3.3"},
                                                    {"max_core_version", "3.3"}}}},
         {"renderer_query cannot be told here (surfaceless); the baseline needs "
          "renderer_query.max_compatibility_version \"3.3\""}},
        {QJsonObject{{"accelerated", true}},
         {"accelerated cannot be told here (surfaceless); the baseline needs true"}},
        {QJsonObject{{"limits", QJsonObject{{"max_element_index", qint64(4294967295LL)}}}}, {}},
        {QJsonObject{{"limits", QJsonObject{{"max_element_index", qint64(4294967296LL)}}}},
         {"limits.max_element_index is 4294967295; the baseline needs at least 4294967296"}},
    };
    // Takes a copy of each pair, because the schema version is added to the baseline before it is
    // parsed.
    for (auto [baseline, shortfalls] : cases) {
        baseline["schema_version"] = 2;
        EXPECT_EQ(Shortfalls(Document(baseline, "baseline.json"), machine), shortfalls)
            << QJsonDocument(baseline).toJson(QJsonDocument::Compact).toStdString();
    }
}

// The README's recipe: a baseline from desktops holds on the same machine
// without a display, and what only some platforms tell is left out of it.
TEST(CommonBaseline, OfDesktopsHoldsWithoutADisplay) {
    QJsonObject desktop = Fixture("machine.json");
    // The same limit that WithoutDisplay() sets, so the baseline made here can be met there.
    Set(desktop, "limits.max_element_index", qint64(4294967295LL));
    Set(desktop, "profiles.core.extensions", QJsonArray{"GL_ARB_gpu_shader_int64"});
    const QJsonObject common = CommonBaseline({Document(desktop, "x11.json")});
    // Had the query been kept, the check at the end would report it as something that cannot be
    // told without a display.
    EXPECT_FALSE(common.contains("renderer_query"));
    EXPECT_FALSE(common.contains("platform"));
    EXPECT_FALSE(common.contains("framebuffer"));
    // Read as an integer, since toInt() would not hold the number.
    EXPECT_EQ(common["limits"]["max_element_index"].toInteger(), 4294967295LL);
    EXPECT_EQ(common["profiles"]["core"]["extensions"], (QJsonArray{"GL_ARB_gpu_shader_int64"}));
    // The baseline is written and parsed before use, so the check covers the form in which it
    // would be kept in a file.
    EXPECT_EQ(Shortfalls(ParseFacts(QByteArray::fromStdString(BaselineJson(common)), "common"),
                         Document(WithoutDisplay(), "machine")),
              QStringList());
}

TEST(Shortfalls, AMissingProfileIsOneLine) {
    QJsonObject machine = Fixture("machine.json");
    Set(machine, "profiles.core", QJsonValue::Null);
    // The baseline needs acceleration as well; meeting it here leaves the missing profile as the
    // only shortfall.
    Set(machine, "accelerated", true);
    QJsonObject baseline = Fixture("baseline.json");
    // The baseline now asks for two things in the core profile, its version and its shading
    // language. Still one line is expected, which names the demand that comes first by key.
    Set(baseline, "profiles.core.shading_language_version", "4.30");
    EXPECT_EQ(Shortfalls(Document(baseline, "baseline.json"), Document(machine, "machine")),
              QStringList{"profiles.core is missing here; the baseline needs "
                          "profiles.core.shading_language_version \"4.30\""});
}

TEST(Shortfalls, EveryMachineMeetsItsOwnFacts) {
    // Used as its own baseline, each fixture must come out even, the older one with fewer facts
    // too.
    for (const char* name : {"machine.json", "version1.json"}) {
        const FactsDocument facts = Document(Fixture(name), name);
        EXPECT_EQ(Shortfalls(facts, facts), QStringList()) << name;
    }
}

TEST(CommonBaseline, WeakestOfEachAndWhatAllOffer) {
    // Weaker in most ways, but not in all: its range begins lower and it has an extension the
    // fixture lacks, so the result cannot simply be a copy of either machine.
    QJsonObject weaker = Fixture("machine.json");
    Set(weaker, "extensions", QJsonArray{"GL_ARB_compute_shader", "GL_EXT_abgr", "GL_KHR_debug"});
    Set(weaker, "limits.max_lights", 4);
    Set(weaker, "limits.line_width_granularity", 0.25);
    Set(weaker, "limits.line_width_range", QJsonArray{0.5, 10});
    // Known to one machine only, so it may not turn up in the common limits.
    Set(weaker, "limits.vendor_thing", 1);
    Set(weaker, "profiles.core.version", "4.3 (Core Profile) Mesa 20.3.5");
    Set(weaker, "profiles.es", QJsonValue::Null);
    Set(weaker, "accelerated", true);
    const std::vector<FactsDocument> machines{Document(Fixture("machine.json"), "a.json"),
                                              Document(weaker, "b.json")};
    const QJsonObject common = CommonBaseline(machines);
    EXPECT_EQ(common["schema_version"], 2);
    // The names both machines have, in the order of the first one; the second lists them the other
    // way round.
    EXPECT_EQ(common["extensions"], (QJsonArray{"GL_EXT_abgr", "GL_ARB_compute_shader"}));
    // Each limit takes the weaker value by its own direction: the smaller number of lights, 4, but
    // the larger granularity, 0.25. The ranges [1,255] and [0.5,10] leave the part both cover,
    // [1,10].
    EXPECT_EQ(common["limits"], (QJsonObject{{"line_width_range", QJsonArray{1, 10}},
                                             {"line_width_granularity", 0.25},
                                             {"max_lights", 4},
                                             {"max_modelview_stack_depth", 32},
                                             {"max_projection_stack_depth", 32},
                                             {"aux_buffers", 0}}));
    const QJsonObject profiles = common["profiles"].toObject();
    // Cut down to its number, since the driver's text behind it belongs to one machine.
    EXPECT_EQ(profiles["core"]["version"], "4.3");
    EXPECT_EQ(profiles["compatibility"]["version"], "4.5");
    EXPECT_EQ(profiles["compatibility"]["shading_language_version"], "4.50");
    EXPECT_FALSE(profiles.contains("es")) << "one machine has none";
    EXPECT_FALSE(common.contains("accelerated")) << "one machine is not";
    EXPECT_FALSE(common.contains("renderer")) << "what a machine is is not offered";
    const FactsDocument baseline =
        ParseFacts(QByteArray::fromStdString(BaselineJson(common)), "common");
    // The weakest of all values has to be within reach of each machine it was taken from.
    for (const FactsDocument& machine : machines)
        EXPECT_EQ(Shortfalls(baseline, machine), QStringList()) << machine.source.toStdString();
}

// Keys the table does not know, in any number: each comes back exactly as
// it went in, and the baseline reads back as one that every machine meets.
TEST(CommonBaseline, KeysRoundTripExactly) {
    QJsonObject machine = Fixture("machine.json");
    // The keys are put into a copy of the limits directly, not by Set(), which would copy and
    // store the whole object for each of them.
    QJsonObject limits = machine["limits"].toObject();
    for (int i = 0; i < 2000; ++i)
        limits.insert(QStringLiteral("vendor_limit_%1").arg(i), i);
    // An empty key, one beyond ASCII, one with a blank and one with a control character. Printed
    // messages escape such names, but the written baseline must give them back unchanged.
    for (const char* key : {"", "\xC3\xA4", "with space", "\x1b[31m"})
        limits.insert(QString::fromUtf8(key), 1);
    machine["limits"] = limits;
    const FactsDocument document = Document(machine, "a.json");
    // With the same document twice, the weaker of two equal values is that value, so the limits
    // must come out just as they went in.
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
    // This range starts highest and ends highest. Together with [1,255] and [0.5,10] the common
    // part is [2,10], with each end set by a different machine.
    Set(other, "limits.line_width_range", QJsonArray{2, 300});
    Set(other, "extensions", QJsonArray{"GL_EXT_abgr"});
    const std::vector<FactsDocument> machines{Document(Fixture("machine.json"), "a"),
                                              Document(weaker, "b"), Document(other, "c")};
    // Takes in one machine at a time and holds only the result so far, so the files need not all
    // be in memory together.
    RunningBaseline running;
    for (const FactsDocument& machine : machines)
        running.Add(machine);
    const QJsonObject common = running.Json();
    EXPECT_EQ(common["limits"]["line_width_range"], (QJsonArray{2, 10}));
    EXPECT_EQ(common["limits"]["max_lights"], 4);
    EXPECT_EQ(common["profiles"]["core"]["version"], "4.3");
    EXPECT_EQ(common["extensions"], QJsonArray{"GL_EXT_abgr"});
    // With no machine added there is nothing in common but the schema version.
    EXPECT_EQ(RunningBaseline().Json(), (QJsonObject{{"schema_version", 2}}));
}

TEST(CommonBaseline, AcrossSchemaVersionsAndOfOneFile) {
    const QJsonObject common = CommonBaseline(
        {Document(Fixture("version1.json"), "v1"), Document(Fixture("machine.json"), "v2")});
    // The compatibility version survives because both files yield it; the core profile, which the
    // older one does not tell, is dropped.
    EXPECT_EQ(common["profiles"]["compatibility"]["version"], "4.5");
    EXPECT_FALSE(common["profiles"].toObject().contains("core"));
    // A baseline made from one file that is itself a baseline comes back with the same demands.
    EXPECT_EQ(CommonBaseline({Document(Fixture("baseline.json"), "b")}),
              (QJsonObject{{"schema_version", 2},
                           {"extensions", QJsonArray{"GL_ARB_compute_shader"}},
                           {"profiles", QJsonObject{{"core", QJsonObject{{"version", "4.3"}}}}},
                           {"accelerated", true}}));
}

} // namespace
