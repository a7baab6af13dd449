/*
 * Checks the two reports made from a GLFacts, the text of DumpText and the JSON of JsonText, and
 * the line layout of PageText. The facts are built by hand in fixtures that extend one another:
 * IdentifiedFacts and OneConfigFacts start from SampleFacts, FullyToldFacts from IdentifiedFacts,
 * EscapedFacts from OneConfigFacts, so a value changed in one reaches the expectations of those
 * built on it. Where language or decimal separator matters, a scope object sets the locale or
 * LC_ALL and has to be alive when the text is made. The JSON tests parse the text back with Qt,
 * except where parsing could hide a difference in digits or layout.
 */
#include "FactsReport.h"
#include "EnvScope.h"
#include "FactsVocabulary.h"
#include "LocaleScope.h"
#include "Messages.h"
#include "MiscLimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The base of most fixtures. Its values appear again in kSampleDump and in the JSON expectations,
// so a change here has to be made there too. What is not set, such as the device, the driver and
// the core profile, is what the tests for untold facts rely on.
GLFacts SampleFacts() {
    GLFacts facts;
    facts.version.vendor = "Mesa/X.org";
    facts.version.renderer = "llvmpipe \xFC\x80"; // Windows-1252 bytes: u umlaut and the euro sign
    // Not told, which is not the same as empty in JSON: the dump leaves the row blank after its
    // label, JSON writes null.
    facts.version.version = std::nullopt;
    // The leading, doubled and trailing blanks must not make empty names: three extensions come
    // out, each on its own line in the dump and as one array element in JSON.
    facts.version.extensions = " GL_ARB_multisample  GL_EXT_abgr GL_EXT_bgra ";
    BufferFacts& buffer = facts.buffer; // by name: a reordered field cannot change the sample
    buffer.red = buffer.green = buffer.blue = buffer.alpha = 8;
    buffer.depth = 24;
    // A negative count is shown as it is. The auxiliary buffers on the last page come from
    // MiscValues, which keeps its 0, so the dump shows -1 on one page and 0 on the other, and a
    // mix-up of the two sources is seen.
    buffer.auxBuffers = -1;
    MiscValues misc;
    misc.lineWidthRange[0] = 1.0f;
    misc.lineWidthRange[1] = 255.0f;
    misc.lineWidthGranularity = 0.125f;
    misc.maxLights = 8;
    misc.maxModelviewStackDepth = 32;
    misc.maxProjectionStackDepth = 16;
    facts.compatibility.limits = MiscLimits(misc);
    facts.origin.platform = Platform::Surfaceless;
    facts.origin.surface = "pbuffer";
    // Differs from the granted buffers in depth, 32 against 24, and in double buffering, true
    // against false, so columns swapped between granted and requested do not go unnoticed.
    FramebufferBits& requested = facts.origin.requested;
    requested.red = requested.green = requested.blue = requested.alpha = 8;
    requested.depth = 32;
    requested.doubleBuffered = true;
    facts.origin.doubleBuffered = false;
    // Only JSON tells this, as config_id in framebuffer; the expected dump has no row for it.
    facts.origin.configId = 25;
    // Filled by position: program version, host, time in UTC, kernel release.
    facts.origin.collection = {"1.2.3", "werkbank", "2026-12-15T20:31:13Z", "6.1.0-18-amd64"};
    return facts;
}

// What the facts were taken from, then the pages as on screen, one line for
// each unit of height; the values of a page in one column one blank after its
// longest label, the request beside the granted buffers.
const char* const kSampleDump = R"(Plattform:  surfaceless
Oberfläche: pbuffer

Hersteller, Renderer, Version, Extensions

Vendor:     Mesa/X.org
Renderer:   llvmpipe ü€
Version:
Extensions: GL_ARB_multisample
            GL_EXT_abgr
            GL_EXT_bgra

Verfügbare Bits für die verschiedenen Buffer

Anzahl der Bits für R,G,B,A für den ColorBuffer:             8     8     8     8   angefordert: 8     8     8     8
Anzahl der Bits für den StencilBuffer:                       0                     angefordert: 0
Anzahl der Bits für R,G,B,A für den AccumulationsBuffer:     0     0     0     0   angefordert: 0     0     0     0
Anzahl der HilfsBuffer (Auxiliary Buffer):                   -1                    angefordert: 0

Anzahl der Bits für den DepthBuffer:                         24                    angefordert: 32
Doppelpuffer:                                                nein                  angefordert: ja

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
    const std::string dump = DumpText(SampleFacts());
    // Only the start of the dump is compared, cut to the length of the sample, because the
    // sections on device, driver and profiles follow the pages. A dump shorter than the sample is
    // not cut and fails the comparison.
    EXPECT_EQ(dump.substr(0, std::string(kSampleDump).size()), kSampleDump);
}

