/*
 * Weighs a baseline, a JSON description of what a machine must offer, against the facts of a
 * machine, and checks both the findings and the words they are put in. Most tests build the two
 * sides from fixtures changed through dotted paths with Set, wrap them with Document and compare
 * the whole list of lines from Shortfalls. The later ones look beneath those lines:
 * BaselineTrouble judges whether a baseline can gate at all, without a machine, Weigh gives
 * results with their reasons, and the printers turn one Verdict into lines, JSON, JUnit XML or CI
 * annotations. Expected texts are exact, so wording, order and number format are held fixed too.
 */
#include "Requirement.h"
#include "EnvScope.h"
#include "FactsFixture.h"
#include "MachineComparison.h"
#include "Version.h"

#include <QJsonDocument>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// One row of a table: a baseline and the complete list of lines it must give, in order. An empty
// list means that the baseline is met; what is printed on failure to tell which row it was.
struct RequireCase {
    const char* what;
    QJsonObject baseline;
    QStringList shortfalls;
};

// The machine is the unchanged machine.json, whose values show in the expected lines. The
// direction of the comparison depends on the limit: 8 lights meet a need of 8 but not of 16, while
// a granularity of 0.125 meets 0.5 but not 0.0625, because there smaller is better. A range has to
// enclose the needed one: [1,255] encloses [1,10], but not [0.5,10], since it starts above 0.5.
TEST(Shortfalls, OneLinePerWhatTheMachineLacks) {
    const QJsonObject none{{"schema_version", 2}};
    // Each call copies the bare baseline before setting its keys, so that nothing set for one row
    // reaches another.
    auto with = [&none](std::initializer_list<std::pair<QString, QJsonValue>> keys) {
        QJsonObject baseline = none;
        for (const auto& [path, value] : keys)
            Set(baseline, path, value);
        return baseline;
    };
    // Versions are compared by the number inside the text: "4.5 (Core Profile) Mesa 22.3.6" meets
    // "4.5" and falls short of "4.6", and words before the number, as in "OpenGL ES 3.0", do no
    // harm. The number must not be squeezed into 32 bits: 4294967300 is 2^32 + 4 and would wrap to
    // 4, which 4.5 would then meet. Control characters from a baseline are quoted as \x1b or \x0a,
    // so they can neither steer a terminal nor split a line.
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
    // The second argument names the document's source; messages about a baseline begin with that
    // name.
    const FactsDocument machine = Document(Fixture("machine.json"), "machine");
    // Whole lists are compared, so a surplus line or a changed order fails a row just as wrong
    // wording does. EXPECT lets the remaining rows run after a failure.
    for (const RequireCase& c : cases)
        EXPECT_EQ(Shortfalls(Document(c.baseline, "baseline.json"), machine), c.shortfalls)
            << c.what;
}

// The driver's 0.1f reads as 0.10000000149011612; a baseline writes 0.1.
TEST(Shortfalls, FloatLimitsCompareAtTheGLsPrecision) {
    // Two float limits get the widened form of 0.1f, and an integer limit gets 2^24 + 1, the first
    // whole number that a float cannot hold.
    QJsonObject machine = Fixture("machine.json");
    Set(machine, "limits.line_width_granularity", 0.10000000149011612);
    Set(machine, "limits.line_width_range", QJsonArray{0.10000000149011612, 255});
    Set(machine, "limits.max_texture_size", 16777217);
    const FactsDocument facts = Document(machine, "machine");
    // Taken as doubles, 0.10000000149011612 is above 0.1, and a limit of the at-most kind would
    // wrongly count as short; rounded to float, both are the same number. The tolerance goes no
    // further: floats near 0.1 lie about 7e-9 apart, so 0.0999999, lower by about 1e-7, is another
    // float and stays short. The message still quotes the machine's value with all its digits.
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
    // A row holds just the contents of limits and is wrapped here, which is why its keys lack the
    // "limits." that the expected lines carry.
    for (const auto& [limits, shortfalls] : cases)
        EXPECT_EQ(Shortfalls(Document(QJsonObject{{"schema_version", 2}, {"limits", limits}},
                                      "baseline.json"),
                             facts),
                  shortfalls)
            << QJsonDocument(limits).toJson(QJsonDocument::Compact).toStdString();
    // Compare, which sets two fact documents side by side, has to follow the same rule as
    // Shortfalls: 0.1 and the widened 0.1f are no difference.
    QJsonObject written = machine;
    Set(written, "limits.line_width_granularity", 0.1);
    EXPECT_TRUE(Compare(Document(written, "a.json"), facts).Same());
    // Rounding this limit to float as well would turn 16777217 into 16777216 and hide a real
    // difference.
    Set(written, "limits.max_texture_size", 16777216);
    EXPECT_FALSE(Compare(Document(written, "a.json"), facts).Same());
}

