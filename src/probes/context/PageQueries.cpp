/*
 * Asks the context current on the calling thread for its strings, framebuffer bits and limits, and
 * packs the answers into fact records. GL's pending error is the state these queries share: a
 * refused query is recognised by what ClearErrors returns, so an error left by earlier work must
 * be drained first or it would be blamed on the next query. For limits, QueryLimitContext finds
 * out what the context is, LimitApplies picks the table rows, and QueryLimits runs each through
 * QueryRow. QueryFacts strings the page queries together; the ES path goes through QueryEsFacts
 * instead.
 */
#include "PageQueries.h"

#include "BeyondLimits.h"
#include "CurrentContext.h"
#include "DriverAnswers.h"
#include "ExtensionString.h"
#include "GLVersion.h"
#include "Pages.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <array>

namespace {

// An error raised by a refused name stays pending here; callers drain it or, as QueryVersionFacts
// does, read it as part of the answer.
std::optional<std::string> String(GLenum name) {
    return TextOf(reinterpret_cast<const char*>(glGetString(name)));
}

} // namespace

// Does not touch the error state: a name the context refuses, as a core one does the accumulation
// bits, leaves its field alone and its error pending for the next ClearErrors.
BufferFacts QueryBufferFacts() {
    BufferFacts f;
    glGetIntegerv(GL_RED_BITS, &f.red);
    glGetIntegerv(GL_GREEN_BITS, &f.green);
    glGetIntegerv(GL_BLUE_BITS, &f.blue);
    glGetIntegerv(GL_ALPHA_BITS, &f.alpha);
    glGetIntegerv(GL_DEPTH_BITS, &f.depth);
    glGetIntegerv(GL_STENCIL_BITS, &f.stencil);
    glGetIntegerv(GL_ACCUM_RED_BITS, &f.accumRed);
    glGetIntegerv(GL_ACCUM_GREEN_BITS, &f.accumGreen);
    glGetIntegerv(GL_ACCUM_BLUE_BITS, &f.accumBlue);
    glGetIntegerv(GL_ACCUM_ALPHA_BITS, &f.accumAlpha);
    glGetIntegerv(GL_AUX_BUFFERS, &f.auxBuffers);
    return f;
}

