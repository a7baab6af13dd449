#pragma once
// The implementation-dependent values a GL programmer checks, as one table:
// the misc page, --dump and --json read the same rows, and so does whatever
// compares two machines' values. Adding a limit is one row here (and its key
// in data/facts.schema.json). A row says where a desktop OpenGL context and
// where an OpenGL ES context answers it: the ES context's limits are the
// rows marked for ES.

#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

enum class LimitType { Integer, Float };

// The ARB assembly program whose limit a row is, asked with glGetProgramivARB
// of its target; Neither for every other row.
enum class AssemblyProgram { Neither, Vertex, Fragment };

// A row's sinceVersion (esSinceVersion) where no OpenGL (ES) version makes it
// valid: its extension alone does.
constexpr int kExtensionOnly = 0;

// Which of two values is the better one for a program that needs the limit.
enum class LimitBetter {
    Higher, // most limits: a larger value offers more
    Lower,  // granularities and alignments (a smaller value is finer), lower ends of offset ranges
    Wider,  // a [smallest, largest] range: a lower first and a higher second value
};

struct LimitRow {
    std::string_view key; // the JSON key
    // The enum's name, as glxinfo prints it (without vendor suffix); the
    // limits of the two assembly programs share their names.
    std::string_view glName;
    unsigned int glEnum; // its value
    int count;           // how many values the query writes
    LimitType type;
    // Valid from this GL version (major * 10 + minor) on, or with this extension.
    int sinceVersion;
    std::string_view extension; // empty: the version alone decides
    bool compatibilityOnly;     // gone from the core profile
    LimitBetter better;
    bool indexed = false; // asked value by value with glGetIntegeri_v (index 0 .. count - 1)
    // In an OpenGL ES context: valid from this ES version on, or with this ES
    // extension; neither (kExtensionOnly and none): no ES context answers it.
    int esSinceVersion = kExtensionOnly;
    std::string_view esExtension = {};
    AssemblyProgram program = AssemblyProgram::Neither;

    bool InEs() const { return esSinceVersion != kExtensionOnly || !esExtension.empty(); }
};

const std::vector<LimitRow>& LimitTable();

// The row of a JSON key; nullptr when there is none.
const LimitRow* FindLimit(std::string_view key);

// The row of a limit's path in the facts ("limits.max_texture_size",
// "profiles.core.limits.max_samples"); nullptr for one the table does not know.
const LimitRow* RowOf(QStringView key);

// What decides whether a context answers a row: its version (major * 10 +
// minor), its profile and its extensions, and whether it is OpenGL ES.
struct LimitContext {
    int version = 0;
    bool coreProfile = false;
    std::vector<std::string> extensions;
    bool es = false;
};

bool LimitApplies(const LimitRow& row, const LimitContext& context);