// 64-bit limits are weighed and quoted exactly: as doubles the values
// below would be equal, and print rounded.
TEST(Shortfalls, SixtyFourBitLimitsAreExact) {
    // The facts are given as JSON text, so the digits reach ParseFacts as written and the reading
    // of large numbers is tested along with the weighing.
    const FactsDocument machine = ParseFacts(
        R"({"schema_version": 2, "limits": {"max_element_index": 9007199254740992,
            "max_server_wait_timeout": 9223372034707292159}})",
        "machine");
    // 9007199254740993 is 2^53 + 1; a double would round it to the machine's 9007199254740992, and
    // the need would seem met. 9223372036854775807 is 2^63 - 1, the largest signed 64-bit value,
    // which a detour through double would push to 2^63, out of range.
    const FactsDocument baseline = ParseFacts(
        R"({"schema_version": 2, "limits": {"max_element_index": 9007199254740993,
            "max_server_wait_timeout": 9223372036854775807}})",
        "baseline.json");
    // Quoting is checked together with weighing: a rounded print could show the same number on
    // both sides of a line that says they differ.
    EXPECT_EQ(Shortfalls(baseline, machine),
              QStringList({"limits.max_element_index is 9007199254740992; the baseline needs at "
                           "least 9007199254740993",
                           "limits.max_server_wait_timeout is 9223372034707292159; the baseline "
                           "needs at least 9223372036854775807"}));
    // An equal value meets an at-least limit at this size too, with no shortfall from a lost last
    // digit.
    EXPECT_EQ(Shortfalls(machine, machine), QStringList());
}

// On a machine without a display two answers must stay apart: a thing is missing when the facts
// deny it, and cannot be told when this way of asking gives no answer. The second kind names the
// platform, here surfaceless, so that a reader looks for another way to run rather than another
// machine.
TEST(Shortfalls, ExtensionsByProfileAndWhatThePlatformCannotTell) {
    const FactsDocument machine = Document(WithoutDisplay(), "machine");
    // The first row passes although neither name is in every profile: the next two rows show that
    // core lacks GL_EXT_abgr and es lacks GL_ARB_gpu_shader_int64. Two keys under renderer_query
    // give a single line, which quotes the first of them in key order. The last two rows stand on
    // either side of 2^32: the machine's 4294967295 meets itself, but not 4294967296, which would
    // become 0 in 32 bits and pass.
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
    // The pair is copied, not bound by reference, because the table is const and the schema
    // version is added to each baseline here.
    for (auto [baseline, shortfalls] : cases) {
        baseline["schema_version"] = 2;
        EXPECT_EQ(Shortfalls(Document(baseline, "baseline.json"), machine), shortfalls)
            << QJsonDocument(baseline).toJson(QJsonDocument::Compact).toStdString();
    }
}