// The sample, as a GLX context on llvmpipe would add to it.
GLFacts IdentifiedFacts() {
    // Adds what a platform can tell about device, driver and profiles but leaves gaps, such as the
    // driver's name, the DRM render node and OpenGL ES, so that told and untold rows stand side by
    // side in the expected text.
    GLFacts facts = SampleFacts();
    IdentityFacts& identity = facts.identity;
    identity.accelerated = false;
    // The largest 32-bit ID. It has to stay unsigned on the way: the dump shows 0xffffffff and
    // JSON 4294967295, where a signed int would give -1.
    identity.device.vendorId = 0xffffffff;
    identity.device.deviceId = 0x1234;
    identity.device.videoMemoryMb = 24105;
    // One fact, two rows: the dump answers both whether video memory is system memory and whether
    // memory is shared from it, and JSON has video_memory_is_system_memory and unified_memory.
    identity.device.unifiedMemory = true;
    identity.driver.version = "22.3.6";
    identity.rendererQuery = RendererQueryFacts{"core", "4.5", "4.5", "1.1", "3.2"};
    // By position: software, DRM render node, driver, in use, extensions. The two unset values
    // show as unknown in the dump and as null in JSON.
    identity.devices = {{true, std::nullopt, "swrast", std::nullopt, {}}};
    facts.compatibility.version = "4.5 (Compatibility Profile) Mesa 22.3.6";
    facts.compatibility.shadingLanguageVersion = "4.50";
    facts.compatibility.profileMask = {"compatibility"};
    ProfileFacts core;
    core.version = "4.5 (Core Profile) Mesa 22.3.6";
    core.shadingLanguageVersion = "4.50";
    // Flags stand on one line in the dump, parted by a blank, while the extensions below get a
    // line each; in JSON both are arrays.
    core.contextFlags = {"forward_compatible", "debug"};
    core.profileMask = {"core"};
    // Each limit pairs its row from FindLimit with its values. Two values become two columns in
    // the dump and an array in JSON, a single one a plain number. Neither limit is set for the
    // compatibility context, so a report that mixes up the contexts shows.
    core.limits = {{FindLimit("max_viewport_dims"), {16384LL, 8192LL}},
                   {FindLimit("point_size_granularity"), {0.125}}};
    core.extensions = {"GL_ARB_gpu_shader_int64", "GL_KHR_debug"};
    facts.core = core;
    return facts;
}

// Below the pages: device and driver ("unbekannt" where the platform does
// not tell), the renderer query, the EGL devices, the profiles with their own
// extensions, the limits, and where and when the facts were collected.
const char* const kAddedSections = R"(
Gerät und Treiber
Hardwarebeschleunigt:             nein
Hersteller-ID:                    0xffffffff
Geräte-ID:                        0x1234
Videospeicher (MB):               24105
Videospeicher ist Systemspeicher: ja
Gemeinsamer Speicher:             ja
Software-Gerät:                   unbekannt
DRM-Render-Knoten:                unbekannt
Treiber:                          unbekannt
Treiberversion:                   22.3.6

Renderer-Abfrage (GLX_MESA_query_renderer)
Bevorzugtes Profil:                    core
Höchste Version Kernprofil:            4.5
Höchste Version Kompatibilitätsprofil: 4.5
Höchste Version OpenGL ES 1:           1.1
Höchste Version OpenGL ES 2/3:         3.2

EGL-Geräte
Gerät 1: Software: ja, DRM-Render-Knoten: unbekannt, Treiber: swrast, verwendet: unbekannt

Kompatibilitätsprofil
Version:                    4.5 (Compatibility Profile) Mesa 22.3.6
Shading-Language-Version:   4.50
Kontext-Flags:              keine
Profilmaske:                compatibility
Komprimierte Texturformate:
Shading-Language-Versionen: keine
Programm-Binärformate:
Shader-Binärformate:
SPIR-V-Erweiterungen:
Geräte-UUID:                unbekannt
Treiber-UUID:               unbekannt

Kernprofil
Version:                    4.5 (Core Profile) Mesa 22.3.6
Shading-Language-Version:   4.50
Kontext-Flags:              forward_compatible debug
Profilmaske:                core
Erweiterungen:              GL_ARB_gpu_shader_int64
                            GL_KHR_debug
Komprimierte Texturformate:
Shading-Language-Versionen: keine
Programm-Binärformate:
Shader-Binärformate:
SPIR-V-Erweiterungen:
Geräte-UUID:                unbekannt
Treiber-UUID:               unbekannt

OpenGL ES
Version: nicht verfügbar

Grenzwerte Kompatibilitätsprofil
GL_LINE_WIDTH_RANGE           1     255
GL_LINE_WIDTH_GRANULARITY     0,125
GL_MAX_LIGHTS                 8
GL_MAX_MODELVIEW_STACK_DEPTH  32
GL_MAX_PROJECTION_STACK_DEPTH 16
GL_AUX_BUFFERS                0

Grenzwerte Kernprofil
GL_MAX_VIEWPORT_DIMS      16384     8192
GL_POINT_SIZE_GRANULARITY 0,125

Erhoben
Programmversion: 1.2.3
Rechner:         werkbank
Zeit (UTC):      2026-12-15T20:31:13Z
Kernel:          6.1.0-18-amd64
)";

TEST(DumpText, AfterThePagesDeviceDriverProfilesAndLimits) {
    LocaleScope german(kGermanLocale);
    // Two settings are needed: the locale scope gives the decimal comma, as in 0,125, and LC_ALL
    // the language of the labels in the added sections.
    const EnvScope germanMessages("LC_ALL", kGermanLocale);
    // The whole text is compared, so a section too many fails as well: this fixture has no memory,
    // GLX or EGL layer facts, and nothing may be printed for them. The added text begins with a
    // line break, which makes the blank line after the last page.
    EXPECT_EQ(DumpText(IdentifiedFacts()), kSampleDump + std::string(kAddedSections));
}

