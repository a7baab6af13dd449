#include "LimitTable.h"
#include "EnvScope.h"
#include "FactsReport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <set>

namespace {

QJsonObject Schema() {
    QFile file(TALMIRO_SCHEMA_PATH);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << TALMIRO_SCHEMA_PATH;
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString Key(const LimitRow& row) {
    return QString::fromUtf8(row.key.data(), int(row.key.size()));
}

// A value for every row of the table (of those marked for ES), as a context
// that supports all would give.
LimitValues EveryRow(bool es = false) {
    LimitValues limits;
    for (const LimitRow& row : LimitTable())
        if (!es || row.InEs())
            limits.push_back(
                {&row, std::vector<LimitNumber>(size_t(row.count), row.type == LimitType::Float
                                                                       ? LimitNumber(2.0)
                                                                       : LimitNumber(2LL))});
    return limits;
}

// An assembly program's limits are named after their program and enum.
QString ProgramPrefix(const LimitRow& row) {
    switch (row.program) {
    case AssemblyProgram::Neither:
        break;
    case AssemblyProgram::Vertex:
        return "VERTEX_PROGRAM_";
    case AssemblyProgram::Fragment:
        return "FRAGMENT_PROGRAM_";
    }
    return "";
}

TEST(LimitTable, EveryKeyAndEnumOnceNamedAfterItsEnum) {
    std::set<std::string_view> keys;
    std::set<std::pair<AssemblyProgram, unsigned int>> enums;
    for (const LimitRow& row : LimitTable()) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key << " twice";
        EXPECT_TRUE(enums.insert({row.program, row.glEnum}).second) << row.glName << " twice";
        EXPECT_EQ(Key(row).toUpper(),
                  ProgramPrefix(row) + QString::fromUtf8(row.glName.data()).mid(3))
            << row.key;
        EXPECT_EQ(RowOf(QString("profiles.core.limits." + Key(row))), &row) << row.key;
        EXPECT_TRUE(row.sinceVersion != kExtensionOnly || !row.extension.empty()) << row.key;
        EXPECT_TRUE(row.program == AssemblyProgram::Neither || (!row.indexed && row.count == 1))
            << row.key;
        EXPECT_GE(row.count, 1);
        EXPECT_LE(row.count, 3);
        EXPECT_TRUE(!row.indexed || row.type == LimitType::Integer) << row.key;
        EXPECT_TRUE(row.better != LimitBetter::Wider || row.count == 2) << row.key;
        EXPECT_EQ(FindLimit(row.key), &row);
        const std::set<int> esVersions{kExtensionOnly, 20, 30, 31, 32};
        EXPECT_TRUE(esVersions.count(row.esSinceVersion)) << row.key;
        EXPECT_TRUE(!row.InEs() || row.program == AssemblyProgram::Neither) << row.key;
    }
    EXPECT_EQ(FindLimit("no_such_limit"), nullptr);
}

// The schema lists exactly the table's keys, each with a description and the
// JSON type the report writes for it.
TEST(LimitTable, SchemaDescribesEveryRowAsTheReportWritesIt) {
    const QJsonObject schema = Schema();
    const QJsonObject properties =
        schema["$defs"].toObject()["limits"].toObject()["properties"].toObject();
    EXPECT_EQ(properties.size(), qsizetype(LimitTable().size()));
    const QJsonObject written = QJsonDocument::fromJson(QByteArray::fromStdString(JsonText([] {
                                    GLFacts facts;
                                    facts.compatibility.limits = EveryRow();
                                    return facts;
                                }())))
                                    .object()["limits"]
                                    .toObject();
    for (const LimitRow& row : LimitTable()) {
        const QJsonObject entry = properties[Key(row)].toObject();
        ASSERT_FALSE(entry.isEmpty()) << row.key << " missing from the schema";
        EXPECT_TRUE(entry["description"].toString().contains(row.glName.data())) << row.key;
        const QString scalar = row.type == LimitType::Float ? "number" : "integer";
        if (row.count == 1) {
            EXPECT_EQ(entry["type"].toString(), scalar) << row.key;
            EXPECT_FALSE(written[Key(row)].isArray()) << row.key;
        } else {
            EXPECT_EQ(entry["type"].toString(), "array") << row.key;
            EXPECT_EQ(entry["items"].toObject()["type"].toString(), scalar) << row.key;
            EXPECT_EQ(entry["minItems"].toInt(), row.count) << row.key;
            EXPECT_EQ(written[Key(row)].toArray().size(), row.count) << row.key;
        }
    }
    const QJsonArray required =
        schema["properties"].toObject()["limits"].toObject()["required"].toArray();
    for (const QJsonValue& key : required)
        EXPECT_NE(FindLimit(key.toString().toStdString()), nullptr) << key.toString().toStdString();
}

// The dump has a line for every row, under its GL name, in the table's order;
// the assembly programs' limits, which share their names, follow a line
// naming their program's extension.
TEST(LimitTable, DumpListsEveryRowByItsGLName) {
    const EnvScope english("LC_ALL", "C");
    GLFacts facts;
    facts.compatibility.limits = EveryRow();
    const std::string dump = DumpText(facts);
    size_t at = dump.find("\nLimits of the compatibility profile\n");
    ASSERT_NE(at, std::string::npos);
    AssemblyProgram program = AssemblyProgram::Neither;
    for (const LimitRow& row : LimitTable()) {
        if (row.program != program) {
            program = row.program;
            at = dump.find("\n" + std::string(row.extension) + ":\n", at);
            ASSERT_NE(at, std::string::npos) << row.extension;
        }
        at = dump.find("\n" + std::string(row.glName) + " ", at);
        ASSERT_NE(at, std::string::npos) << row.glName;
    }
}

// The ES context's limits have a section of their own after the desktop
// ones: every row marked for ES, and none other.
TEST(LimitTable, DumpListsTheEsRowsInTheirOwnSection) {
    const EnvScope english("LC_ALL", "C");
    GLFacts facts;
    facts.es = EsFacts{"OpenGL ES 3.2 Mesa 22.3.6", std::nullopt, {}, {}, EveryRow(true)};
    const std::string dump = DumpText(facts);
    const size_t start = dump.find("\nLimits of OpenGL ES\n");
    ASSERT_NE(start, std::string::npos);
    ASSERT_GT(start, dump.find("\nLimits of the compatibility profile\n"));
    const size_t end = dump.find("\n\n", start + 1);
    const std::string section = dump.substr(start, end - start);
    size_t rows = 0;
    for (const LimitRow& row : LimitTable()) {
        const bool listed = section.find("\n" + std::string(row.glName) + " ") != std::string::npos;
        EXPECT_EQ(listed, row.InEs()) << row.glName;
        rows += row.InEs();
    }
    EXPECT_GE(rows, 140u);
}

TEST(LimitApplies, VersionExtensionAndProfileDecide) {
    const LimitRow& samples = *FindLimit("max_samples"); // 3.0 or ARB_framebuffer_object
    const LimitRow& lights = *FindLimit("max_lights");   // compatibility only
    const LimitRow& stride = *FindLimit("max_vertex_attrib_stride"); // 4.4, no extension
    // GL_ARB_vertex_program alone, in no version
    const LimitRow& program = *FindLimit("vertex_program_max_program_instructions");
    const struct {
        LimitContext context;
        bool samples, lights, stride, program;
    } cases[] = {
        {{21, false, {}}, false, true, false, false},
        {{21, false, {"GL_ARB_framebuffer_object"}}, true, true, false, false},
        {{30, false, {}}, true, true, false, false},
        {{45, true, {}}, true, false, true, false},
        {{45, false, {}}, true, true, true, false},
        {{46, false, {"GL_ARB_vertex_program"}}, true, true, true, true},
        {{0, false, {"GL_ARB_vertex_program"}}, false, false, false, true},
        {{0, false, {"GL_ARB_framebuffer_objectX"}}, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LimitApplies(samples, c.context), c.samples) << c.context.version;
        EXPECT_EQ(LimitApplies(lights, c.context), c.lights) << c.context.version;
        EXPECT_EQ(LimitApplies(stride, c.context), c.stride) << c.context.version;
        EXPECT_EQ(LimitApplies(program, c.context), c.program) << c.context.version;
    }
}

// An ES context answers the rows marked for ES, by its ES version and ES
// extensions; the desktop version and extension of a row do not count there.
TEST(LimitApplies, EsContextsAnswerTheRowsMarkedForEs) {
    const LimitRow& lights = *FindLimit("max_lights");             // not in ES
    const LimitRow& texture3d = *FindLimit("max_3d_texture_size"); // ES 3.0 or OES_texture_3D
    const LimitRow& anisotropy = *FindLimit("max_texture_max_anisotropy"); // extension alone
    const LimitRow& multisampleLines = *FindLimit("multisample_line_width_range"); // ES 3.2
    const auto es = [](int version, std::vector<std::string> extensions) {
        return LimitContext{version, false, std::move(extensions), true};
    };
    const struct {
        LimitContext context;
        bool lights, texture3d, anisotropy, multisampleLines;
    } cases[] = {
        {es(20, {}), false, false, false, false},
        {es(20, {"GL_OES_texture_3D"}), false, true, false, false},
        {es(30, {}), false, true, false, false},
        {es(32, {}), false, true, false, true},
        {es(32, {"GL_EXT_texture_filter_anisotropic"}), false, true, true, true},
        // A desktop extension or version makes nothing valid in ES.
        {es(31, {"GL_ARB_ES3_2_compatibility"}), false, true, false, false},
        {es(100, {}), false, true, false, true},
        // The same rows in a desktop context.
        {{45, false, {"GL_ARB_ES3_2_compatibility"}}, true, true, false, true},
    };
    for (const auto& c : cases) {
        const std::string what = (c.context.es ? "ES " : "GL ") + std::to_string(c.context.version);
        EXPECT_EQ(LimitApplies(lights, c.context), c.lights) << what;
        EXPECT_EQ(LimitApplies(texture3d, c.context), c.texture3d) << what;
        EXPECT_EQ(LimitApplies(anisotropy, c.context), c.anisotropy) << what;
        EXPECT_EQ(LimitApplies(multisampleLines, c.context), c.multisampleLines) << what;
    }
}

} // namespace