// egl.extensions is met by any EGL platform's list, a named platform's list
// by that platform's alone.
TEST(Shortfalls, AnEglExtensionOnAnyPlatformOrOnANamedOne) {
    // Every platform gets a different list, so that a name found on one cannot be confused with a
    // name found on all.
    QJsonObject facts = Fixture("machine.json");
    Set(facts, "egl.platforms.x11.extensions", QJsonArray{"EGL_KHR_platform_x11"});
    Set(facts, "egl.platforms.surfaceless.extensions", QJsonArray{"EGL_KHR_surfaceless_context"});
    // gbm is there but lists nothing. A rule that wanted the name on every platform would
    // therefore fail the first row below.
    Set(facts, "egl.platforms.gbm.extensions", QJsonArray());
    const FactsDocument machine = Document(facts, "machine");
    // Builds a baseline whose names are tied to no platform, in contrast to the last row, which
    // asks one platform by name.
    const auto any = [](QJsonArray names) {
        return QJsonObject{{"schema_version", 2}, {"egl", QJsonObject{{"extensions", names}}}};
    };
    // The two names in the first row are met by different platforms, x11 and surfaceless, so the
    // names are looked up one by one and need not share a platform. The last row asks surfaceless
    // for a name that only x11 lists, and x11 must not help out.
    const std::pair<QJsonObject, QStringList> cases[] = {
        {any({"EGL_KHR_platform_x11", "EGL_KHR_surfaceless_context"}), {}},
        {any({"EGL_MESA_nowhere", "EGL_KHR_platform_x11"}),
         {"extension EGL_MESA_nowhere is missing on every EGL platform"}},
        {QJsonObject{
             {"schema_version", 2},
             {"egl",
              QJsonObject{{"platforms",
                           QJsonObject{{"surfaceless",
                                        QJsonObject{{"extensions",
                                                     QJsonArray{"EGL_KHR_platform_x11"}}}}}}}}},
         {"extension EGL_KHR_platform_x11 is missing in egl.platforms.surfaceless"}},
    };
    for (const auto& [baseline, shortfalls] : cases)
        EXPECT_EQ(Shortfalls(Document(baseline, "baseline.json"), machine), shortfalls)
            << QJsonDocument(baseline).toJson(QJsonDocument::Compact).toStdString();
    // A machine whose facts have no EGL layer cannot tell it.
    EXPECT_EQ(Shortfalls(Document(any({"EGL_KHR_platform_x11"}), "baseline.json"),
                         Document(Fixture("machine.json"), "machine")),
              QStringList{"egl cannot be told here (xcb); the baseline needs egl.extensions "
                          "[\"EGL_KHR_platform_x11\"]"});
}

// A profile that is absent would leave all its keys unmet; one line for the profile, quoting a key
// that needs it, says the same without repeating itself.
TEST(Shortfalls, AMissingProfileIsOneLine) {
    QJsonObject machine = Fixture("machine.json");
    // Null is how the facts say that the machine has no such profile.
    Set(machine, "profiles.core", QJsonValue::Null);
    // baseline.json needs acceleration and machine.json denies it. Without this change a second
    // line would appear and blur what is tested.
    Set(machine, "accelerated", true);
    QJsonObject baseline = Fixture("baseline.json");
    // Gives the baseline a need beneath the missing profile; its key and value are what the
    // expected line quotes.
    Set(baseline, "profiles.core.shading_language_version", "4.30");
    EXPECT_EQ(Shortfalls(Document(baseline, "baseline.json"), Document(machine, "machine")),
              QStringList{"profiles.core is missing here; the baseline needs "
                          "profiles.core.shading_language_version \"4.30\""});
}

// Facts and baselines share one format, so a machine's own facts can serve as its baseline. Every
// comparison must then accept equality, whether more or less is better, and whatever the facts
// cannot tell must not turn into a need.
TEST(Shortfalls, EveryMachineMeetsItsOwnFacts) {
    for (const char* name : {"machine.json", "version1.json"}) {
        const FactsDocument facts = Document(Fixture(name), name);
        EXPECT_EQ(Shortfalls(facts, facts), QStringList()) << name;
    }
}

} // namespace