// Every offered fact told, each by a value of its own.
GLFacts FullyToldFacts() {
    // Closes the gaps IdentifiedFacts leaves. EveryOfferedKeyShowsItsValue fails on any key it
    // visits whose value is null here, so a newly offered fact needs a value in this fixture too.
    GLFacts facts = IdentifiedFacts();
    facts.version.version = "4.5 (Compatibility Profile) Mesa 22.3.6";
    IdentityFacts& identity = facts.identity;
    identity.device.software = true;
    identity.device.drmRenderNode = "/dev/dri/renderD128";
    identity.driver.name = "llvmpipe-treiber";
    // Replaces the list from IdentifiedFacts. The render node ends in 129 where that of the device
    // in use ends in 128, so finding one in the dump does not prove the other was printed.
    identity.devices = {{false, "/dev/dri/renderD129", "iris", true, {}}};
    // By position: version, shading language version, extensions, the facts beyond the limits, the
    // limits. The fourth is left empty here because the loop below fills it.
    facts.es = EsFacts{
        "OpenGL ES 3.2 Mesa 22.3.6", "OpenGL ES GLSL ES 3.20", {"GL_OES_EGL_image"}, {}, {}};
    // The pointers reach into the optionals core and es, so both must hold a value by now: core
    // has it from IdentifiedFacts, es from the assignment just above. Taking the address inside an
    // empty optional would be undefined behaviour.
    for (BeyondLimitsFacts* beyond :
         {&facts.compatibility.beyond, &facts.core->beyond, &facts.es->beyond}) {
        beyond->compressedTextureFormats = {"GL_COMPRESSED_R11_EAC"};
        beyond->shadingLanguageVersions = {"450", "320 es"};
        beyond->programBinaryFormats = {"0x875F"};
        beyond->shaderBinaryFormats = {"0x9130"};
        beyond->spirvExtensions = {"SPV_KHR_subgroup_vote"};
        beyond->deviceUuid = "6d65736132322e332e36000000000000";
        beyond->driverUuid = "6c6c766d706970655555494400000000";
    }
    GlxLayerFacts glx;
    glx.display = ":99";
    glx.directRendering = true;
    glx.serverVendor = "SGI";
    // Server and client carry different suffixes, so that each text can be found in the dump only
    // if its own row was printed.
    glx.serverVersion = "1.4 (Server)";
    glx.serverExtensions = {"GLX_ARB_multisample"};
    glx.clientVendor = "Mesa Project and SGI";
    glx.clientVersion = "1.4 (Client)";
    glx.clientExtensions = {"GLX_ARB_get_proc_address"};
    glx.version = "1.4";
    glx.extensions = {"GLX_ARB_create_context"};
    glx.visuals = {{ConfigValue(0x21LL), ConfigValue(std::string("TrueColor"))}};
    glx.fbconfigs = {{ConfigValue(0x41LL), ConfigValue(std::vector<std::string>{"pbuffer"})}};
    facts.glx = glx;
    EglLayerFacts egl;
    egl.clientExtensions = {"EGL_EXT_platform_base"};
    // Runs by reference over every platform slot and fills each one, as the vocabulary may have
    // keys for each platform and an empty slot would make their values null.
    for (std::optional<EglPlatformFacts>& platform : egl.platforms) {
        EglPlatformFacts told;
        told.initialised = true;
        told.version = "1.5";
        told.vendor = "Mesa Project";
        told.versionString = "1.5 (Platform)";
        told.clientApis = "OpenGL OpenGL_ES";
        told.driver = "swrast";
        told.extensions = {"EGL_KHR_image_base"};
        // A row is read by position and may be shorter than the table: here it fills the first two
        // columns, id with 25 and buffer_size with 32.
        told.configs = {{ConfigValue(0x19LL), ConfigValue(32LL)}};
        platform = told;
    }
    facts.egl = egl;
    return facts;
}

// What a value shows as: its strings as given, integers in decimal (IDs in
// hexadecimal), each limit under its GL name.
void CollectShown(const QJsonValue& value, FactType type, std::vector<std::string>& shown) {
    // Walks the JSON value down to its leaves and passes the key's type along, since JSON has one
    // number type and cannot say whether a number is an ID. An Id of 4660 gives 0x1234, an Integer
    // of 24105 gives 24105. Booleans, nulls and numbers of other types add nothing, so for them
    // the caller checks the label alone.
    if (value.isString()) {
        shown.push_back(value.toString().toStdString());
    } else if (value.isDouble() && type == FactType::Id) {
        // Room for 0x, the 16 digits of a 64-bit number and the terminating zero, 19 characters at
        // most.
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%llx",
                      static_cast<unsigned long long>(value.toInteger()));
        shown.push_back(hex);
    } else if (value.isDouble() && type == FactType::Integer) {
        shown.push_back(std::to_string(value.toInteger()));
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            CollectShown(item, type, shown);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto item = object.begin(); item != object.end(); ++item) {
            // Limits give their names only, not their numbers. The blank after the name keeps it
            // from being found as the beginning of a longer GL name; the dump has at least one
            // blank there before the value. The key must be one FindLimit knows, as its result is
            // dereferenced.
            if (type == FactType::Limits)
                shown.push_back(std::string(FindLimit(item.key().toStdString())->glName) + ' ');
            else
                CollectShown(item.value(), type, shown);
        }
    }
}

// The first comparison is for the first line of the text, which has no line break before it.
// Asking for the start of a line keeps a label from being found inside another line, as Version:
// would be inside a longer label ending the same way.
bool HasLineStartingWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0 ||
           text.find('\n' + start) != std::string::npos;
}

