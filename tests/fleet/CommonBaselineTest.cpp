/*
 * Checks the baseline that a set of machines has in common: the weakest limits and versions, and
 * the extensions and configurations that all of them offer. The tests alter copies of a fixture,
 * wrap them as documents and hand them to CommonBaseline, or one at a time to RunningBaseline.
 * Several then write the result as JSON text, parse it again and ask Shortfalls about each
 * machine; an empty list there means that the machine meets the baseline.
 */
#include "CommonBaseline.h"
#include "FactsFixture.h"
#include "Requirement.h"

#include <gtest/gtest.h>

namespace {

// The README's recipe: a baseline from desktops holds on the same machine
// without a display, and what only some platforms tell is left out of it.
TEST(CommonBaseline, OfDesktopsHoldsWithoutADisplay) {
    QJsonObject desktop = Fixture("machine.json");
    // The largest unsigned 32-bit number does not fit a signed 32-bit int, so it shows whether a
    // limit keeps its full value on the way through.
    Set(desktop, "limits.max_element_index", qint64(4294967295LL));
    Set(desktop, "profiles.core.extensions", QJsonArray{"GL_ARB_gpu_shader_int64"});
    const QJsonObject common = CommonBaseline({Document(desktop, "x11.json")});
    EXPECT_FALSE(common.contains("renderer_query"));
    EXPECT_FALSE(common.contains("platform"));
    EXPECT_FALSE(common.contains("framebuffer"));
    EXPECT_EQ(common["limits"]["max_element_index"].toInteger(), 4294967295LL);
    EXPECT_EQ(common["profiles"]["core"]["extensions"], (QJsonArray{"GL_ARB_gpu_shader_int64"}));
    // Goes through the JSON text and the parser, as a saved baseline would, so a value spoilt in
    // writing can show up here too.
    EXPECT_EQ(Shortfalls(ParseFacts(QByteArray::fromStdString(BaselineJson(common)), "common"),
                         Document(WithoutDisplay(), "machine")),
              QStringList());
}

TEST(CommonBaseline, WeakestOfEachAndWhatAllOffer) {
    QJsonObject weaker = Fixture("machine.json");
    Set(weaker, "extensions", QJsonArray{"GL_ARB_compute_shader", "GL_EXT_abgr", "GL_KHR_debug"});
    Set(weaker, "limits.max_lights", 4);
    Set(weaker, "limits.line_width_granularity", 0.25);
    // Two ranges are narrowed to what both cover: the higher lower end and the lower upper end.
    // From 0.5 to 10 here and a lower end of 1 in the other machine, 1 to 10 is left.
    Set(weaker, "limits.line_width_range", QJsonArray{0.5, 10});
    // A limit that one machine alone reports; it must be missing from the whole-object comparison
    // of the limits below.
    Set(weaker, "limits.vendor_thing", 1);
    Set(weaker, "profiles.core.version", "4.3 (Core Profile) Mesa 20.3.5");
    Set(weaker, "profiles.es", QJsonValue::Null);
    Set(weaker, "accelerated", true);
    const std::vector<FactsDocument> machines{Document(Fixture("machine.json"), "a.json"),
                                              Document(weaker, "b.json")};
    const QJsonObject common = CommonBaseline(machines);
    EXPECT_EQ(common["schema_version"], 2);
    // GL_KHR_debug drops out as the other machine does not list it. The two left stand in an order
    // other than that of the weaker list, and the array comparison checks it.
    EXPECT_EQ(common["extensions"], (QJsonArray{"GL_EXT_abgr", "GL_ARB_compute_shader"}));
    EXPECT_EQ(common["limits"], (QJsonObject{{"line_width_range", QJsonArray{1, 10}},
                                             {"line_width_granularity", 0.25},
                                             {"max_lights", 4},
                                             {"max_modelview_stack_depth", 32},
                                             {"max_projection_stack_depth", 32},
                                             {"aux_buffers", 0}}));
    const QJsonObject profiles = common["profiles"].toObject();
    // Of the weaker machine's string only the number remains, without the profile and driver
    // words.
    EXPECT_EQ(profiles["core"]["version"], "4.3");
    EXPECT_EQ(profiles["compatibility"]["version"], "4.5");
    EXPECT_EQ(profiles["compatibility"]["shading_language_version"], "4.50");
    EXPECT_FALSE(profiles.contains("es")) << "one machine has none";
    EXPECT_FALSE(common.contains("accelerated")) << "one machine is not";
    EXPECT_FALSE(common.contains("renderer")) << "what a machine is is not offered";
    const FactsDocument baseline =
        ParseFacts(QByteArray::fromStdString(BaselineJson(common)), "common");
    // A baseline must hold for each machine it was made from.
    for (const FactsDocument& machine : machines)
        EXPECT_EQ(Shortfalls(baseline, machine), QStringList()) << machine.source.toStdString();
}

// Of configurations, those every machine offers, without their tables'
// numbers; of shading-language versions, those every machine lists.
TEST(CommonBaseline, ConfigurationsAndShadingLanguageVersionsAllOffer) {
    const QJsonObject rgba8{{"id", 1}, {"red", 8}, {"alpha", 8}, {"samples", 0}};
    const QJsonObject multisampled{{"id", 2}, {"red", 8}, {"alpha", 8}, {"samples", 4}};
    const QJsonObject rgb10{{"id", 3}, {"red", 10}, {"alpha", 2}, {"samples", 0}};
    // Both copies are taken before the changes, so a and b differ only in what is set below.
    QJsonObject a = Fixture("machine.json"), b = a;
    Set(a, "egl.platforms.surfaceless.configs", QJsonArray{rgba8, multisampled, rgb10});
    Set(a, "profiles.core.shading_language_versions", QJsonArray{"450", "330", "", "300 es"});
    QJsonObject renumbered = rgba8;
    // Another id for the same properties: it must still match rgba8 from a, since ids do not count
    // in the comparison.
    renumbered["id"] = 40;
    Set(b, "egl.platforms.surfaceless.configs", QJsonArray{renumbered, rgb10});
    Set(b, "profiles.core.shading_language_versions", QJsonArray{"300 es", "330"});
    const std::vector<FactsDocument> machines{Document(a, "a.json"), Document(b, "b.json")};
    const QJsonObject common = CommonBaseline(machines);
    EXPECT_EQ(common["egl"]["platforms"]["surfaceless"]["configs"],
              (QJsonArray{QJsonObject{{"red", 8}, {"alpha", 8}, {"samples", 0}},
                          QJsonObject{{"red", 10}, {"alpha", 2}, {"samples", 0}}}));
    // The order is that of the first machine. 450 is missing from the second, and so is the empty
    // name.
    EXPECT_EQ(common["profiles"]["core"]["shading_language_versions"],
              (QJsonArray{"330", "300 es"}));
    const FactsDocument baseline =
        ParseFacts(QByteArray::fromStdString(BaselineJson(common)), "common");
    for (const FactsDocument& machine : machines)
        EXPECT_EQ(Shortfalls(baseline, machine), QStringList()) << machine.source.toStdString();
}

// egl.extensions: the names every machine offers on some EGL platform that
// every machine is asked on (not x11 or wayland, which need a display).
TEST(CommonBaseline, EglExtensionsEveryMachineOffersOnSomePlatform) {
    // c stays as the fixture has it, for the last check.
    QJsonObject a = Fixture("machine.json"), b = a, c = a;
    Set(a, "egl.platforms.surfaceless.extensions", QJsonArray{"EGL_A", "EGL_B"});
    Set(a, "egl.platforms.x11.extensions", QJsonArray{"EGL_X"});
    Set(b, "egl.platforms.device.extensions", QJsonArray{"EGL_A", "EGL_X"});
    Set(b, "egl.platforms.surfaceless.extensions", QJsonArray{"EGL_B", "EGL_C"});
    const std::vector<FactsDocument> machines{Document(a, "a.json"), Document(b, "b.json")};
    const QJsonObject common = CommonBaseline(machines);
    // EGL_A counts although a has it on surfaceless and b on device. EGL_X does not: a offers it
    // on x11 alone, which is not considered. EGL_C is missing from a.
    EXPECT_EQ(common["egl"]["extensions"], (QJsonArray{"EGL_A", "EGL_B"}));
    // Within one platform the names must match there: a has EGL_A and EGL_B, b has EGL_B and
    // EGL_C.
    EXPECT_EQ(common["egl"]["platforms"]["surfaceless"]["extensions"], (QJsonArray{"EGL_B"}));
    const FactsDocument baseline =
        ParseFacts(QByteArray::fromStdString(BaselineJson(common)), "common");
    for (const FactsDocument& machine : machines)
        EXPECT_EQ(Shortfalls(baseline, machine), QStringList()) << machine.source.toStdString();
    // A machine without an EGL layer leaves the key out.
    EXPECT_FALSE(
        CommonBaseline({Document(a, "a.json"), Document(c, "c.json")})["egl"].toObject().contains(
            "extensions"));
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
    // The same document twice leaves nothing to weaken, so the limits must come out equal to those
    // put in.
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
    // Narrowed across all three: 2 comes from the last machine and 10 from the second, so the two
    // ends have to be tracked separately.
    EXPECT_EQ(common["limits"]["line_width_range"], (QJsonArray{2, 10}));
    EXPECT_EQ(common["limits"]["max_lights"], 4);
    EXPECT_EQ(common["profiles"]["core"]["version"], "4.3");
    EXPECT_EQ(common["extensions"], QJsonArray{"GL_EXT_abgr"});
    // With no machine added there is only the schema version, and no key with an empty value.
    EXPECT_EQ(RunningBaseline().Json(), (QJsonObject{{"schema_version", 2}}));
}

TEST(CommonBaseline, AcrossSchemaVersionsAndOfOneFile) {
    const QJsonObject common = CommonBaseline(
        {Document(Fixture("version1.json"), "v1"), Document(Fixture("machine.json"), "v2")});
    EXPECT_EQ(common["profiles"]["compatibility"]["version"], "4.5");
    EXPECT_FALSE(common["profiles"].toObject().contains("core"));
    // A file with only a few keys is accepted too, and nothing is added for the ones it lacks.
    EXPECT_EQ(CommonBaseline({Document(Fixture("baseline.json"), "b")}),
              (QJsonObject{{"schema_version", 2},
                           {"extensions", QJsonArray{"GL_ARB_compute_shader"}},
                           {"profiles", QJsonObject{{"core", QJsonObject{{"version", "4.3"}}}}},
                           {"accelerated", true}}));
}

} // namespace