namespace {

// Builds a schema version 2 baseline from dotted paths, so "profiles.core.version" ends up as
// version inside core inside profiles. Called with no keys it gives a baseline that demands
// nothing.
QJsonObject Baseline(std::initializer_list<std::pair<QString, QJsonValue>> keys) {
    QJsonObject baseline{{"schema_version", 2}};
    for (const auto& [path, value] : keys)
        Set(baseline, path, value);
    return baseline;
}

// The host that verdicts print comes from collection.host. A machine without it is called
// "unknown", as the met lines further down show.
FactsDocument NamedMachine() {
    QJsonObject machine = Fixture("machine.json");
    Set(machine, "collection.host", "build7");
    return Document(machine, "machine");
}

// A gate that would check nothing fails closed; a baseline that names
// something a machine offers can gate.
TEST(BaselineTrouble, NothingCheckedIsTroubleNeverAPass) {
    // An unknown key outweighs all that could be checked: the second row has a sound extension and
    // limit, yet the misspelt key in profiles.core still stops the gate. The next group has only
    // known keys but no demand: facts that describe a machine, such as renderer or
    // framebuffer.depth, an empty list, accelerated false, or null. std::nullopt means that the
    // baseline can gate, as a single limit or a machine's full facts can.
    const std::pair<QJsonObject, std::optional<GateTrouble>> cases[] = {
        {Baseline({{"extension", QJsonArray{"GL_KHR_debug"}}}), GateTrouble::UnknownKeys},
        {Baseline({{"extensions", QJsonArray{"GL_KHR_debug"}},
                   {"limits.max_lights", 8},
                   {"profiles.core.extension", QJsonArray{}}}),
         GateTrouble::UnknownKeys},
        {QJsonObject{{"schema_version", 2}}, GateTrouble::NothingToCheck},
        {Baseline({{"renderer", "llvmpipe"}, {"framebuffer.depth", 24}}),
         GateTrouble::NothingToCheck},
        {Baseline({{"extensions", QJsonArray{}}, {"accelerated", false}}),
         GateTrouble::NothingToCheck},
        {Baseline({{"profiles.core.version", QJsonValue::Null}}), GateTrouble::NothingToCheck},
        {Baseline({{"accelerated", true}}), std::nullopt},
        {Baseline({{"limits.max_lights", 8}}), std::nullopt},
        {Fixture("machine.json"), std::nullopt},
    };
    for (const auto& [baseline, trouble] : cases) {
        // No machine is passed in: the trouble lies in the baseline alone and can be found before
        // any facts are collected.
        const std::optional<Verdict> verdict = BaselineTrouble(Document(baseline, "b.json"));
        const std::string what =
            QJsonDocument(baseline).toJson(QJsonDocument::Compact).toStdString();
        // ASSERT ends the test here when just one side holds a value; what follows reads the
        // verdict and compares the two kinds of trouble.
        ASSERT_EQ(verdict.has_value(), trouble.has_value()) << what;
        // Met() has to be false in its own right, since a caller who asks nothing else would
        // otherwise take the trouble for a pass. The message has to start with the baseline's
        // source, so that the reader knows which document to mend.
        if (verdict) {
            EXPECT_EQ(verdict->trouble, trouble) << what;
            EXPECT_FALSE(verdict->Met()) << what;
            EXPECT_TRUE(verdict->troubleMessage.startsWith("b.json")) << what;
        }
    }
    // Only 'extension' is named, not the odd key under limits: a limit that the table does not
    // know is no unknown key but a need that goes unmet, reported by Shortfalls as "is not
    // reported here".
    const std::optional<Verdict> typo = BaselineTrouble(
        Document(Baseline({{"extension", QJsonArray{}}, {"limits.\x1b", 1}}), "b.json"));
    ASSERT_TRUE(typo);
    EXPECT_EQ(typo->troubleMessage,
              "b.json: 'extension' is no key that talmiro " TALMIRO_VERSION
              " knows (it reads schema_version 1 and 2); nothing was checked");
}

// A machine with two GLX configurations and an EGL platform's one, and the
// shading-language versions its core profile compiles.
QJsonObject MachineWithConfigs() {
    QJsonObject machine = Fixture("machine.json");
    const QJsonObject single{
        {"id", 1},          {"double_buffer", false},
        {"red", 8},         {"green", 8},
        {"blue", 8},        {"alpha", 8},
        {"samples", 0},     {"srgb", true},
        {"caveat", "none"}, {"drawable_types", QJsonArray{"window", "pixmap"}}};
    // Copying first lets the second configuration inherit what is not set below, such as alpha 8
    // and the drawable types. The two then differ so that neither has both sRGB and 4 samples, nor
    // both 4 samples and the caveat "none", which the tests of combined columns rely on.
    QJsonObject multisampled = single;
    multisampled["id"] = 2;
    multisampled["double_buffer"] = true;
    multisampled["red"] = 10;
    multisampled["samples"] = 4;
    multisampled["srgb"] = false;
    multisampled["caveat"] = "slow";
    Set(machine, "glx.version", "1.4");
    Set(machine, "glx.fbconfigs", QJsonArray{single, multisampled});
    // A table of another layer and with a single column shows that the same matching works outside
    // GLX.
    Set(machine, "egl.platforms.surfaceless.configs", QJsonArray{QJsonObject{{"red", 8}}});
    Set(machine, "profiles.core.shading_language_versions", QJsonArray{"330", "", "300 es"});
    return machine;
}

// A configuration is offered where one of the table's has every column it
// names: a size at least as large, every name of a list, any other value the
// same. A listed version is offered where the list has it.
TEST(Shortfalls, ConfigurationsAndListedVersions) {
    const FactsDocument machine = Document(MachineWithConfigs(), "machine");
    // Wraps one wanted configuration as the sole entry of the GLX table, so a row states just the
    // columns it cares about.
    const auto configs = [](const QJsonObject& config) {
        return Baseline({{"glx.fbconfigs", QJsonArray{config}}});
    };
    // Sizes may exceed the need: 2 samples are met by 4. All columns must be met by one
    // configuration: id 1 has sRGB but 0 samples, id 2 has 4 samples but no sRGB, so asking for
    // both fails. Asking for id 7 with 4 samples passes though no configuration has that id,
    // because the numbering belongs to the machine the baseline was taken from. The quoted
    // configuration has its keys in QJsonObject's sorted order, so samples comes before srgb even
    // though the row writes them the other way round.
    const RequireCase cases[] = {
        {"double-buffered RGBA8 with 4 samples",
         configs({{"double_buffer", true}, {"red", 8}, {"alpha", 8}, {"samples", 4}}),
         {}},
        {"sRGB", configs({{"srgb", true}}), {}},
        {"fewer samples than offered", configs({{"samples", 2}}), {}},
        {"a name of a list", configs({{"drawable_types", QJsonArray{"pixmap"}}}), {}},
        {"another table's numbering", configs({{"id", 7}, {"samples", 4}}), {}},
        {"columns met by different configurations alone",
         configs({{"srgb", true}, {"samples", 4}}),
         {R"(no configuration of glx.fbconfigs offers {"samples":4,"srgb":true})"}},
        {"more samples than any",
         configs({{"samples", 8}}),
         {R"(no configuration of glx.fbconfigs offers {"samples":8})"}},
        {"a caveat is equal, never more",
         configs({{"caveat", "none"}, {"samples", 4}}),
         {R"(no configuration of glx.fbconfigs offers {"caveat":"none","samples":4})"}},
        {"a name a list lacks",
         configs({{"drawable_types", QJsonArray{"pbuffer"}}}),
         {R"(no configuration of glx.fbconfigs offers {"drawable_types":["pbuffer"]})"}},
        {"an EGL platform's table",
         Baseline({{"egl.platforms.surfaceless.configs", QJsonArray{QJsonObject{{"red", 8}}}}}),
         {}},
        {"listed versions, and one that is not",
         Baseline({{"profiles.core.shading_language_versions", QJsonArray{"300 es", "450"}}}),
         {R"(shading language version "450" is not offered in profiles.core)"}},
    };
    for (const RequireCase& c : cases)
        EXPECT_EQ(Shortfalls(Document(c.baseline, "b.json"), machine), c.shortfalls) << c.what;

    // Without a display there is no GLX layer: what it would tell cannot be told.
    const Verdict untold =
        Weigh(Document(configs({{"samples", 4}}), "b.json"), Document(WithoutDisplay(), "m"));
    // The count and the shortfall are asserted first because the lines after them index the
    // results and dereference the optional.
    ASSERT_EQ(untold.results.size(), 1u);
    ASSERT_TRUE(untold.results[0].shortfall);
    // The reason must not claim that the configuration is missing: without the GLX layer nobody
    // looked for it.
    EXPECT_STREQ(ReasonCode(untold.results[0].shortfall->reason), "cannot_be_told");
}

// A configuration's column its table lacks is no key this program knows.
TEST(BaselineTrouble, AColumnNoConfigurationHasFailsClosed) {
    // Columns are judged by the table they stand in: srgb passes for glx.fbconfigs in the test
    // above but is unknown in an EGL platform's table. The good extension and the good first GLX
    // entry do not rescue the baseline. Entries are counted from 0, so glx.fbconfigs[1] is the
    // second one, and the paths come in key order, egl before glx, whatever order they were
    // written in.
    const std::optional<Verdict> verdict = BaselineTrouble(Document(
        Baseline({{"extensions", QJsonArray{"GL_KHR_debug"}},
                  {"glx.fbconfigs",
                   QJsonArray{QJsonObject{{"samples", 4}}, QJsonObject{{"multisamples", 4}}}},
                  {"egl.platforms.device.configs", QJsonArray{QJsonObject{{"srgb", true}}}}}),
        "b.json"));
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->trouble, GateTrouble::UnknownKeys);
    EXPECT_EQ(verdict->troubleMessage,
              "b.json: 'egl.platforms.device.configs[0].srgb', 'glx.fbconfigs[1].multisamples' "
              "is no key that talmiro " TALMIRO_VERSION
              " knows (it reads schema_version 1 and 2); nothing was checked");
}

