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

template <typename... Arguments> QString Tr(const char* sourceText, const Arguments&... arguments) {
    return Translated("AcrossMachines", sourceText, arguments...);
}

FactsDocument ThisMachine(const GLFacts& facts) {
    return FactsOfObject(FactsJson(facts), Tr("this machine"));
}

FactsOutcome Compared(const FactsDocument& a, const FactsDocument& b, bool json,
                      bool bIsThisMachine) {
    const Comparison comparison = Compare(a, b);
    return {json ? ComparisonJson(comparison, bIsThisMachine) : ComparisonText(comparison),
            comparison.Same() ? kSame : kDifferent};
}

// --require: each shortfall, or one line of what the met baseline named; with
// --json the verdict as JSON; with --metrics the facts and the verdict as series.
// Why the machine cannot meet what the baseline asks of a probe that
// failed here: one line for each such probe.
QStringList UntoldByFailedProbes(const FactsDocument& baseline, const GLFacts& facts) {
    QStringList lines;
    for (const ProbeFailure& failure : facts.failedProbes)
        for (const auto& [key, fact] : baseline.facts)
            if (ProbePartTells(failure.part, key.toStdString())) {
                lines << Tr("%1 cannot be told here: %2", Printable(key),
                            FromLocaleText(ProbeFailureMessage(failure)));
                break;
            }
    return lines;
}

FactsOutcome Required(const FactsDocument& baseline, const GLFacts& facts,
                      const Invocation& invocation) {
    QStringList shortfalls = Shortfalls(baseline, ThisMachine(facts));
    shortfalls << UntoldByFailedProbes(baseline, facts);
    const int status = shortfalls.isEmpty() ? kSame : kDifferent;
    if (invocation.output)
        return {MetricsText({facts,
                             CollectedAt(facts),
                             {{baseline.source.toStdString(), int(shortfalls.size())}}}),
                status};
    if (invocation.json)
        return {VerdictJson(baseline, shortfalls), status};
    const QStringList lines = shortfalls.isEmpty() ? QStringList{MetLine(baseline)} : shortfalls;
    return {MessageLines(lines), status};
}

// A key this program does not know would otherwise pass unseen: neither
// compared nor required.
void WarnOfUncheckedKeys(const FactsDocument& baseline) {
    const QString source = Printable(baseline.source);
    for (const QString& key : UncheckedKeys(baseline))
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

int Run(const Invocation& invocation, const FactsTaker& takeFacts) {
    using Action = Invocation::Action;
    if (invocation.action == Action::Common)
        PrintCommon(invocation.files, invocation.outputFile);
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
        return invocation.action == Action::Require
                   ? Required(files.front(), facts, invocation)
                   : Compared(files.front(), ThisMachine(facts), invocation.json, true);
    });
    // --metrics: no facts of this machine is a series too.
    if (!used && invocation.output && invocation.output->withoutFacts)
        WriteOutput(STDOUT_FILENO, invocation.output->withoutFacts(), invocation.outputFile);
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
