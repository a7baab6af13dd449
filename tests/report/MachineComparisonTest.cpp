/*
 * Runs pairs of facts documents through Compare and checks what the text and JSON reports say of
 * them. Most sides start as a copy of the machine.json fixture: the test edits the JSON, wraps it
 * with Document under a file name, then hands the Comparison to ComparisonText or ComparisonJson.
 * A table of cases covers the text group by group, with Lines building the expected text and Body
 * cutting the real one down to match. The later tests take the lines naming A and B, an older
 * file, the JSON form, the German text and the escaping of input. Only the German test sets
 * LC_ALL; the other expected texts are English.
 */
#include "MachineComparison.h"
#include "ComparisonReport.h"
#include "EnvScope.h"
#include "FactsFile.h"
#include "FactsFixture.h"

#include <gtest/gtest.h>

namespace {

// Ends each line with a newline, the last one too, since Body keeps the report's final newline:
// Lines({"Limits:", "  x"}) gives "Limits:\n  x\n". String literals with no comma between them
// join into one line, which is how long lines are wrapped in the cases; a comma forgotten between
// two lines would merge them.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + '\n';
    return text;
}

// One row of the table below. The fields are filled by position, so their order matters: changeA
// stands last because its default lets most rows leave it out and change B alone.
struct ComparisonCase {
    const char* what;
    // Edits B's own copy of the fixture before the comparison.
    Change changeB;
    std::string text; // after the lines naming A and B; "" where nothing is shown
    // Edits A's copy; by default A stays as the fixture has it. Rows set it where the fixture's
    // own value would not give the case, such as a 64-bit limit or a configuration table.
    Change changeA = [](QJsonObject&) {};
};

// Whether the text says that what is offered differs.
bool Different(const std::string& text) {
    // The newline in the pattern ties the match to the start of a line, so a value that happens to
    // contain the word does not count. A text that itself begins with "Different: " is found only
    // if the caller puts a newline in front.
    return text.find("\nDifferent: ") != std::string::npos;
}

// The text after the lines naming A and B.
std::string Body(const std::string& text) {
    // "A: a\nB: b\nLimits:\n" has its newlines at 4, 9 and 17; the search stops at 9 and the
    // result is "Limits:\n".
    size_t at = text.find('\n');
    // Without the check, npos + 1 would wrap to 0 and the search would start over from the
    // beginning.
    at = at == std::string::npos ? at : text.find('\n', at + 1);
    // A text with fewer than two newlines, the empty one included, gives "".
    return at == std::string::npos ? "" : text.substr(at + 1);
}

// Neither heading makes the two sides differ: rows with only these sections have no "Different:"
// line and expect Same() to hold. Where both appear, kTold comes before kHow, and kHow also
// follows the "Different:" line.
const char* const kHow = "How the facts were taken (not a difference):";
const char* const kTold = "Told on one side only (not a difference):";