// The met line names the machine and counts what was checked in the
// language's plural forms, leaving out what the baseline names none of.
TEST(VerdictLines, TheMetLineNamesTheMachineAndCountsInPluralForms) {
    const FactsDocument machine = NamedMachine();
    // One need of each counted kind brings out the singular forms and the joining of three parts.
    const QJsonObject one = Baseline({{"extensions", QJsonArray{"GL_EXT_abgr"}},
                                      {"limits.max_lights", 8},
                                      {"profiles.core.version", "4.5"}});
    // Two extensions and two limits bring out the plural. Acceleration is named rather than
    // counted, and with no version in the baseline the line says nothing about versions.
    const QJsonObject several =
        Baseline({{"extensions", QJsonArray{"GL_EXT_abgr", "GL_ARB_multisample"}},
                  {"limits.max_lights", 8},
                  {"limits.aux_buffers", 0},
                  {"accelerated", true}});
    // The several baseline needs acceleration, which NamedMachine denies, so it has a machine of
    // its own. That one has no host, hence "unknown" and "unbekannt" in its lines.
    QJsonObject acceleratedMachine = Fixture("machine.json");
    Set(acceleratedMachine, "accelerated", true);
    const FactsDocument fast = Document(acceleratedMachine, "machine");
    // The middle part shared by the English lines. The German sentence has another word order,
    // with its verb after the version, so those lines are written out in full.
    const QString by = " by llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 (Compatibility Profile) "
                       "Mesa 22.3.6: ";
    // The machine is held by reference, which is sound because both documents are declared before
    // the table and outlive it.
    const struct {
        const char* locale;
        QJsonObject baseline;
        const FactsDocument& machine;
        QString line;
    } cases[] = {
        {"C", one, machine,
         "b.json is met on build7" + by + "1 extension, 1 limit and 1 version checked"},
        {"C", several, fast,
         "b.json is met on unknown" + by +
             "2 extensions, 2 limits and accelerated rendering checked"},
        {"C", Baseline({{"limits.max_lights", 8}}), machine,
         "b.json is met on build7" + by + "1 limit checked"},
        {"de_DE.UTF-8", one, machine,
         QString::fromUtf8("b.json ist auf build7 mit llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 "
                           "(Compatibility Profile) Mesa 22.3.6, erfüllt: 1 Extension, 1 Grenzwert "
                           "und 1 Version geprüft")},
        {"de_DE.UTF-8", several, fast,
         QString::fromUtf8(
             "b.json ist auf unbekannt mit llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 "
             "(Compatibility Profile) Mesa 22.3.6, erfüllt: 2 Extensions, 2 Grenzwerte "
             "und Hardwarebeschleunigung geprüft")},
    };
    for (const auto& c : cases) {
        // LC_ALL is changed inside the test process and for one pass of the loop, so the language
        // has to be looked up when the lines are made, not once at start. The "C" rows set it too,
        // which keeps them independent of the locale the tests are started in.
        const EnvScope locale("LC_ALL", c.locale);
        EXPECT_EQ(VerdictLines(Weigh(Document(c.baseline, "b.json"), c.machine)),
                  QStringList{c.line})
            << c.locale;
    }
}