// A key added to the facts shows in --dump by its row alone: on the version
// page, where the vocabulary leaves it to the pages, or on a line of its own
// under its label in a section below them.
TEST(DumpText, EveryOfferedKeyShowsItsValue) {
    LocaleScope plain("C");
    const EnvScope english("LC_ALL", "C");
    const GLFacts facts = FullyToldFacts();
    const std::string dump = DumpText(facts);
    const QJsonObject json = FactsJson(facts);
    // The four keys that may be left to the pages. A key marked for the pages that is not among
    // them fails the test, because no row of its own and no page would show it.
    const std::vector<std::string_view> onTheVersionPage{"vendor", "renderer", "version",
                                                         "extensions"};
    for (const FactKey& key : FactsVocabulary()) {
        // Left out are keys not offered, keys without a value to read and sections, which are
        // headings for other keys rather than values.
        if (!key.Offered() || !key.value || key.type == FactType::Section)
            continue;
        SCOPED_TRACE(std::string(key.path));
        if (key.dump == DumpSection::Pages) {
            EXPECT_NE(std::find(onTheVersionPage.begin(), onTheVersionPage.end(), key.path),
                      onTheVersionPage.end())
                << "no page shows it";
        } else if (key.type != FactType::Limits) {
            // An assertion that ends the test, since the next check builds a std::string from the
            // label and that is undefined for a null pointer.
            ASSERT_NE(key.dumpLabel, nullptr);
            EXPECT_TRUE(HasLineStartingWith(dump, key.dumpLabel)) << dump;
        }
        // Follows the dotted path one object at a time: device.vendor_id would first take device
        // from the root, then vendor_id from that. The path is a view, so it is converted with its
        // length and not up to a terminating zero.
        QJsonValue value = json;
        for (const QString& part :
             QString::fromLatin1(key.path.data(), int(key.path.size())).split('.'))
            value = value[part];
        // Null means that FullyToldFacts gives this key no value, and then the search below would
        // have nothing to look for.
        EXPECT_FALSE(value.isNull()) << "the fixture leaves it untold";
        std::vector<std::string> shown;
        CollectShown(value, key.type, shown);
        for (const std::string& text : shown)
            EXPECT_NE(dump.find(text), std::string::npos) << text;
    }
}

