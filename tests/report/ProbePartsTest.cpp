// The parts of the facts a probe process sends: what arrives is what was
// sent, field for field; bytes that are no such part change nothing.

#include "ProbeParts.h"
#include "EnvScope.h"
#include "FactsReport.h"
#include "LimitTable.h"
#include "LocaleScope.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>
#include <gtest/gtest.h>
#include <set>

namespace {

// Facts with every field a probe process sends set to something other than its default.
GLFacts SentFacts() {
    GLFacts facts;
    ProfileFacts core;
    core.version = "4.5 (Core Profile) Mesa 22.3.6";
    core.shadingLanguageVersion = "4.50";
    core.contextFlags = {"debug"};
    core.profileMask = {"core"};
    // The last limit lies far above 2^53, so it survives only as a 64-bit integer: a trip through
    // double would round 9223372034707292159 up to 9223372034707292160.
    core.limits = {{FindLimit("max_texture_size"), {LimitNumber(16384LL)}},
                   {FindLimit("line_width_range"), {LimitNumber(1.0), LimitNumber(255.0)}},
                   {FindLimit("max_server_wait_timeout"), {LimitNumber(9223372034707292159LL)}}};
    // The lone byte 0xE4 opens a three-byte UTF-8 sequence that never follows, so this name is not
    // valid UTF-8 and still has to make the trip.
    core.extensions = {"GL_ARB_gpu_shader_int64", "GL_\xE4"};
    // The empty string in the middle counts as an entry: an encoding that dropped it would deliver
    // two versions instead of three.
    core.beyond.shadingLanguageVersions = {"450", "", "320 es"};
    core.beyond.spirvExtensions = {"SPV_KHR_shader_ballot"};
    core.beyond.programBinaryFormats = {"0x0001"};
    core.beyond.deviceUuid = "00112233445566778899aabbccddeeff";
    facts.core = core;
    BeyondLimitsFacts esBeyond;
    esBeyond.compressedTextureFormats = {"GL_COMPRESSED_R11_EAC", "0x1234"};
    esBeyond.shaderBinaryFormats = {"0x8B91"};
    // Filled by position, so the values must follow the order in which EsFacts declares its
    // members. The nullopt has to arrive as absent, not as an empty string.
    facts.es = EsFacts{"OpenGL ES 3.2 Mesa 22.3.6",
                       std::nullopt,
                       {"GL_OES_EGL_image"},
                       esBeyond,
                       {{FindLimit("max_element_index"), {LimitNumber(4294967295LL)}},
                        {FindLimit("min_fragment_interpolation_offset"), {LimitNumber(-0.5)}}}};
    IdentityFacts& identity = facts.identity;
    identity.accelerated = false;
    // 0xFFFFFFFF is 4294967295, one more than twice the largest signed 32-bit number, so a
    // narrower field would bring it back as something else.
    identity.device = {0xFFFFFFFFLL, 0x1234LL, 24105LL, true, true, "/dev/dri/renderD128"};
    identity.driver = {"swrast", "22.3.6"};
    identity.rendererQuery = RendererQueryFacts{"core", "4.5", "4.5", "1.1", std::nullopt};
    // The two devices complement each other: each optional left empty in one is set in the other,
    // and one has extensions where the other has an empty list.
    identity.devices = {{true, std::nullopt, "swrast", true, {"EGL_MESA_device_software"}},
                        {false, "/dev/dri/renderD129", std::nullopt, std::nullopt, {}}};
    GlxLayerFacts glx;
    glx.display = ":99";
    glx.screen = 1;
    glx.indirectReason = "LIBGL_ALWAYS_INDIRECT is set";
    glx.serverVendor = "SGI";
    glx.serverExtensions = {"GLX_ARB_multisample"};
    glx.clientVersion = "1.4";
    glx.version = "1.4";
    glx.extensions = {"GLX_ARB_create_context"};
    // One config row holds an integer, a boolean, a string and a list of strings, so the kind of
    // each value must travel along with it.
    glx.fbconfigs = {{ConfigValue(0x41LL), ConfigValue(true), ConfigValue(std::string("slow")),
                      ConfigValue(std::vector<std::string>{"window", "pbuffer"})}};
    facts.glx = glx;
    EglLayerFacts egl;
    egl.clientExtensions = {"EGL_EXT_platform_base"};
    EglPlatformFacts surfaceless;
    surfaceless.initialised = true;
    surfaceless.version = "1.5";
    surfaceless.clientApis = "OpenGL OpenGL_ES";
    surfaceless.configs = {{ConfigValue(1LL), ConfigValue(std::vector<std::string>{})}};
    // The enum's number is the index into platforms. This entry tells of a successful start and
    // the Gbm one below carries only an error; entries not assigned here keep their defaults.
    egl.platforms[int(EglPlatform::Surfaceless)] = surfaceless;
    EglPlatformFacts gbm;
    gbm.error = "eglInitialize failed (EGL_NOT_INITIALIZED)";
    egl.platforms[int(EglPlatform::Gbm)] = gbm;
    facts.egl = egl;
    facts.memory.dedicatedVideoMemory = 8388608;
    facts.memory.evictionCount = 3;
    facts.memory.textureFree = FreeMemory{1048576, 524288, 4096, 2048};
    return facts;
}

// Last to first: the pages' part, arriving after the others, keeps what they brought.
TEST(ProbeParts, EachPartArrivesAsSent) {
    // SentFacts leaves the renderer, the compatibility profile and the config id alone; they are
    // filled here so that the rows together must bring them as well.
    GLFacts sent = SentFacts();
    sent.version.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    sent.compatibility.version = "4.5 (Compatibility Profile) Mesa 22.3.6";
    sent.origin.configId = 0x19;
    GLFacts received;
    const ProbeRows table = ProbeTable();
    // The loop steps back before it reads, because end() lies past the last row. The table is kept
    // in a local so that both iterators belong to the same container.
    for (auto row = table.end(); row != table.begin();) {
        --row;
        ASSERT_TRUE(row->carrier.read(row->carrier.write(sent), received)) << row->name;
    }
    // Compared as JSON text, so a field that JsonText does not print would not be noticed here.
    EXPECT_EQ(JsonText(received), JsonText(sent));
}

// A probe's name is what the facts, the metrics and the schema call it.
TEST(ProbeParts, TheSchemaNamesEveryProbeInTheTablesOrder) {
    QFile file(TALMIRO_SCHEMA_PATH);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << TALMIRO_SCHEMA_PATH;
    // A key missing on this path gives an undefined value rather than a crash; it turns into an
    // empty list and fails the comparison below.
    const QJsonValue probe = QJsonDocument::fromJson(file.readAll())["properties"]["failed_probes"]
                                                                    ["items"]["properties"]["probe"];
    QStringList inTable;
    for (const ProbeRow& row : ProbeTable())
        inTable << row.name;
    EXPECT_EQ(probe["enum"].toVariant().toStringList(), inTable);
}

// Each line whole, in English and in German.
TEST(ProbeParts, EachProbeSaysEveryWayItFailsInEitherLanguage) {
    std::set<std::string> names;
    for (const ProbeRow& row : ProbeTable()) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        for (const auto how : {ProbeFailure::How::Crashed, ProbeFailure::How::TimedOut,
                               ProbeFailure::How::Ended, ProbeFailure::How::Garbled}) {
            // All three numbers are set at once so that one initialiser serves every way of
            // failing; FailureArrivesAsSent shows which goes with which: 11 with Crashed, 5 with
            // TimedOut, 3 with Ended.
            const ProbeFailure failure{row.part, how, 11, 5, 3};
            std::string english, german;
            {
                // The message must be made inside the block, since the scope puts LC_ALL back at
                // its end.
                const EnvScope c("LC_ALL", "C");
                english = ProbeFailureMessage(failure);
            }
            {
                const EnvScope de("LC_ALL", kGermanLocale);
                german = ProbeFailureMessage(failure);
            }
            EXPECT_NE(english.find("left out"), std::string::npos) << row.name << ": " << english;
            // A percent sign still in the text would be a placeholder that was never filled in.
            EXPECT_EQ(english.find('%'), std::string::npos) << row.name << ": " << english;
            EXPECT_EQ(german.find('%'), std::string::npos) << row.name << ": " << german;
            EXPECT_NE(german, english) << row.name << ": no German line";
        }
    }
}