// A section the machine lacks is one line, and a shortfall for each key it
// leaves unmet; a failed probe is the reason for what it would have told.
TEST(Weigh, EachRequirementHasItsResultAndReason) {
    QJsonObject noCore = Fixture("machine.json");
    Set(noCore, "profiles.core", QJsonValue::Null);
    const FactsDocument machine = Document(noCore, "machine");
    // One baseline covers four outcomes: a met extension, a missing one, a short limit, and two
    // needs beneath the absent profile.
    const FactsDocument baseline =
        Document(Baseline({{"profiles.core.version", "4.5"},
                           {"profiles.core.limits.max_texture_size", 1024},
                           {"extensions", QJsonArray{"GL_EXT_abgr", "GL_TALMIRO_nowhere"}},
                           {"limits.max_lights", 16}}),
                 "b.json");
    const Verdict lacking = Weigh(baseline, machine);
    // Flattening each result to its key, needed value and reason code lets the whole verdict be
    // compared in one step, met results included.
    std::vector<std::tuple<QString, QJsonValue, QString>> results;
    for (const RequirementResult& r : lacking.results)
        results.emplace_back(r.key, r.needed, r.shortfall ? ReasonCode(r.shortfall->reason) : "");
    // Results come in key order, not in the order the baseline was written. An extension list
    // gives a result for each name, all under the key "extensions".
    const std::vector<std::tuple<QString, QJsonValue, QString>> expected{
        {"extensions", "GL_EXT_abgr", ""},
        {"extensions", "GL_TALMIRO_nowhere", "extension_missing"},
        {"limits.max_lights", 16, "limit_short"},
        {"profiles.core.limits.max_texture_size", 1024, "not_reported"},
        {"profiles.core.version", "4.5", "not_reported"},
    };
    EXPECT_EQ(results, expected);
    // Index 2 is limits.max_lights in the order just checked. The value found is kept as a JSON
    // number, so that printers need not take it from the message.
    EXPECT_EQ(lacking.results[2].shortfall->found, QJsonValue(8));
    // Four shortfalls become three lines: the two needs beneath profiles.core are counted singly
    // but told in one line, which quotes the first of them, max_texture_size.
    EXPECT_EQ(lacking.ShortfallCount(), 4u);
    EXPECT_EQ(VerdictLines(lacking),
              (QStringList{"extension GL_TALMIRO_nowhere is missing",
                           "limits.max_lights is 8; the baseline needs at least 16",
                           "profiles.core is missing here; the baseline needs "
                           "profiles.core.limits.max_texture_size 1024"}));

    // Stands for a probe of the core profile that was ended by a signal instead of delivering its
    // facts.
    ProbeFailure crash;
    crash.part = ProbePart::Core;
    crash.signal = 11;
    // Baseline and machine stay the same, so the differences come from the failure alone: the two
    // not_reported results turn into probe_failed, while the extension and the limit, which the
    // core probe has no part in, keep their reasons.
    const Verdict crashed = Weigh(baseline, machine, {crash});
    QStringList reasons;
    for (const RequirementResult& r : crashed.results)
        if (r.shortfall)
            reasons << ReasonCode(r.shortfall->reason);
    EXPECT_EQ(reasons,
              (QStringList{"extension_missing", "limit_short", "probe_failed", "probe_failed"}));
    const QStringList lines = VerdictLines(crashed);
    // The count is asserted because the next line indexes the third entry.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith("profiles.core cannot be told here: "))
        << lines[2].toStdString();
}