namespace {

// The most values a single query may write; the table's rows write at most 3.
constexpr size_t kMaxValues = 16;

// Whether a GL_VERSION string is an OpenGL ES context's ("OpenGL ES 3.2
// Mesa 22.3.6", "OpenGL ES-CM 1.1").
bool IsEsVersion(std::string_view version) {
    // The prefix is 9 characters long, so "OpenGL ES-CM 1.1" matches too, while a desktop string
    // such as "4.6 (Core Profile)" does not. An empty string is simply not ES.
    return version.substr(0, 9) == "OpenGL ES";
}

// The 64-bit query where the context's version has it (OpenGL 3.2, OpenGL
// ES 3.0): limits such as GL_MAX_ELEMENT_INDEX or GL_MAX_SERVER_WAIT_TIMEOUT
// do not fit an int, and glGetIntegerv clamps them. An entry point resolves
// in older contexts too, but does nothing there.
struct IntegerQueries {
    // Desktop 3.1 gives 31, below 32, so getInteger64 stays null and QueryRow falls back to
    // glGetIntegerv; ES 3.0 gives 30 and meets its own threshold. The version test is what keeps a
    // resolvable but dead entry point from being used.
    IntegerQueries() {
        const std::string version = String(GL_VERSION).value_or("");
        if (GLVersionNumber(version) >= (IsEsVersion(version) ? 30 : 32))
            getInteger64 = GLFunction<PFNGLGETINTEGER64VPROC>("glGetInteger64v");
    }
    PFNGLGETINTEGER64VPROC getInteger64 = nullptr;
    PFNGLGETINTEGERI_VPROC getIntegeri = GLFunction<PFNGLGETINTEGERI_VPROC>("glGetIntegeri_v");
    PFNGLGETPROGRAMIVARBPROC getProgram = GLFunction<PFNGLGETPROGRAMIVARBPROC>("glGetProgramivARB");
};

// Neither would come out as the fragment target, so callers rule it out first, as QueryRow does.
GLenum ProgramTarget(AssemblyProgram program) {
    return program == AssemblyProgram::Vertex ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB;
}

// Gives row.count numbers, or nullopt where the entry point is missing or GL raised an error.
// Expects no error pending on entry, since an old one would discard a good row. The program and
// indexed branches fill integers only, so a row of type Float must be neither, as its values are
// read from floats.
std::optional<std::vector<LimitNumber>> QueryRow(const LimitRow& row,
                                                 const IntegerQueries& queries) {
    // Zeroed, so what a query leaves unwritten reads as 0. GL decides how many values it writes,
    // not row.count, hence the fixed room of kMaxValues; row.count must not exceed it either.
    std::array<GLint64, kMaxValues> integers{};
    std::array<GLfloat, kMaxValues> floats{};
    if (row.program != AssemblyProgram::Neither) {
        if (!queries.getProgram)
            return std::nullopt;
        GLint value = 0;
        queries.getProgram(ProgramTarget(row.program), row.glEnum, &value);
        integers[0] = value;
    } else if (row.indexed) {
        if (!queries.getIntegeri)
            return std::nullopt;
        // An indexed query writes one value per call: a count of 3 asks for indices 0, 1 and 2.
        for (int i = 0; i < row.count; ++i) {
            GLint value = 0;
            queries.getIntegeri(row.glEnum, static_cast<GLuint>(i), &value);
            integers[static_cast<size_t>(i)] = value;
        }
    } else if (row.type == LimitType::Float) {
        glGetFloatv(row.glEnum, floats.data());
    } else if (queries.getInteger64) {
        queries.getInteger64(row.glEnum, integers.data());
    } else {
        // glGetIntegerv writes 32-bit values, so it cannot write straight into the 64-bit array;
        // they are widened one by one afterwards.
        std::array<GLint, kMaxValues> narrow{};
        glGetIntegerv(row.glEnum, narrow.data());
        std::copy(narrow.begin(), narrow.end(), integers.begin());
    }
    // Checked once for the whole row, so one refused index drops all of its values; it also leaves
    // the next row without a pending error.
    if (ClearErrors())
        return std::nullopt;
    std::vector<LimitNumber> values;
    for (size_t i = 0; i < static_cast<size_t>(row.count); ++i) {
        if (row.type == LimitType::Float)
            values.emplace_back(double(floats[i]));
        else
            values.emplace_back(static_cast<long long>(integers[i]));
    }
    return values;
}

// Lists names one by one where the context can count them (OpenGL 3.0 on), else splits the single
// GL_EXTENSIONS string. Older contexts refuse GL_NUM_EXTENSIONS, and that error selects the
// fallback, so callers drain errors beforehand.
std::vector<std::string> ExtensionList() {
    std::vector<std::string> names;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    const auto getStringi = GLFunction<PFNGLGETSTRINGIPROC>("glGetStringi");
    if (!ClearErrors() && getStringi) {
        for (GLint i = 0; i < count; ++i)
            if (const GLubyte* name = getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
                names.emplace_back(reinterpret_cast<const char*>(name));
        return names;
    }
    const std::optional<std::string> all = String(GL_EXTENSIONS);
    ClearErrors();
    return ExtensionNames(all.value_or(""));
}

// A refused query gives 0, which the callers, reading the result as a bit mask, see as no bits
// set.
GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return ClearErrors() ? 0 : value;
}

std::vector<std::string> FlagNames(GLint flags) {
    return BitNames(flags, {{GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT, "forward_compatible"},
                            {GL_CONTEXT_FLAG_DEBUG_BIT, "debug"},
                            {GL_CONTEXT_FLAG_ROBUST_ACCESS_BIT, "robust_access"},
                            {GL_CONTEXT_FLAG_NO_ERROR_BIT, "no_error"}});
}

std::vector<std::string> ProfileNames(GLint mask) {
    return BitNames(mask, {{GL_CONTEXT_CORE_PROFILE_BIT, "core"},
                           {GL_CONTEXT_COMPATIBILITY_PROFILE_BIT, "compatibility"}});
}

} // namespace

VersionFacts QueryVersionFacts() {
    ClearErrors();
    VersionFacts facts;
    facts.vendor = String(GL_VENDOR);
    facts.renderer = String(GL_RENDERER);
    facts.version = String(GL_VERSION);
    facts.extensions = String(GL_EXTENSIONS);
    // A core context (a forward-compatible one too) lists them one by one only.
    if (!facts.extensions && ClearErrors()) {
        // Joined with single spaces, the form the one-string query has: "GL_A" and "GL_B" become
        // "GL_A GL_B". If no name turns up, extensions stays without a value.
        std::string names;
        for (const std::string& name : ExtensionList())
            names += (names.empty() ? "" : " ") + name;
        if (!names.empty())
            facts.extensions = names;
    }
    return facts;
}

