#include "Requirement.h"
#include "FactsFixture.h"
#include "MachineComparison.h"

#include <gtest/gtest.h>

namespace {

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

TEST(Shortfalls, ExtensionsByProfileAndWhatThePlatformCannotTell) {
    const FactsDocument machine = Document(WithoutDisplay(), "machine");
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
    for (auto [baseline, shortfalls] : cases) {
        baseline["schema_version"] = 2;
        EXPECT_EQ(Shortfalls(Document(baseline, "baseline.json"), machine), shortfalls)
            << QJsonDocument(baseline).toJson(QJsonDocument::Compact).toStdString();
    }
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

} // namespace