// A trouble that did not happen is no line; one that did is told.
TEST(DumpText, NoErrorAndNoIndirectReasonWhereAllWentWell) {
    LocaleScope plain("C");
    const EnvScope english("LC_ALL", "C");
    GLFacts facts = FullyToldFacts();
    EXPECT_FALSE(HasLineStartingWith(DumpText(facts), "Error:"));
    EXPECT_FALSE(HasLineStartingWith(DumpText(facts), "Why rendering is indirect:"));

    // Both are set together: the dump is to give the reason for a context that renders indirectly,
    // and the fixture's context was direct.
    facts.glx->directRendering = false;
    facts.glx->indirectReason = "LIBGL_ALWAYS_INDIRECT set";
    // Fresh facts with nothing but the error take the place of the initialised GBM platform, as
    // after a failed start, where neither version nor configurations are known.
    EglPlatformFacts failed;
    failed.error = "eglInitialize failed (EGL_NOT_INITIALIZED)";
    facts.egl->platforms[int(EglPlatform::Gbm)] = failed;
    const std::string dump = DumpText(facts);
    // The line break at the end of the searched text makes sure that nothing follows the message
    // on its line.
    EXPECT_NE(dump.find("eglInitialize failed (EGL_NOT_INITIALIZED)\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("LIBGL_ALWAYS_INDIRECT set\n"), std::string::npos) << dump;
}

// The memory section shows what the driver tells, and is left out where it
// tells nothing; a pool the driver does not tell has no lines.
TEST(DumpText, MemoryWhereTheDriverTellsIt) {
    LocaleScope plain("C");
    const EnvScope english("LC_ALL", "C");
    GLFacts facts = FullyToldFacts();
    EXPECT_EQ(DumpText(facts).find("Memory as this run found it"), std::string::npos);
    facts.memory.dedicatedVideoMemory = 8388608;
    // Zero is a value the driver told, not a missing one, so the line for evictions has to appear.
    facts.memory.evictionCount = 0;
    // Four numbers in the order of GL_ATI_meminfo: all free memory, its largest block, all free
    // auxiliary memory, its largest block. The 2048 looked for below is therefore the value of the
    // last.
    facts.memory.textureFree = FreeMemory{1048576, 524288, 4096, 2048};
    const std::string dump = DumpText(facts);
    const size_t at = dump.find("\nMemory as this run found it\n");
    ASSERT_NE(at, std::string::npos) << dump;
    // Cuts out the section from the line break before its heading to the one ending its last line.
    // With the heading at 100 and the blank line found at 300, the length is 300 + 1 - 100 = 201,
    // which keeps the break at 300, so a search for a value and its line break also works on the
    // last line. Without a blank line after it, npos + 1 wraps to 0, the length becomes huge, and
    // substr takes the rest.
    const std::string section = dump.substr(at, dump.find("\n\n", at + 1) + 1 - at);
    for (const char* line :
         {"Dedicated video memory (KiB): ", "Evictions: ", "Free texture memory (KiB): ",
          "Largest free auxiliary texture block (KiB): "})
        EXPECT_TRUE(HasLineStartingWith(section, line)) << line << " in " << section;
    EXPECT_NE(section.find(" 8388608\n"), std::string::npos) << section;
    EXPECT_NE(section.find(" 2048\n"), std::string::npos) << section;
    EXPECT_FALSE(HasLineStartingWith(section, "Free VBO memory")) << section;
    EXPECT_FALSE(HasLineStartingWith(section, "Evicted memory")) << section;

    GLFacts atiOnly = FullyToldFacts(); // GL_ATI_meminfo without GL_NVX_gpu_memory_info
    // A single pool is enough to bring the section, and the zeros for auxiliary memory are told
    // values. The heading is the same as for the other extension, but the lines for dedicated
    // memory must be missing.
    atiOnly.memory.renderbufferFree = FreeMemory{1024, 1024, 0, 0};
    const std::string atiDump = DumpText(atiOnly);
    EXPECT_NE(atiDump.find("\nMemory as this run found it\n"), std::string::npos) << atiDump;
    EXPECT_TRUE(HasLineStartingWith(atiDump, "Free renderbuffer memory (KiB): ")) << atiDump;
    EXPECT_FALSE(HasLineStartingWith(atiDump, "Dedicated video memory")) << atiDump;
}

// In the user's language, as the messages are.
TEST(DumpText, EachFailedProbeOnALineOfItsOwn) {
    struct Case {
        const char* locale;
        // By position: part, kind of failure, signal, seconds waited, exit status. Just the number
        // that belongs to the kind is nonzero, so a message that takes the wrong one shows 0.
        ProbeFailure failure;
        const char* line;
    } const cases[] = {
        {"C",
         {ProbePart::Core, ProbeFailure::How::Crashed, 11, 0, 0},
         "\nProbe failed: core: crashed (signal 11)\n"},
        {"C",
         {ProbePart::Es, ProbeFailure::How::TimedOut, 0, 5, 0},
         "\nProbe failed: es: no answer within 5 s\n"},
        {"C",
         {ProbePart::Devices, ProbeFailure::How::Ended, 0, 0, 3},
         "\nProbe failed: devices: ended (status 3)\n"},
        {kGermanLocale,
         {ProbePart::Core, ProbeFailure::How::Crashed, 11, 0, 0},
         "\nAbfrage fehlgeschlagen: core: Absturz (Signal 11)\n"},
        {kGermanLocale,
         {ProbePart::Es, ProbeFailure::How::TimedOut, 0, 5, 0},
         "\nAbfrage fehlgeschlagen: es: keine Antwort in 5 s\n"},
        {kGermanLocale,
         {ProbePart::Devices, ProbeFailure::How::Ended, 0, 0, 3},
         "\nAbfrage fehlgeschlagen: devices: beendet (Status 3)\n"},
    };
    for (const Case& c : cases) {
        // Made anew for each case and gone at the end of the round, so the language of one case
        // does not carry over to the next.
        const EnvScope language("LC_ALL", c.locale);
        GLFacts facts = SampleFacts();
        facts.failedProbes.push_back(c.failure);
        const std::string dump = DumpText(facts);
        // The heading is Collected or Erhoben, depending on the language. The search for the other
        // one gives npos, the largest size_t, so the smaller of the two is the position found.
        // Were neither there, substr would throw out_of_range and fail the test.
        std::string collected =
            dump.substr(std::min(dump.find("\nCollected\n"), dump.find("\nErhoben\n")));
        // The values' column follows the section's longest label.
        collected.erase(std::unique(collected.begin(), collected.end(),
                                    [](char x, char y) { return x == ' ' && y == ' '; }),
                        collected.end());
        // The expected line starts and ends with a line break, so the message must fill a line of
        // its own.
        EXPECT_NE(collected.find(c.line), std::string::npos) << collected;
    }
}

// Three ways to be absent: without a renderer query the whole section is left out, an empty device
// list is told as none, and a missing profile keeps its heading with a version that is not
// available.
TEST(DumpText, WhatThisPlatformCannotTellOrDoesNotOffer) {
    const EnvScope german("LC_ALL", kGermanLocale);
    const std::string dump = DumpText(SampleFacts());
    EXPECT_EQ(dump.find("Renderer-Abfrage"), std::string::npos) << "no renderer query here";
    EXPECT_EQ(dump.find("Grenzwerte Kernprofil"), std::string::npos) << "no core profile";
    EXPECT_NE(dump.find("\nEGL-Geräte\nGeräte: keine\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\nKernprofil\nVersion: nicht verfügbar\n"), std::string::npos);
    EXPECT_NE(dump.find("\nOpenGL ES\nVersion: nicht verfügbar\n"), std::string::npos);
}

TEST(DumpText, NoExtensionsLeaveTheRowEmpty) {
    GLFacts facts;
    // Not told and told as mere blanks have to look alike: no name is left after splitting, and
    // the row ends after its label.
    for (const std::optional<std::string>& extensions :
         {std::optional<std::string>(), std::optional<std::string>("  ")}) {
        facts.version.extensions = extensions;
        const std::string text = DumpText(facts);
        // Verf begins the heading of the next page, so the search also proves that exactly one
        // blank line follows the empty row.
        EXPECT_NE(text.find("\nVersion:\nExtensions:\n\nVerf"), std::string::npos) << text;
    }
}

// Only the separator changes with this locale. The labels of the pages stay German, which is why a
// German label is looked for under C.
TEST(DumpText, DecimalSeparatorFollowsLcNumeric) {
    LocaleScope plain("C");
    EXPECT_NE(DumpText(SampleFacts()).find("Granularität von Linienbreiten           0.125\n"),
              std::string::npos);
}

TEST(PageText, RowsSharingALineOrBetweenLinesAreNeverLost) {
    // Each row has a label, a height and a value; a greater height is further up. a and b share 8,
    // and c at 7.5 falls between lines, so b and c each move to the next free line. d at 2 belongs
    // 8 - 2 = 6 lines below a and lands there, three blank lines after c. Its flag puts each word
    // of the value on its own line. e at 12 would be above everything already written, so it
    // simply follows.
    const Page page{
        "Kopf",
        0,
        {{"a", 8, "1"}, {"b", 8, "2"}, {"c", 7.5, "3"}, {"d", 2, "x y", true}, {"e", 12, "4"}}};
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

// Drivers that hand out UTF-8 keep it; other bytes are read as Windows-1252.
GLFacts MixedEncodingFacts() {
    GLFacts facts;
    facts.version.vendor = "Caf\xC3\xA9 GL"; // UTF-8
    facts.version.renderer = "Caf\xE9 GL";   // Windows-1252
    // The encoding has to be decided for each name and not for the whole string: the lone E9 makes
    // the whole invalid as UTF-8, and reading all of it as Windows-1252 would spoil the first and
    // third name. The last one is the euro sign in three bytes.
    facts.version.extensions = "GL_X_\xC3\xA9 GL_Y_\xE9 GL_Z_\xE2\x82\xAC";
    return facts;
}

TEST(DumpText, DriverStringsThatAreUtf8StayUtf8) {
    const std::string text = DumpText(MixedEncodingFacts());
    // The two byte sequences, C3 A9 and the single E9, must come out as the same letter.
    EXPECT_NE(text.find("Vendor:     Café GL\nRenderer:   Café GL\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Extensions: GL_X_é\n            GL_Y_é\n            GL_Z_€\n"),
              std::string::npos)
        << text;
}

// The same facts as for the dump, since both reports have to decode driver strings alike.
TEST(JsonText, DriverStringsThatAreUtf8StayUtf8) {
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(JsonText(MixedEncodingFacts()))).object();
    EXPECT_EQ(root["vendor"].toString(), QString::fromUtf8("Café GL"));
    EXPECT_EQ(root["renderer"].toString(), QString::fromUtf8("Café GL"));
    EXPECT_EQ(root["extensions"].toArray(),
              (QJsonArray{QString::fromUtf8("GL_X_é"), QString::fromUtf8("GL_Y_é"),
                          QString::fromUtf8("GL_Z_€")}));
}

TEST(JsonText, OneObjectWithEveryKeyAndPlainNumbers) {
    LocaleScope german(kGermanLocale); // numbers in JSON never take the locale's separator
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(JsonText(SampleFacts())), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = document.object();
    // Qt returns the keys sorted, so the list is alphabetical. It is also complete: a new key at
    // the top level has to be entered here in its place.
    EXPECT_EQ(root.keys(),
              (QStringList{"accelerated", "collection", "device", "devices", "driver", "egl",
                           "extensions", "failed_probes", "framebuffer", "glx", "limits",
                           "memory", "platform", "profiles", "renderer", "renderer_query",
                           "requested", "schema_version", "surface", "vendor", "version"}));
    EXPECT_EQ(root["collection"].toObject(), (QJsonObject{{"program_version", "1.2.3"},
                                                          {"host", "werkbank"},
                                                          {"time", "2026-12-15T20:31:13Z"},
                                                          {"kernel_release", "6.1.0-18-amd64"}}));
    EXPECT_EQ(root["schema_version"].toInt(), 2);
    EXPECT_EQ(root["platform"].toString(), "surfaceless");
    EXPECT_EQ(root["surface"].toString(), "pbuffer");
    EXPECT_EQ(root["vendor"].toString(), "Mesa/X.org");
    EXPECT_EQ(root["renderer"].toString(), QString::fromUtf8("llvmpipe ü€"));
    EXPECT_TRUE(root["version"].isNull());
    EXPECT_EQ(root["extensions"].toArray(),
              (QJsonArray{"GL_ARB_multisample", "GL_EXT_abgr", "GL_EXT_bgra"}));

    const QJsonObject framebuffer = root["framebuffer"].toObject();
    // Compared as a whole, so a key too many fails too. double_buffered and config_id come from
    // the origin of the facts and are put beside the bits; requested below has no config_id, as it
    // was not granted anything.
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
                                        {"aux_buffers", -1},
                                        {"double_buffered", false},
                                        {"config_id", 25}}));
    EXPECT_EQ(root["requested"].toObject(), (QJsonObject{{"red", 8},
                                                         {"green", 8},
                                                         {"blue", 8},
                                                         {"alpha", 8},
                                                         {"depth", 32},
                                                         {"stencil", 0},
                                                         {"accum_red", 0},
                                                         {"accum_green", 0},
                                                         {"accum_blue", 0},
                                                         {"accum_alpha", 0},
                                                         {"aux_buffers", 0},
                                                         {"double_buffered", true}}));
    const QJsonObject limits = root["limits"].toObject();
    EXPECT_EQ(limits, (QJsonObject{{"line_width_range", QJsonArray{1, 255}},
                                   {"line_width_granularity", 0.125},
                                   {"max_lights", 8},
                                   {"max_modelview_stack_depth", 32},
                                   {"max_projection_stack_depth", 16},
                                   {"aux_buffers", 0}}));
}