namespace {

// What the schema says of a row, as the row itself tells it: how it is
// asked, which value is better, and where it is valid.
std::string DescriptionOf(const LimitRow& row) {
    std::string asked;
    if (row.program != AssemblyProgram::Neither)
        asked = std::string(row.program == AssemblyProgram::Vertex ? "GL_VERTEX_PROGRAM_ARB"
                                                                   : "GL_FRAGMENT_PROGRAM_ARB") +
                " (glGetProgramivARB)";
    else if (row.type == LimitType::Float)
        asked = "glGetFloatv";
    else if (row.indexed)
        asked = "glGetIntegeri_v, indices 0 to " + std::to_string(row.count - 1);
    else
        asked = std::string("glGetInteger64v, exact; glGetIntegerv before OpenGL 3.2") +
                (row.InEs() ? " and OpenGL ES 3.0" : "");
    // A lower minimum offset widens the offsets' range.
    const bool minimum = row.key.substr(0, 4) == "min_";
    const char* better = row.better == LimitBetter::Higher ? "a higher value is better"
                         : row.better == LimitBetter::Lower
                             ? (minimum ? "a lower value is better (a wider range)"
                                        : "a lower value is better (finer)")
                             : "[smallest, largest]: a wider range is better";
    const auto since = [](std::string_view api, int version, std::string_view extension) {
        if (version == kExtensionOnly)
            return "with " + std::string(extension);
        std::string text = "from " + std::string(api) + std::to_string(version / 10) + "." +
                           std::to_string(version % 10);
        return extension.empty() ? text : text + " or with " + std::string(extension);
    };
    std::string valid = "valid " + since("OpenGL ", row.sinceVersion, row.extension);
    if (row.compatibilityOnly)
        valid += "; compatibility profile only";
    if (row.InEs())
        valid += "; in OpenGL ES " + since("", row.esSinceVersion, row.esExtension);
    const std::string how =
        row.program == AssemblyProgram::Neither ? " (" + asked + ")" : " of " + asked;
    return std::string(row.glName) + how + "; " + better + "; " + valid + ".";
}

} // namespace

// The schema's description of each limit follows from its row: a row whose
// direction, version or extension changes shows here by its key.
TEST(LimitTable, SchemaDescriptionsSayWhatTheTableSays) {
    const QJsonObject properties =
        Schema()["$defs"].toObject()["limits"].toObject()["properties"].toObject();
    for (const LimitRow& row : LimitTable())
        EXPECT_EQ(properties[Key(row)].toObject()["description"].toString().toStdString(),
                  DescriptionOf(row))
            << row.key;
}