// Each form CI tools read names every shortfall with its key, values and reason.
TEST(VerdictPrinters, JsonJUnitAndAnnotationsOfOneVerdict) {
    // The names hold what each format has to escape: <, & and a quotation mark for XML and JSON,
    // and a comma, a colon and a percent sign for the properties of an annotation.
    const FactsDocument baseline =
        Document(Baseline({{"extensions", QJsonArray{"GL_EXT_abgr", "GL_<&\"x"}},
                           {"limits.max_lights", 16}}),
                 "ci/a,b:c%.json");
    const Verdict verdict = Weigh(baseline, NamedMachine());

    // The output is parsed instead of compared as text, so spacing and key order stay free while
    // wrong escaping still shows.
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(VerdictJson(verdict))).object();
    EXPECT_EQ(json["met"], false);
    EXPECT_EQ(json["machine"].toObject()["host"], "build7");
    // The key trouble belongs to baselines that could not be weighed; its absence tells a reader
    // that the shortfalls are real findings.
    EXPECT_FALSE(json.contains("trouble"));
    const QJsonArray shortfalls = json["shortfalls"].toArray();
    ASSERT_EQ(shortfalls.size(), 2);
    // An extension that is missing has no value to show, so found is null, whereas the limit below
    // gives its 8. The met extension does not appear in this list.
    EXPECT_EQ(shortfalls[0].toObject(),
              (QJsonObject{{"key", "extensions"},
                           {"found", QJsonValue::Null},
                           {"needed", "GL_<&\"x"},
                           {"reason", "extension_missing"},
                           {"message", "extension GL_<&\"x is missing"}}));
    EXPECT_EQ(shortfalls[1].toObject()["found"], 8);
    EXPECT_EQ(shortfalls[1].toObject()["reason"], "limit_short");

    QXmlStreamReader xml(QByteArray::fromStdString(VerdictJUnit(verdict)));
    QStringList cases, failures;
    // Collects the names of all test cases, met ones included, and the type of each failure, which
    // is the same reason code as in the JSON.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"testcase")
            cases << xml.attributes().value("name").toString();
        else if (xml.name() == u"failure")
            failures << xml.attributes().value("type").toString();
    }
    // atEnd() is also true after a parse error, so broken XML would end the loop quietly; this
    // check is what reveals it.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Several results may share the key "extensions", so the name is added to keep the cases apart
    // in a CI report. A limit has one result and its key is enough.
    EXPECT_EQ(cases, (QStringList{"extensions: GL_EXT_abgr", "extensions: GL_<&\"x",
                                  "limits.max_lights"}));
    EXPECT_EQ(failures, (QStringList{"extension_missing", "limit_short"}));

    // Properties are escaped more strictly than the message: in file and title a comma becomes
    // %2C, a colon %3A and a percent sign %25, because commas and colons delimit the properties.
    // The message after the last :: keeps its <, & and quotation mark as they are.
    EXPECT_EQ(VerdictAnnotations(verdict),
              "::error file=ci/a%2Cb%3Ac%25.json,title=talmiro --require%3A extensions::extension "
              "GL_<&\"x is missing\n"
              "::error file=ci/a%2Cb%3Ac%25.json,title=talmiro --require%3A limits.max_lights::"
              "limits.max_lights is 8; the baseline needs at least 16\n");
}