// Other untold facts are null; this key is left out altogether. That double_buffered is still
// there shows that the object itself was found and not merely empty.
TEST(JsonText, ConfigIdOnlyWhereThePlatformTellsIt) {
    GLFacts facts = SampleFacts();
    facts.origin.configId.reset();
    const QJsonObject framebuffer =
        QJsonDocument::fromJson(QByteArray::fromStdString(JsonText(facts)))["framebuffer"]
            .toObject();
    EXPECT_FALSE(framebuffer.contains("config_id"));
    EXPECT_TRUE(framebuffer.contains("double_buffered"));
}

TEST(JsonText, FloatsKeepTheirWidenedValue) {
    GLFacts facts;
    MiscValues misc;
    misc.lineWidthGranularity = 0.1f;
    facts.compatibility.limits = MiscLimits(misc);
    const QJsonObject limits =
        QJsonDocument::fromJson(QByteArray::fromStdString(JsonText(facts)))["limits"].toObject();
    // The float nearest 0.1 is about 0.100000001490116 as a double. JSON has to carry that value,
    // not a shortened 0.1, which would read back as a different double.
    EXPECT_EQ(limits["line_width_granularity"].toDouble(), static_cast<double>(0.1f));
}

// 64-bit limits as the driver gave them, digit for digit: a double would
// make 9223372034707292160 of the timeout.
TEST(JsonText, IntegersBeyondIntAndDoubleStayExact) {
    GLFacts facts;
    facts.compatibility.limits = {
        {FindLimit("max_element_index"), {4294967295LL}},
        {FindLimit("max_server_wait_timeout"), {9223372034707292159LL}},
        {FindLimit("max_viewport_dims"), {16384LL, 9223372036854775807LL}}};
    // Searched as text: a parser could round the numbers and hide the loss. The last one is the
    // second element of an array and stands on a line of its own in indented JSON, so it is looked
    // for without its key.
    const std::string text = JsonText(facts);
    for (const char* written :
         {"\"max_element_index\": 4294967295", "\"max_server_wait_timeout\": 9223372034707292159",
          "9223372036854775807"})
        EXPECT_NE(text.find(written), std::string::npos) << written << "\n" << text;
}