LimitValues QueryLimits(const std::vector<const LimitRow*>& rows) {
    ClearErrors();
    // Made anew for each call, because which entry points are usable depends on the context
    // current now.
    const IntegerQueries queries;
    LimitValues limits;
    for (const LimitRow* row : rows)
        if (std::optional<std::vector<LimitNumber>> values = QueryRow(*row, queries))
            limits.push_back({row, std::move(*values)});
    return limits;
}

LimitValues QueryMiscLimits() {
    // The choice of rows does not depend on the context, so it is made once and kept. QueryLimits
    // dereferences each pointer, so each misc page key must have a row that FindLimit finds.
    static const std::vector<const LimitRow*> rows = [] {
        std::vector<const LimitRow*> misc;
        for (std::string_view key : MiscPageKeys())
            misc.push_back(FindLimit(key));
        return misc;
    }();
    return QueryLimits(rows);
}

LimitContext QueryLimitContext() {
    ClearErrors();
    LimitContext context;
    const std::string version = String(GL_VERSION).value_or("");
    context.version = GLVersionNumber(version);
    context.es = IsEsVersion(version);
    // ES 3.2 also counts as 32, so the number alone would not do: the profile mask belongs to
    // desktop OpenGL 3.2 and later.
    if (context.version >= 32 && !context.es)
        context.coreProfile = Integer(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT;
    context.extensions = ExtensionList();
    return context;
}

namespace {

// Takes a context already queried, so that callers needing its extensions as well do not ask for
// them twice.
LimitValues QuerySupportedLimits(const LimitContext& context) {
    std::vector<const LimitRow*> rows;
    for (const LimitRow& row : LimitTable())
        if (LimitApplies(row, context))
            rows.push_back(&row);
    return QueryLimits(rows);
}

} // namespace

LimitValues QuerySupportedLimits() {
    return QuerySupportedLimits(QueryLimitContext());
}

ProfileFacts QueryProfileFacts() {
    ClearErrors();
    ProfileFacts facts;
    facts.version = String(GL_VERSION).value_or("");
    facts.shadingLanguageVersion = String(GL_SHADING_LANGUAGE_VERSION);
    // An error left by the string queries would make Integer below give 0 for flags that are set.
    ClearErrors();
    const int version = GLVersionNumber(facts.version);
    // Flags came with OpenGL 3.0, the profile mask with 3.2: a 3.1 context gets its flags but an
    // empty profileMask.
    if (version >= 30)
        facts.contextFlags = FlagNames(Integer(GL_CONTEXT_FLAGS));
    if (version >= 32)
        facts.profileMask = ProfileNames(Integer(GL_CONTEXT_PROFILE_MASK));
    LimitContext context = QueryLimitContext();
    facts.limits = QuerySupportedLimits(context);
    // Moved out only after the limits are queried, since LimitApplies is given this same context.
    facts.extensions = std::move(context.extensions);
    facts.beyond = QueryBeyondLimits();
    return facts;
}

EsFacts QueryEsFacts() {
    ClearErrors();
    EsFacts facts{String(GL_VERSION).value_or(""), String(GL_SHADING_LANGUAGE_VERSION), {}, {}, {}};
    ClearErrors();
    LimitContext context = QueryLimitContext();
    facts.limits = QuerySupportedLimits(context);
    facts.extensions = std::move(context.extensions);
    facts.beyond = QueryBeyondLimits();
    return facts;
}

// QueryProfileFacts starts by draining errors, so those QueryBufferFacts may leave do not cost the
// profile its limits.
GLFacts QueryFacts() {
    GLFacts facts;
    facts.version = QueryVersionFacts();
    facts.buffer = QueryBufferFacts();
    facts.compatibility = QueryProfileFacts();
    facts.memory = QueryMemory();
    return facts;
}

// Starts as GL_FALSE, so a query that writes nothing reads as single-buffered.
bool QueryDoubleBuffered() {
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    return doubleBuffered == GL_TRUE;
}
