#include "AcrossMachines.h"

#include "CommonBaseline.h"
#include "ComparisonReport.h"
#include "FactsFile.h"
#include "FactsReport.h"
#include "MachineComparison.h"
#include "Messages.h"
#include "Metrics.h"
#include "ProbeParts.h"
#include "Requirement.h"
#include "StandardOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// As diff and cmp have it.
constexpr int kSame = 0;
constexpr int kDifferent = 1;
constexpr int kTrouble = kAcrossMachinesTrouble;

constexpr MessageContext Tr("AcrossMachines");

FactsDocument ThisMachine(const GLFacts& facts) {
    return FactsOfObject(FactsJson(facts), Tr("this machine"));
}

FactsOutcome Compared(const FactsDocument& a, const FactsDocument& b, bool json,
                      bool bIsThisMachine) {
    const Comparison comparison = Compare(a, b);
    return {json ? ComparisonJson(comparison, bIsThisMachine) : ComparisonText(comparison),
            comparison.Same() ? kSame : kDifferent};
}

// Prints a verdict in the invocation's form, or its lines.
std::string VerdictText(const Verdict& verdict, const Invocation& invocation) {
    return invocation.verdict ? invocation.verdict->print(verdict)
                              : MessageLines(VerdictLines(verdict));
}

// --require: each shortfall, or one line naming the machine and what the met
// baseline named; in the form chosen (JSON, JUnit, annotations); with
// --metrics the facts and the verdict as series.
FactsOutcome Required(const FactsDocument& baseline, const GLFacts& facts,
                      const Invocation& invocation) {
    const Verdict verdict = Weigh(baseline, ThisMachine(facts), facts.failedProbes);
    const int status = verdict.Met() ? kSame : kDifferent;
    if (invocation.output)
        return {MetricsText({facts,
                             CollectedAt(facts),
                             {{baseline.source.toStdString(), int(verdict.ShortfallCount())}}}),
                status};
    return {VerdictText(verdict, invocation), status};
}

// --metrics --require of a baseline that cannot gate: the facts are
// published all the same, the baseline's trouble a series of its own.
void PublishWithoutVerdict(const Invocation& invocation, const FactsTaker& takeFacts) {
    const BaselineVerdict unusable{invocation.files.front().toStdString(), 0, false};
    bool used = false;
    takeFacts([&](const GLFacts& facts) {
        used = true;
        return FactsOutcome{MetricsText({facts, CollectedAt(facts), {unusable}}), kTrouble};
    });
    if (!used && invocation.output->withoutFacts)
        WriteOutput(STDOUT_FILENO, invocation.output->withoutFacts({}), invocation.outputFile);
}

// Trouble of --require: its line on stderr and, in a form CI tools read,
// its verdict on stdout too; with --metrics, the facts without a verdict.
int GateTroubleOf(const Verdict& verdict, const Invocation& invocation,
                  const FactsTaker& takeFacts) {
    WriteErrorLine(MessageText(verdict.troubleMessage));
    if (invocation.output)
        PublishWithoutVerdict(invocation, takeFacts);
    else if (invocation.verdict)
        WriteOutput(STDOUT_FILENO, invocation.verdict->print(verdict), invocation.outputFile);
    return kTrouble;
}

// A key this program does not know would otherwise pass unseen: neither
// compared nor required.
void WarnOfUncheckedKeys(const FactsDocument& baseline) {
    const QString source = Printable(baseline.source);
    for (const QString& key : baseline.unknownKeys)
        WriteErrorLine(MessageText(Tr("%1: '%2' is no key that talmiro checks; it is left aside",
                                      source, Printable(key))));
}

// Written and checked, the outcome ends the process: what it holds (the
// files' facts, some hundred thousand of them in a large file) is left to
// the process's end to free.
[[noreturn]] void PrintAndEnd(const FactsOutcome& outcome, const QString& outputFile) {
    WriteOutput(STDOUT_FILENO, outcome.text, outputFile);
    std::fflush(nullptr);
    std::_Exit(outcome.status);
}

// One file at a time: what all have in common is all that is kept.
[[noreturn]] void PrintCommon(const QStringList& names, const QString& outputFile) {
    RunningBaseline baseline;
    for (const QString& name : names) {
        try {
            baseline.Add(ReadFactsFile(name));
        } catch (const std::bad_alloc&) {
            FailForLackOfMemory(name);
        }
    }
    PrintAndEnd({BaselineJson(baseline.Json()), kSame}, outputFile);
}

// --require: the baseline read and weighed against this machine's facts.
// What cannot gate (a baseline unread, with unknown keys or nothing to check,
// no facts of this machine) is trouble, never a pass.
int Require(const Invocation& invocation, const FactsTaker& takeFacts) {
    const QString& name = invocation.files.front();
    std::optional<FactsDocument> baseline;
    try {
        baseline = ReadFactsFile(name, SchemaVersionRule::CurrentWhereAbsent);
    } catch (const FactsFileError& e) {
        return GateTroubleOf(TroubleVerdict(SourceName(name), GateTrouble::UnreadableBaseline,
                                            FromLocaleText(e.what())),
                             invocation, takeFacts);
    }
    if (const std::optional<Verdict> trouble = BaselineTrouble(*baseline))
        return GateTroubleOf(*trouble, invocation, takeFacts);
    bool used = false;
    const int status = takeFacts([&](const GLFacts& facts) {
        used = true;
        return Required(*baseline, facts, invocation);
    });
    if (used)
        return status;
    // --metrics: no facts of this machine is a series too.
    if (invocation.output && invocation.output->withoutFacts)
        WriteOutput(STDOUT_FILENO, invocation.output->withoutFacts({}), invocation.outputFile);
    if (invocation.verdict)
        WriteOutput(STDOUT_FILENO,
                    invocation.verdict->print(TroubleVerdict(
                        baseline->source, GateTrouble::NoOpenGL,
                        Tr("no OpenGL context can be had on this machine; nothing was checked"))),
                    invocation.outputFile);
    return kTrouble;
}

int Run(const Invocation& invocation, const FactsTaker& takeFacts) {
    using Action = Invocation::Action;
    if (invocation.action == Action::Common)
        PrintCommon(invocation.files, invocation.outputFile);
    if (invocation.action == Action::Require)
        return Require(invocation, takeFacts);
    std::vector<FactsDocument> files;
    for (const QString& name : invocation.files)
        files.push_back(ReadFactsFile(name));
    for (const FactsDocument& file : files)
        WarnOfUncheckedKeys(file);
    if (invocation.action == Action::Compare && files.size() == 2)
        PrintAndEnd(Compared(files[0], files[1], invocation.json, false), invocation.outputFile);
    bool used = false;
    const int status = takeFacts([&](const GLFacts& facts) {
        used = true;
        return Compared(files.front(), ThisMachine(facts), invocation.json, true);
    });
    return used ? status : kTrouble;
}

} // namespace

int RunAcrossMachines(const Invocation& invocation, const FactsTaker& takeFacts) {
    try {
        return Run(invocation, takeFacts);
    } catch (const std::bad_alloc&) {
        WriteErrorLine(TranslatedText("AcrossMachines", "too little memory to weigh the facts"));
        return kTrouble;
    } catch (const std::exception& e) {
        WriteErrorLine(e.what());
        return kTrouble;
    }
}