TEST(JsonText, WhatThePlatformDoesNotTellIsNull) {
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(JsonText(SampleFacts()))).object();
    EXPECT_TRUE(root["accelerated"].isNull());
    for (const char* key :
         {"vendor_id", "device_id", "video_memory_mb", "video_memory_is_system_memory",
          "unified_memory", "software", "drm_render_node"})
        EXPECT_TRUE(root["device"].toObject()[key].isNull()) << key;
    EXPECT_EQ(root["driver"].toObject(),
              (QJsonObject{{"name", QJsonValue::Null}, {"version", QJsonValue::Null}}));
    EXPECT_TRUE(root["renderer_query"].isNull());
    // Lists are never null here: no device known gives an empty array, while a missing single fact
    // or profile gives null.
    EXPECT_EQ(root["devices"].toArray(), QJsonArray());
    EXPECT_TRUE(root["profiles"].toObject()["core"].isNull());
    EXPECT_TRUE(root["profiles"].toObject()["es"].isNull());
}

TEST(JsonText, IdentityProfilesAndEachContextsLimits) {
    GLFacts facts = IdentifiedFacts();
    // Leaves the shading language version untold and gives one limit, so the es object shows a
    // null beside told values.
    facts.es = EsFacts{"OpenGL ES 3.2 Mesa 22.3.6",
                       std::nullopt,
                       {"GL_EXT_blend_minmax"},
                       {},
                       {{FindLimit("max_texture_size"), {LimitNumber(8192LL)}}}};
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(JsonText(facts))).object();
    EXPECT_EQ(root["accelerated"], QJsonValue(false));
    EXPECT_EQ(root["device"].toObject(), (QJsonObject{{"vendor_id", 4294967295LL},
                                                      {"device_id", 0x1234},
                                                      {"video_memory_mb", 24105},
                                                      {"video_memory_is_system_memory", true},
                                                      {"unified_memory", true},
                                                      {"software", QJsonValue::Null},
                                                      {"drm_render_node", QJsonValue::Null}}));
    EXPECT_EQ(root["driver"].toObject(),
              (QJsonObject{{"name", QJsonValue::Null}, {"version", "22.3.6"}}));
    EXPECT_EQ(root["renderer_query"].toObject(), (QJsonObject{{"preferred_profile", "core"},
                                                              {"max_core_version", "4.5"},
                                                              {"max_compatibility_version", "4.5"},
                                                              {"max_gles1_version", "1.1"},
                                                              {"max_gles2_version", "3.2"}}));
    EXPECT_EQ(root["devices"].toArray(),
              (QJsonArray{QJsonObject{{"software", true},
                                      {"drm_render_node", QJsonValue::Null},
                                      {"driver", "swrast"},
                                      {"in_use", QJsonValue::Null},
                                      {"extensions", QJsonArray()}}}));
    const QJsonObject profiles = root["profiles"].toObject();
    // What a context tells beyond the limits: nothing told here.
    const QJsonObject beyond{{"compressed_texture_formats", QJsonArray()},
                             {"shading_language_versions", QJsonArray()},
                             {"program_binary_formats", QJsonArray()},
                             {"shader_binary_formats", QJsonArray()},
                             {"spirv_extensions", QJsonArray()},
                             {"device_uuid", QJsonValue::Null},
                             {"driver_uuid", QJsonValue::Null}};
    // Adds the seven keys of an untold context to the expected object. The parameter is a copy, so
    // each call starts from its own keys. A new fact beyond the limits goes into the object above
    // once and then holds for both profiles compared as a whole.
    const auto with = [&](QJsonObject object) {
        for (auto it = beyond.begin(); it != beyond.end(); ++it)
            object[it.key()] = it.value();
        return object;
    };
    EXPECT_EQ(profiles["compatibility"].toObject(),
              with({{"version", "4.5 (Compatibility Profile) Mesa 22.3.6"},
                    {"shading_language_version", "4.50"},
                    {"context_flags", QJsonArray()},
                    {"profile_mask", QJsonArray{"compatibility"}}}));
    const QJsonObject core = profiles["core"].toObject();
    EXPECT_EQ(core["context_flags"].toArray(), (QJsonArray{"forward_compatible", "debug"}));
    EXPECT_EQ(core["extensions"].toArray(),
              (QJsonArray{"GL_ARB_gpu_shader_int64", "GL_KHR_debug"}));
    EXPECT_EQ(core["limits"].toObject(),
              (QJsonObject{{"max_viewport_dims", QJsonArray{16384, 8192}},
                           {"point_size_granularity", 0.125}}));
    EXPECT_EQ(profiles["es"].toObject(),
              with({{"version", "OpenGL ES 3.2 Mesa 22.3.6"},
                    {"shading_language_version", QJsonValue::Null},
                    {"extensions", QJsonArray{"GL_EXT_blend_minmax"}},
                    {"limits", QJsonObject{{"max_texture_size", 8192}}}}));
    // The top-level limits are the compatibility context's, not the core one's.
    EXPECT_TRUE(root["limits"].toObject().contains("max_lights"));
    // These viewport dimensions are set for the core context alone, so finding them at the top
    // level would mean that the limits of the wrong context were written.
    EXPECT_FALSE(root["limits"].toObject().contains("max_viewport_dims"));
}

} // namespace

