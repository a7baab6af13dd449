#include "AcrossMachines.h"

#include "CommonBaseline.h"
#include "ComparisonReport.h"
#include "FactsFile.h"
#include "FactsReport.h"
#include "HugePages.h"
#include "MachineComparison.h"
#include "Messages.h"
#include "Metrics.h"
#include "ProbeParts.h"
#include "Requirement.h"
#include "StandardOutput.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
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
    return ParseFacts(QByteArray::fromStdString(JsonText(facts)), Tr("this machine"));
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
    const MessageTemplate leftAside("AcrossMachines",
                                    "%1: '%2' is no key that talmiro checks; it is left aside");
    const QString source = Printable(baseline.source);
    ErrorLines lines;
    for (const QString& key : UncheckedKeys(baseline))
        lines.Add(MessageText(leftAside(source, Printable(key))));
    lines.Write();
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
    PrintAndEnd({BaselineJson(std::move(baseline).Json()), kSame}, outputFile);
}

// The bytes of a file as it is there now; 0 for standard input or where it
// cannot be told (reading the file says why).
qint64 FileSize(const QString& name) {
    struct stat status {};
    if (IsStandardInput(name) || ::stat(QFile::encodeName(name).constData(), &status) != 0 ||
        !S_ISREG(status.st_mode))
        return 0;
    return std::min<qint64>(status.st_size, kMaxFactsFileBytes);
}

// Reading large files holds about this many bytes in memory for each of
// theirs: the bytes, Qt's document of them, the facts with their paths, and
// the lines that name them.
constexpr qint64 kMemoryPerFileByte = 16;
// Below this the heap grows as it is used.
constexpr qint64 kLargeFileBytes = 4 << 20;

// Room on the heap for reading large files at once, two at most (a
// comparison, or the running baseline and the next file).
void MakeRoomFor(const QStringList& names) {
    qint64 all = 0, largest = 0;
    for (const QString& name : names) {
        const qint64 size = FileSize(name);
        all += size;
        largest = std::max(largest, size);
    }
    const qint64 held = std::min(all, 2 * largest);
    if (held >= kLargeFileBytes)
        ReserveHugePageHeap(size_t(held * kMemoryPerFileByte));
}

// --metrics --require of a baseline that cannot be read: the facts are
// published all the same and the baseline's trouble is a series of its own;
// the line on stderr says why, the status that it is trouble.
int PublishWithUnreadBaseline(const Invocation& invocation, const FactsTaker& takeFacts,
                              const Failure& trouble) {
    WriteErrorLine(trouble.what());
    const BaselineVerdict unread{invocation.files.front().toStdString(), 0, false};
    bool used = false;
    takeFacts([&](const GLFacts& facts) {
        used = true;
        return FactsOutcome{MetricsText({facts, CollectedAt(facts), {unread}}), kTrouble};
    });
    if (!used && invocation.output->withoutFacts)
        WriteOutput(STDOUT_FILENO, invocation.output->withoutFacts(), invocation.outputFile);
    return kTrouble;
}

int Run(const Invocation& invocation, const FactsTaker& takeFacts) {
    using Action = Invocation::Action;
    MakeRoomFor(invocation.files);
    if (invocation.action == Action::Common)
        PrintCommon(invocation.files, invocation.outputFile);
    std::vector<FactsDocument> files;
    try {
        for (const QString& name : invocation.files)
            files.push_back(ReadFactsFile(name));
    } catch (const Failure& trouble) {
        if (invocation.action != Action::Require || !invocation.output)
            throw;
        return PublishWithUnreadBaseline(invocation, takeFacts, trouble);
    }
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