TEST(VerdictPrinters, TroubleIsAVerdictInEachForm) {
    // With "-" as the source there is no file to point at, and the annotation expected below has
    // no file property. The message holds a line break and a percent sign to test the escaping.
    const Verdict trouble =
        TroubleVerdict(SourceName("-"), GateTrouble::NoOpenGL, "no OpenGL\nat 100%");
    // VerdictLines has nothing to say about a trouble; whoever prints lines must take the text
    // from the verdict's message.
    EXPECT_TRUE(VerdictLines(trouble).isEmpty());
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(VerdictJson(trouble))).object();
    EXPECT_EQ(json["met"], false);
    EXPECT_EQ(json["trouble"].toObject(),
              (QJsonObject{{"reason", "no_opengl"}, {"message", "no OpenGL\nat 100%"}}));
    // A workflow command ends at the line break, so the break inside the message has to become %0A
    // or the rest would be lost. The percent sign becomes %25, so that it cannot be read as the
    // start of such an escape.
    EXPECT_EQ(VerdictAnnotations(trouble),
              "::error title=talmiro --require::no OpenGL%0Aat 100%25\n");
    // In JUnit a trouble is an error, not a failure: the check could not be made, which differs
    // from a check that found something lacking.
    const std::string junit = VerdictJUnit(trouble);
    EXPECT_NE(junit.find("<error type=\"no_opengl\""), std::string::npos) << junit;
    EXPECT_NE(junit.find("errors=\"1\""), std::string::npos) << junit;
}

} // namespace
