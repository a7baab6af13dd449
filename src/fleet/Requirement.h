#pragma once
// A machine's facts against what a baseline needs: a verdict of one result
// per requirement, and its printers (lines, JSON, JUnit XML, GitHub
// annotations).

#include "FactWeighing.h"
#include "Facts.h"

#include <optional>
#include <string>
#include <vector>

// Why a requirement is not met, in words no locale changes: what CI tools
// and scripts match on.
enum class ShortfallReason {
    ExtensionMissing, // an extension the machine does not offer
    LimitShort,       // a limit worse than needed in the table's direction (or unequal)
    VersionLow,       // a version below the one needed
    NotAccelerated,   // accelerated: true needed, and the machine is not
    CannotBeTold,     // this platform cannot tell the key (renderer_query.* without a display)
    NotReported,      // the machine has no such key or section (no core profile)
    ProbeFailed,      // the probe that tells it crashed or hung
    NotOffered,       // a shading-language version or a configuration the machine does not offer
};

// "extension_missing", "limit_short", "version_low", "not_accelerated",
// "cannot_be_told", "not_reported", "probe_failed", "not_offered".
const char* ReasonCode(ShortfallReason reason);

struct Shortfall {
    ShortfallReason reason;
    QJsonValue found; // the machine's value; null where it has none
    QString message;  // in the locale's language, what --require prints
};

// One thing the baseline names: an extension, a limit, a version, a
// configuration (kind Plain), or accelerated: true.
struct RequirementResult {
    FactKind kind;
    QString key;       // its JSON path; for an extension, that of its list
    QJsonValue needed; // for an extension or a listed version, its name; for a configuration, its columns
    std::optional<Shortfall> shortfall;
};

// Why a baseline could not be weighed at all: exit status 2. Failing closed,
// a gate that would check nothing is trouble, never a pass.
enum class GateTrouble {
    UnreadableBaseline, // missing, not JSON, another schema_version, ...
    UnknownKeys,        // keys this program does not know ("extension" for "extensions")
    NothingToCheck,     // nothing the baseline names is what a machine offers
    NoOpenGL,           // no facts of this machine
};

// "unreadable_baseline", "unknown_keys", "nothing_to_check", "no_opengl".
const char* TroubleCode(GateTrouble trouble);

struct Verdict {
    QString baseline; // as the user named it
    // The machine the baseline was weighed against: collection.host, renderer
    // and the compatibility profile's version (empty where not told).
    QString host, renderer, version;
    std::vector<RequirementResult> results; // in the baseline's path order
    std::optional<GateTrouble> trouble;
    QString troubleMessage; // the whole line, where there is trouble

    bool Met() const;
    size_t ShortfallCount() const;
};

// The machine's facts weighed against the baseline; what failed probes
// would have told is unmet for that reason.
Verdict Weigh(const FactsDocument& baseline, const FactsDocument& machine,
              const std::vector<ProbeFailure>& failedProbes = {});

// The trouble of a baseline read as facts: keys this program does not know,
// or nothing a machine offers to check; nullopt for a baseline that can gate.
std::optional<Verdict> BaselineTrouble(const FactsDocument& baseline);

// A verdict that is trouble alone.
Verdict TroubleVerdict(const QString& baseline, GateTrouble trouble, const QString& message);

// What the baseline names, by kind of requirement.
struct BaselineScope {
    int extensions = 0, limits = 0, versions = 0, configs = 0;
    bool accelerated = false;
};
BaselineScope ScopeOf(const Verdict& verdict);

// The lines --require prints: each shortfall (those of a section the
// machine lacks, or of a failed probe, in one line), or the one line that
// names the machine and what the met baseline named. Empty for trouble,
// which is said on stderr.
QStringList VerdictLines(const Verdict& verdict);

// The shortfall lines alone (VerdictLines of an unmet verdict).
QStringList Shortfalls(const FactsDocument& baseline, const FactsDocument& machine);

// The printers of a verdict, one for each form CI tools read; each prints
// trouble too. data/require.schema.json describes the JSON.
std::string VerdictJson(const Verdict& verdict);
// JUnit XML: a test case per requirement, a failure per shortfall; trouble
// is one test case in error.
std::string VerdictJUnit(const Verdict& verdict);
// GitHub Actions' workflow commands: an ::error line per shortfall line or
// for trouble, a ::notice line for a met baseline.
std::string VerdictAnnotations(const Verdict& verdict);

// The forms of the verdict beside its lines: each an option that goes with
// --require.
struct VerdictOutput {
    const char* option;      // the long option, without its "--"
    const char* description; // its help: an English source text of the context "CommandLine"
    std::string (*print)(const Verdict& verdict);
};
const std::vector<VerdictOutput>& VerdictOutputs();