TEST(ProbeParts, AMissingPartArrivesMissing) {
    // Starts with a core profile already present: a decoder that merely skipped an absent profile
    // would leave the old one standing.
    GLFacts received = SentFacts();
    ASSERT_TRUE(DecodePart(ProbePart::Core, EncodePart(ProbePart::Core, GLFacts()), received));
    EXPECT_FALSE(received.core);
}

TEST(ProbeParts, BytesThatAreNoPartChangeNothing) {
    const GLFacts sent = SentFacts();
    const std::string core = EncodePart(ProbePart::Core, sent);
    std::string unknownLimit = core;
    // Both names have 16 characters, so the size of the bytes stays the same and only the lookup
    // of the limit's name can fail.
    unknownLimit.replace(unknownLimit.find("max_texture_size"), 16, "max_texture_sizz");
    // Cut in half, one byte too long, and whole but with an unknown name: a part must be used up
    // exactly and make sense throughout.
    for (const std::string& bytes : {core.substr(0, core.size() / 2), core + "x", unknownLimit}) {
        GLFacts received;
        EXPECT_FALSE(DecodePart(ProbePart::Core, bytes, received));
        EXPECT_FALSE(received.core);
    }
}

TEST(ProbeParts, FailureArrivesAsSent) {
    // Each failure sets only the number that belongs to its way of failing and leaves the other
    // two at 0.
    for (const ProbeFailure& sent :
         {ProbeFailure{ProbePart::Core, ProbeFailure::How::Crashed, 11, 0, 0},
          ProbeFailure{ProbePart::Es, ProbeFailure::How::TimedOut, 0, 5, 0},
          ProbeFailure{ProbePart::Context, ProbeFailure::How::Ended, 0, 0, 3}}) {
        ProbeFailure received;
        ASSERT_TRUE(DecodeFailure(EncodeFailure(sent), received));
        EXPECT_EQ(ProbeFailureMessage(received), ProbeFailureMessage(sent));
    }
}

