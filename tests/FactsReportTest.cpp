/*
 * Checks the two forms in which collected OpenGL facts are written out: the text of the pages and
 * a JSON object. One sample runs through both, and its expected text stands here in full, so
 * labels, columns and empty lines are all fixed. Locale scopes show that the text follows the
 * decimal separator of the locale while the JSON does not.
 */
#include "FactsReport.h"
#include "LocaleScope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The sample has a hard spot in each part: a renderer that is not UTF-8, a version that is not
// known, and extensions with blanks before, between and after the names. The number of auxiliary
// buffers is -1 in the buffer facts but 0 in the others, so a mix-up of the two would show in both
// outputs.
GLFacts SampleFacts() {
    GLFacts facts;
    facts.version.vendor = "Mesa/X.org";
    facts.version.renderer = "llvmpipe \xFC\x80"; // Windows-1252 bytes: u umlaut and the euro sign
    facts.version.version = std::nullopt;
    facts.version.extensions = " GL_ARB_multisample  GL_EXT_abgr GL_EXT_bgra ";
    facts.buffer = {8, 8, 8, 8, 24, 0, 0, 0, 0, 0, -1};
    facts.misc = {{1.0f, 255.0f}, 0.125f, 8, 32, 16, 0};
    return facts;
}

// The pages as on screen, one line for each unit of height; the values of a
// page in one column one blank after its longest label.
const char* const kSampleDump = R"(Hersteller, Renderer, Version, Extensions

Vendor:     Mesa/X.org
Renderer:   llvmpipe ü€
Version:
Extensions: GL_ARB_multisample
            GL_EXT_abgr
            GL_EXT_bgra

Verfügbare Bits für die verschiedenen Buffer

Anzahl der Bits für R,G,B,A für den ColorBuffer:             8     8     8     8
Anzahl der Bits für den StencilBuffer:                       0
Anzahl der Bits für R,G,B,A für den AccumulationsBuffer:     0     0     0     0
Anzahl der HilfsBuffer (Auxiliary Buffer):                   -1

Anzahl der Bits für den DepthBuffer:                         24

Verschiedene Daten

Kleinste und größte Linienbreite         1     255
Granularität von Linienbreiten           0,125

Maximale Anzahl von Lichtquellen         8

Maximale Tiefe des MODELVIEW-Stacks      32
Maximale Tiefe des PROJECTION-Stacks     16

Anzahl der Hilfspuffer (Auxilary Buffer) 0
)";

TEST(DumpText, ThePagesAsOnScreenInUtf8WithOneExtensionALine) {
    LocaleScope german(kGermanLocale);
    EXPECT_EQ(DumpText(SampleFacts()), kSampleDump);
}

// A list that is not known and one of blanks alone give the same text: the label stands by itself,
// with no blank after it.
TEST(DumpText, NoExtensionsLeaveTheRowEmpty) {
    GLFacts facts;
    for (const std::optional<std::string>& extensions :
         {std::optional<std::string>(), std::optional<std::string>("  ")}) {
        facts.version.extensions = extensions;
        const std::string text = DumpText(facts);
        EXPECT_NE(text.find("\nVersion:\nExtensions:\n\nVerf"), std::string::npos) << text;
    }
}

TEST(DumpText, DecimalSeparatorFollowsLcNumeric) {
    LocaleScope plain("C");
    EXPECT_NE(DumpText(SampleFacts()).find("Granularität von Linienbreiten           0.125\n"),
              std::string::npos);
}

TEST(PageText, RowsSharingALineOrBetweenLinesAreNeverLost) {
    const Page page{"Kopf",
                    0,
                    {{"a", 8, "1"}, {"b", 8, "2"}, {"c", 7.5, "3"}, {"d", 2, "x y", true},
                     {"e", 12, "4"}}};
    EXPECT_EQ(PageText(page), "Kopf\n"
                              "\n"
                              "a 1\n"
                              "b 2\n"
                              "c 3\n"
                              "\n"
                              "\n"
                              "\n"
                              "d x\n"
                              "  y\n"
                              "e 4\n");
}

// However many blanks stand together, no empty name comes out.
TEST(ExtensionNames, SplitAtRunsOfBlanks) {
    const std::vector<std::string> none;
    EXPECT_EQ(ExtensionNames(""), none);
    EXPECT_EQ(ExtensionNames("   "), none);
    EXPECT_EQ(ExtensionNames("GL_a"), std::vector<std::string>{"GL_a"});
    EXPECT_EQ(ExtensionNames(" GL_a  GL_b GL_c "),
              (std::vector<std::string>{"GL_a", "GL_b", "GL_c"}));
}

TEST(JsonText, OneObjectWithEveryKeyAndPlainNumbers) {
    LocaleScope german(kGermanLocale); // numbers in JSON never take the locale's separator
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(JsonText(SampleFacts())), &error);
    // Stops the test here, since the checks below would only report an empty document key by key.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = document.object();
    // QJsonObject returns its keys sorted, so the expected list is in alphabetical order, not in
    // the order written.
    EXPECT_EQ(root.keys(), (QStringList{"extensions", "framebuffer", "limits", "renderer", "vendor",
                                        "version"}));
    EXPECT_EQ(root["vendor"].toString(), "Mesa/X.org");
    EXPECT_EQ(root["renderer"].toString(), QString::fromUtf8("llvmpipe ü€"));
    // An unknown version is null in JSON, where the text leaves its row empty.
    EXPECT_TRUE(root["version"].isNull());
    EXPECT_EQ(root["extensions"].toArray(),
              (QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr", "GL_EXT_bgra"}));

    const QJsonObject framebuffer = root["framebuffer"].toObject();
    // Comparing whole objects also catches a key too many.
    EXPECT_EQ(framebuffer, (QJsonObject{{"red", 8},
                                        {"green", 8},
                                        {"blue", 8},
                                        {"alpha", 8},
                                        {"depth", 24},
                                        {"stencil", 0},
                                        {"accum_red", 0},
                                        {"accum_green", 0},
                                        {"accum_blue", 0},
                                        {"accum_alpha", 0},
                                        {"aux_buffers", -1}}));
    const QJsonObject limits = root["limits"].toObject();
    EXPECT_EQ(limits, (QJsonObject{{"line_width_range", QJsonArray{1, 255}},
                                   {"line_width_granularity", 0.125},
                                   {"max_lights", 8},
                                   {"max_modelview_stack_depth", 32},
                                   {"max_projection_stack_depth", 16},
                                   {"aux_buffers", 0}}));
}

// The nearest float to 0.1 is about 0.10000000149 as a double. JSON written with fewer digits,
// such as 0.1, would read back as another double and fail the exact comparison.
TEST(JsonText, FloatsKeepTheirWidenedValue) {
    GLFacts facts;
    facts.misc.lineWidthGranularity = 0.1f;
    const QJsonObject limits =
        QJsonDocument::fromJson(QByteArray::fromStdString(JsonText(facts)))["limits"].toObject();
    EXPECT_EQ(limits["line_width_granularity"].toDouble(), static_cast<double>(0.1f));
}

} // namespace