// A row passes only if its whole body matches, so it also proves that the change shows nowhere
// else, for instance that a limit does not turn up among the versions as well.
TEST(Compare, ShowsEachDifferenceInItsGroup) {
    // Values that a row does not set come from the fixture, such as 8 for limits.max_lights.
    // Configurations are matched by what they offer, not by id: with A holding red 8 and red 10
    // under ids 1 and 2, and B only red 8 under id 7, the red 8 entries pair up and one of A's two
    // is left over. Ranges are judged end by end: [0.5,7] against [1,255] is wider below and
    // narrower above, so neither side is simply better.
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
             // A has 0.125 in both profiles and B now 0.25 in both, so one line naming both
             // profiles stands for the two keys and counts as one limit.
             Set(o, "limits.line_width_granularity", 0.25);
             Set(o, "profiles.core.limits.line_width_granularity", 0.25);
         },
         Lines({"Limits:",
                "  line_width_granularity (compatibility, core): A 0.125, B 0.25 "
                "(better in A)",
                "Different: 1 limit"})},
        {"a limit unalike in both profiles is a line each",
         [](QJsonObject& o) {
             // A's values agree across the profiles but B's do not, 0.25 against 0.5, so the lines
             // cannot be merged and two limits are counted.
             Set(o, "limits.line_width_granularity", 0.25);
             Set(o, "profiles.core.limits.line_width_granularity", 0.5);
         },
         Lines({"Limits:", "  limits.line_width_granularity: A 0.125, B 0.25 (better in A)",
                "  profiles.core.limits.line_width_granularity: A 0.125, B 0.5 (better in A)",
                "Different: 2 limits"})},
        {"64-bit limits to the last digit",
         Setting("limits.max_server_wait_timeout", qint64(9223372034707292158LL)),
         Lines({"Limits:",
                "  limits.max_server_wait_timeout: A 9223372034707292159, B "
                "9223372034707292158 (better in A)",
                "Different: 1 limit"}),
         Setting("limits.max_server_wait_timeout", qint64(9223372034707292159LL))},
        {"64-bit limits alike", Setting("limits.max_element_index", qint64(4294967295LL)), "",
         Setting("limits.max_element_index", qint64(4294967295LL))},
        // A configuration table by its counts, each configuration by what it
        // offers: the driver's numbering is no difference.
        {"configurations renumbered",
         Setting("egl.platforms.surfaceless.configs",
                 QJsonArray{QJsonObject{{"id", 7}, {"red", 8}}, QJsonObject{{"id", 8}, {"red", 10}}}),
         "",
         Setting("egl.platforms.surfaceless.configs",
                 QJsonArray{QJsonObject{{"id", 1}, {"red", 8}}, QJsonObject{{"id", 2}, {"red", 10}}})},
        {"configurations only one side offers",
         Setting("egl.platforms.surfaceless.configs",
                 QJsonArray{QJsonObject{{"id", 7}, {"red", 8}}}),
         Lines({"Framebuffer configurations:",
                "  egl.platforms.surfaceless.configs: A 2 configurations, 1 of them not in B; B 1 "
                "configurations, 0 of them not in A",
                "Different: 1 configuration table"}),
         Setting("egl.platforms.surfaceless.configs",
                 QJsonArray{QJsonObject{{"id", 1}, {"red", 8}}, QJsonObject{{"id", 2}, {"red", 10}}})},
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
             // The expected lines are in key order, from accelerated to renderer, not in the order
             // set here.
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
             // What was granted depends on how the context was asked for, so these two differences
             // leave the machines the same and no "Different:" line appears.
             Set(o, "framebuffer.stencil", 0);
             Set(o, "framebuffer.double_buffered", false);
         },
         Lines({kHow, "  framebuffer.double_buffered: A true, B false",
                "  framebuffer.stencil: A 8, B 0"})},
        {"X11 against no display: how the facts were taken, and what one side cannot tell",
         [](QJsonObject& o) {
             Set(o, "platform", "surfaceless");
             Set(o, "surface", "pbuffer");
             // A null section shows twice: each fact that A had in it is listed as not told in B,
             // and the section itself as only in A under kHow.
             Set(o, "renderer_query", QJsonValue::Null);
             // 4294967295 as a device id counts as not told, just like null; a later row sets one
             // against the other and expects nothing shown.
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
        {"a section one side gives as null and the other not at all",
         Setting("renderer_query", QJsonValue::Null), Lines({kHow, "  renderer_query: only in B"}),
         [](QJsonObject& o) { o.remove("renderer_query"); }},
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
             // Set first but expected last: the framebuffer's depth belongs under kHow, after the
             // line that counts the differences.
             Set(o, "framebuffer.depth", 16);
             Set(o, "limits.max_lights", 16);
             Set(o, "limits.max_lights", 16);
             // Only the core profile's range changes, so its line keeps the full key. With
             // max_lights it makes the 2 limits of the count.
             Set(o, "profiles.core.limits.line_width_range", QJsonArray{1, 2});
             Set(o, "extensions", QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr"});
             // Told on both sides, this is a version with a direction, although its section as a
             // whole belongs to how the facts were taken.
             Set(o, "renderer_query.max_core_version", "4.6");
             // A driver version counts as a device or driver fact, not as a version, and gets no
             // note on which is higher.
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
        // Both sides are loaded anew for each row, so no change carries over to the next one.
        QJsonObject a = Fixture("machine.json");
        c.changeA(a);
        QJsonObject b = Fixture("machine.json");
        c.changeB(b);
        const Comparison comparison = Compare(Document(a, "a.json"), Document(b, "b.json"));
        const std::string text = ComparisonText(comparison);
        // Takes the expected text, not the printed one, so Same() is checked on its own. A row
        // with only a kHow section expects text and yet Same(); the added newline lets Different
        // match on a first line too.
        EXPECT_EQ(comparison.Same(), !Different("\n" + c.text)) << c.what;
        // Body gives "" both for an empty report and for one that has just the lines naming A and
        // B. This check tells them apart: where nothing is to be shown, those two lines must be
        // absent as well.
        EXPECT_EQ(text.empty(), c.text.empty()) << c.what;
        EXPECT_EQ(Body(text), c.text) << c.what;
    }
}

// A and B by file, host, renderer and time of collection, as far as the file tells.
TEST(Compare, NamesEachSideByHostRendererAndTime) {
    QJsonObject a = Fixture("machine.json");
    // Of these facts only host and time reach the line naming A; the program version and the
    // kernel do not.
    Set(a, "collection",
        QJsonObject{{"program_version", "0.2.0"},
                    {"host", "werkbank"},
                    {"time", "2026-12-15T20:31:13Z"},
                    {"kernel_release", "6.1.0-18-amd64"}});
    // Gives the report a limit to show, so that a "Limits:" heading follows the names and the text
    // can be cut there.
    Set(a, "limits.max_lights", 16);
    const std::string text =
        ComparisonText(Compare(Document(a, "a.json"), Document(Fixture("version1.json"), "-")));
    // Also requires that no other group comes between the names and the limits. B has no host or
    // time to show, so its brackets hold the renderer alone.
    EXPECT_EQ(text.substr(0, text.find("\nLimits:")),
              "A: a.json (werkbank, llvmpipe (LLVM 15.0.6, 256 bits), 2026-12-15T20:31:13Z)\n"
              "B: - (llvmpipe (LLVM 15.0.6, 256 bits))")
        << text;
}

TEST(Compare, VersionOneAgainstTwoShowsWhatOneOfThemLacks) {
    const Comparison comparison = Compare(Document(Fixture("version1.json"), "v1.json"),
                                          Document(Fixture("machine.json"), "v2.json"));
    const std::string text = ComparisonText(comparison);
    // An older file tells less: what it does not tell is no difference.
    EXPECT_TRUE(comparison.Same()) << text;
    // A section that version 1 lacks altogether gets a single line without B's value, as for
    // device, while profiles.core is shown with the version B has.
    for (const char* line : {"  device: not told in A\n",
                             "  profiles.core: not told in A, B \"4.5 (Core "
                             "Profile) Mesa 22.3.6\"\n",
                             "  platform: A \"surfaceless\", B \"xcb\"\n",
                             "  framebuffer.double_buffered: A false, B true\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("profiles.compatibility.version"), std::string::npos) << text;
    // The one line for device stands for the whole section; its keys must not be listed again one
    // by one.
    EXPECT_EQ(text.find("device.vendor_id"), std::string::npos) << text;
}

TEST(Compare, JsonHasEveryGroupAndBothValues) {
    // Each change is meant for a different member of the JSON: limits, versions, extensions,
    // profile_extensions, observed and unknown. Device and framebuffer get none and must come out
    // empty.
    QJsonObject b = Fixture("machine.json");
    Set(b, "limits.max_lights", 4);
    Set(b, "profiles.core", QJsonValue::Null);
    Set(b, "extensions",
        QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr", "GL_ARB_compute_shader", "GL_KHR_debug"});
    // A's list is set to GL_KHR_debug further down, so only GL_OES_EGL_image is new in B.
    Set(b, "profiles.es.extensions", QJsonArray{"GL_OES_EGL_image", "GL_KHR_debug"});
    Set(b, "platform", "wayland");
    // Null means not told, so this belongs under "unknown" and must leave "device" empty.
    Set(b, "driver.name", QJsonValue::Null);
    QJsonObject a = Fixture("machine.json");
    Set(a, "profiles.es.extensions", QJsonArray{"GL_KHR_debug"});
    const Comparison comparison = Compare(Document(a, "a.json"), Document(b, "this machine"));
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(ComparisonJson(comparison, true)))
            .object();
    EXPECT_EQ(json["a"], "a.json");
    // With true as the second argument, b is null and the name "this machine" does not appear. The
    // key must still be there: a missing one would read as undefined, for which isNull() is false.
    EXPECT_TRUE(json["b"].isNull());
    EXPECT_EQ(json["same"], false);
    // A group without differences is written as an empty array, not left out, since an undefined
    // value would not equal QJsonArray().
    EXPECT_EQ(json["device"], QJsonArray());
    EXPECT_EQ(json["framebuffer"], QJsonArray());
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // commas inside them would split the macro's arguments.
    EXPECT_EQ(json["limits"],
              (QJsonArray{
                  QJsonObject{{"key", "limits.max_lights"}, {"a", 8}, {"b", 4}, {"better", "a"}}}));
    // What only A has carries no "b" at all; a "b" of null would make the objects unequal.
    EXPECT_EQ(json["versions"], (QJsonArray{QJsonObject{{"key", "profiles.core"},
                                                        {"a", "4.5 (Core Profile) Mesa 22.3.6"}}}));
    EXPECT_EQ(json["extensions"], (QJsonObject{{"only_in_a", QJsonArray()},
                                               {"only_in_b", QJsonArray{"GL_KHR_debug"}}}));
    EXPECT_EQ(json["profile_extensions"],
              (QJsonObject{{"profiles.es.extensions",
                            QJsonObject{{"only_in_a", QJsonArray()},
                                        {"only_in_b", QJsonArray{"GL_OES_EGL_image"}}}}}));
    EXPECT_EQ(json["observed"],
              (QJsonArray{QJsonObject{{"key", "platform"}, {"a", "xcb"}, {"b", "wayland"}}}));
    EXPECT_EQ(json["unknown"],
              (QJsonArray{QJsonObject{{"key", "driver.name"}, {"a", "llvmpipe"}}}));
}

// A section that one side lacks is shown as its file gives it, with the
// keys this program does not know, whether read from a file or not.
TEST(Compare, JsonShowsASectionOneSideLacksWhole) {
    const QJsonObject egl{{"vendor_note", "x"}, {"platforms", QJsonObject{}}};
    const QJsonObject query{{"vendor_note", QJsonArray{1, 2}}};
    QJsonObject a = Fixture("machine.json");
    Set(a, "egl", egl);
    // Replaces the fixture's whole section, so that no known query fact is left that only A tells.
    Set(a, "renderer_query", query);
    QJsonObject b = Fixture("machine.json");
    Set(b, "egl", QJsonValue::Null);
    Set(b, "renderer_query", QJsonValue::Null);
    const QByteArray text = QJsonDocument(a).toJson();
    // The same facts once straight from the object and once parsed from text, so a key that
    // parsing dropped would show in the second round.
    for (const FactsDocument& read : {Document(a, "a.json"), ParseFacts(text, "a.json")}) {
        const QJsonObject json =
            QJsonDocument::fromJson(QByteArray::fromStdString(
                                        ComparisonJson(Compare(read, Document(b, "b.json")), false)))
                .object();
        // Both sections are null in B, yet they are reported apart: egl as something B does not
        // tell, renderer_query as part of how the facts were taken. Each holds A's object whole,
        // vendor_note included.
        EXPECT_EQ(json["unknown"], (QJsonArray{QJsonObject{{"key", "egl"}, {"a", egl}}}));
        EXPECT_EQ(json["observed"],
                  (QJsonArray{QJsonObject{{"key", "renderer_query"}, {"a", query}}}));
    }
}

TEST(Compare, HeadingsAndNotesInGerman) {
    // Has to be in place before ComparisonText runs, and stays so until the test ends.
    const EnvScope all("LC_ALL", "de_DE.UTF-8");
    QJsonObject b = Fixture("machine.json");
    Set(b, "limits.max_lights", 16);
    Set(b, "extensions", QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr"});
    const std::string text =
        ComparisonText(Compare(Document(Fixture("machine.json"), "a.json"), Document(b, "b.json")));
    // Headings, notes and counted nouns are translated; keys, values and extension names stay as
    // they are.
    EXPECT_EQ(QString::fromLocal8Bit(text.c_str()),
              "A: a.json (llvmpipe (LLVM 15.0.6, 256 bits))\n"
              "B: b.json (llvmpipe (LLVM 15.0.6, 256 bits))\n"
              "Extensions nur in A:\n  GL_ARB_compute_shader\nGrenzwerte:\n"
              "  limits.max_lights: A 8, B 16 (besser in B)\n"
              "Verschieden: 1 Extension, 1 Grenzwert\n");
}

TEST(Compare, InputIsPrintedEscapedOneLineEach) {
    QJsonObject a = Fixture("machine.json");
    // Printed raw, the first odd name would colour a terminal and the second would break into two
    // lines, the latter looking like another extension.
    Set(a, "extensions", QJsonArray{"GL_EXT_abgr", "\x1b[31mRED", "GL_a\nGL_b"});
    // U+2028 separates lines and U+202E reverses the direction of the text after it, so characters
    // beyond ASCII need escaping too.
    Set(a, "renderer", "llvmpipe\u2028\u202e");
    const std::string text = ComparisonText(
        Compare(Document(a, "a\x1b]0;title\x07.json"), Document(Fixture("machine.json"), "b")));
    // The 4 extensions are two on each side, as GL_EXT_abgr is common to both. The name starting
    // with the escape character comes before GL_a, which fits the order of the raw names: 0x1b
    // sorts before "G", the printed backslash would sort after it.
    EXPECT_EQ(text, "A: a\\x1b]0;title\\x07.json (llvmpipe\\u2028\\u202e)\n"
                    "B: b (llvmpipe (LLVM 15.0.6, 256 bits))\n"
                    "Device and driver:\n"
                    "  renderer: A \"llvmpipe\\u2028\\u202e\", B \"llvmpipe (LLVM 15.0.6, 256 "
                    "bits)\"\n"
                    "Extensions only in A:\n  \\x1b[31mRED\n  GL_a\\x0aGL_b\n"
                    "Extensions only in B:\n  GL_ARB_compute_shader\n  GL_ARB_multisample\n"
                    "Different: 1 device or driver fact, 4 extensions\n");
}

} // namespace