// A failure of a part beyond the table is no report.
TEST(ProbeParts, AFailureOfNoPartIsNoReport) {
    // With rows counted from 0, size() is the first number past the table; 255 is the largest a
    // single byte can hold.
    for (const std::size_t number : {ProbeTable().size(), std::size_t(255)}) {
        ProbeFailure sent;
        sent.part = ProbePart(number);
        ProbeFailure received;
        EXPECT_FALSE(DecodeFailure(EncodeFailure(sent), received)) << number;
    }
}

// Which keys of the facts a failed probe leaves null, as --require names them.
TEST(ProbeParts, KeysAPartTells) {
    // A key matches by whole dotted steps: "profiles.core" covers itself and
    // "profiles.core.version", but not "profiles.coreish". One key may belong to several parts, as
    // "profiles.es.version" does to Es and Context.
    const struct {
        ProbePart part;
        const char* key;
        bool tells;
    } cases[] = {
        {ProbePart::Core, "profiles.core.version", true},
        {ProbePart::Core, "profiles.core", true},
        {ProbePart::Core, "profiles.compatibility.version", false},
        {ProbePart::Core, "profiles.coreish", false},
        {ProbePart::Es, "profiles.es.version", true},
        {ProbePart::RendererQuery, "renderer_query.max_core_version", true},
        {ProbePart::RendererQuery, "accelerated", true},
        {ProbePart::Devices, "devices", true},
        {ProbePart::Devices, "driver.name", true},
        {ProbePart::Devices, "limits.max_lights", false},
        {ProbePart::Context, "profiles.es.version", true},
        {ProbePart::Context, "extensions", false},
        {ProbePart::Glx, "glx.fbconfigs", true},
        {ProbePart::Egl, "egl.platforms.gbm.initialised", true},
        {ProbePart::Egl, "glx.version", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProbePartTells(c.part, c.key), c.tells) << ProbePartName(c.part) << " " << c.key;
}

} // namespace