namespace {

// A table of one configuration, every kind of value in it: one object in
// --json, and in --dump its count, the column names and its one line.
GLFacts OneConfigFacts() {
    GLFacts facts = SampleFacts();
    EglLayerFacts egl;
    EglPlatformFacts device;
    device.initialised = true;
    // One value for each column, in the order of EglConfigColumns: the first is the id, the
    // fourteenth, slow, is the caveat, and the fifteenth, an empty list, is bind_to_texture. A new
    // column needs a value at its place here, or the later values move under the wrong names and
    // the size check in the JSON test fails.
    device.configs = {{ConfigValue(0x19LL),
                       ConfigValue(32LL),
                       ConfigValue(0LL),
                       ConfigValue(8LL),
                       ConfigValue(8LL),
                       ConfigValue(8LL),
                       ConfigValue(8LL),
                       ConfigValue(24LL),
                       ConfigValue(8LL),
                       ConfigValue(4LL),
                       ConfigValue(1LL),
                       ConfigValue(0LL),
                       ConfigValue(std::string("none")),
                       ConfigValue(std::string("slow")),
                       ConfigValue(std::vector<std::string>{}),
                       ConfigValue(std::vector<std::string>{"opengl", "opengl_es2"}),
                       ConfigValue(std::vector<std::string>{"pbuffer"}),
                       ConfigValue(std::string("rgb")),
                       ConfigValue(false),
                       ConfigValue(false),
                       ConfigValue(std::vector<std::string>{"opengl"})}};
    // The slots are indexed by platform. Only this one is filled, so the others must be null in
    // JSON and have no section in the dump.
    egl.platforms[int(EglPlatform::Device)] = device;
    facts.egl = egl;
    return facts;
}

TEST(JsonText, AConfigurationTableOfOneEntry) {
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(JsonText(OneConfigFacts()))).object();
    const QJsonArray configs = root["egl"]["platforms"]["device"]["configs"].toArray();
    // Ends the test on an empty table, because first() must not be called on an empty array.
    ASSERT_EQ(configs.size(), 1);
    const QJsonObject config = configs.first().toObject();
    // Each column gives one key, so a column name used twice would make the object smaller than
    // the list of columns.
    EXPECT_EQ(config.size(), qsizetype(EglConfigColumns().size()));
    EXPECT_EQ(config["id"], 0x19);
    EXPECT_EQ(config["caveat"], "slow");
    EXPECT_EQ(config["bind_to_texture"], QJsonArray());
    EXPECT_EQ(config["renderable"], (QJsonArray{"opengl", "opengl_es2"}));
    EXPECT_EQ(config["float"], false);
    EXPECT_TRUE(root["egl"]["platforms"]["x11"].isNull()) << "no display named";
}

// Facts whose texts JSON must escape, and tables with empty entries: a
// control character, a quote and a backslash, DEL, a bidirectional override
// and a character beyond the first plane (UTF-8), a Windows-1252 byte, an
// empty configuration and an empty name list, a failed probe.
GLFacts EscapedFacts() {
    GLFacts facts = OneConfigFacts();
    facts.version.vendor = "Mesa \"quoted\" back\\slash";
    facts.version.version = "4.5\x1b[31m\x7f";
    facts.version.renderer = "llvmpipe \xE2\x80\xAE gnirts \xF0\x9F\x98\x80 \xE9";
    facts.version.extensions = "GL_A\tB GL_\xC3\xA9";
    GlxLayerFacts glx;
    glx.display = ":0\n";
    // Two rows: one without any value, and one whose first value is an empty name list. Empty
    // objects and arrays have a layout of their own in indented JSON.
    glx.fbconfigs = {{}, {ConfigValue(std::vector<std::string>{}), ConfigValue(true)}};
    facts.glx = glx;
    ProbeFailure failure;
    failure.part = ProbePart::Core;
    failure.how = ProbeFailure::How::Crashed;
    failure.signal = 11;
    facts.failedProbes = {failure};
    return facts;
}

// --json is written straight from the walk: its text is, byte for byte, what
// Qt's indented document of the same facts is.
TEST(JsonText, TheTextOfQtsIndentedDocument) {
    // The cases cover the plain sample, both encodings, nested profiles, a table, characters to
    // escape, and facts with nothing set.
    const std::pair<const char*, GLFacts> cases[] = {
        {"sample", SampleFacts()},
        {"mixed encodings", MixedEncodingFacts()},
        {"identified", IdentifiedFacts()},
        {"one configuration", OneConfigFacts()},
        {"escaped", EscapedFacts()},
        {"empty", GLFacts()},
    };
    // FactsJson builds Qt's object and PrintableJson writes it out. As Qt sorts the keys of an
    // object, JsonText has to write them in the same order, with the same indentation, escapes and
    // number format.
    for (const auto& [name, facts] : cases)
        EXPECT_EQ(JsonText(facts), PrintableJson(FactsJson(facts))) << name;
}

TEST(DumpText, AConfigurationTableOfOneEntry) {
    LocaleScope plain("C");
    const std::string dump = DumpText(OneConfigFacts());
    const size_t section = dump.find("\nEGL platform device\n");
    ASSERT_NE(section, std::string::npos) << dump;
    const std::string text = dump.substr(section);
    EXPECT_NE(text.find("Configurations: 1\n"), std::string::npos) << text;
    // The columns are right-aligned and parted by one blank. buffer_size is 11 characters wide, so
    // 32 gets 9 blanks of padding and stands 10 blanks after the id; level is 5 wide, so its 0
    // follows after 5. The 16 blanks at the start are the width of the label Configurations: and
    // one blank.
    EXPECT_NE(text.find(" id buffer_size level"), std::string::npos) << "the column names";
    // Each column as wide as its widest cell: the names over the one line.
    EXPECT_NE(text.find("\n                25          32     0   8"), std::string::npos) << text;
    // An empty list is shown as a dash, so the cell does not vanish, and the names of a longer
    // list are joined by commas without blanks, so a cell stays one word.
    EXPECT_NE(text.find(" - opengl,opengl_es2       pbuffer "), std::string::npos) << text;
    EXPECT_EQ(dump.find("EGL platform x11"), std::string::npos) << "no section for no platform";
}

} // namespace
