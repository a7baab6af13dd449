#include "Startup.h"

#include "AcrossMachines.h"
#include "CommandLine.h"
#include "FileNames.h"
#include "Messages.h"
#include "Modules.h"
#include "ProcessSetup.h"
#include "Session.h"
#include "StandardOutput.h"

#include <algorithm>
#include <clocale>
#include <csignal>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kFailure = 1;
constexpr int kWrongUse = 2;

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << FileNameOfBytes(argv[i]); // a file name need not be UTF-8
    return arguments;
}

// The handlers of the command line's actions; each returns the exit status.

int ShowText(const Session& session) {
    WriteOutput(STDOUT_FILENO, MessageText(session.invocation.text), session.invocation.outputFile);
    return 0;
}

int TellWrongUse(const Session& session) {
    return FailWith(kWrongUse,
                    TranslatedText("Startup", "%1 See 'talmiro --help'.", session.invocation.text));
}

int ShowWindow(const Session& session) {
    return RunWindowModule(session);
}

// An output of FactsOutputs(): this machine's facts in its format, and
// success. Where no facts can be had and the output says so in its own terms
// (--metrics: a failed collection is a series, not a missing file; --json:
// a document that says what could not be collected), it does that beside
// the line on stderr.
int PrintFacts(const Session& session) {
    const FactsOutput& output = *session.invocation.output;
    const bool json = session.invocation.json;
    const auto format = json ? output.jsonFormat : output.format;
    const auto withoutFacts = json ? output.jsonWithoutFacts : output.withoutFacts;
    bool printed = false;
    const FactsUse use = [format, &printed](const GLFacts& facts) {
        printed = true;
        return FactsOutcome{format(facts), 0};
    };
    if (!withoutFacts)
        return TakeFacts(session, use);
    std::vector<ProbeFailure> failures;
    const FactsLack lack = [&failures](const std::vector<ProbeFailure>& f) { failures = f; };
    int status = kFailure;
    try {
        status = TakeFacts(session, use, lack);
    } catch (const Failure& e) {
        WriteErrorLine(e.what());
    }
    if (!printed)
        WriteOutput(STDOUT_FILENO, withoutFacts(failures), session.invocation.outputFile);
    return status;
}

// --compare, --require and --common.
int WeighFactsFiles(const Session& session) {
    return RunAcrossMachines(session.invocation,
                             [&session](const FactsUse& use) { return TakeFacts(session, use); });
}

using Action = Invocation::Action;

// What each action of the command line does, and the status it ends with
// where Qt's platform cannot start.
constexpr struct {
    Action action;
    int (*handler)(const Session& session);
    int troubleStatus;
} kHandlers[] = {
    {Action::ShowWindow, ShowWindow, kFailure},
    {Action::ShowHelp, ShowText, kFailure},
    {Action::ShowVersion, ShowText, kFailure},
    {Action::UsageError, TellWrongUse, kWrongUse},
    {Action::PrintFacts, PrintFacts, kFailure},
    {Action::Compare, WeighFactsFiles, kAcrossMachinesTrouble},
    {Action::Require, WeighFactsFiles, kAcrossMachinesTrouble},
    {Action::Common, WeighFactsFiles, kAcrossMachinesTrouble},
};

constexpr bool EveryActionHasOneRow() {
    for (int action = 0; action <= static_cast<int>(Action::UsageError); ++action) {
        int rows = 0;
        for (const auto& row : kHandlers)
            rows += static_cast<int>(row.action) == action;
        if (rows != 1)
            return false;
    }
    return true;
}
static_assert(EveryActionHasOneRow(), "each action of the command line needs one row");

int Run(int& argc, char** argv) {
    const QStringList arguments = Arguments(argc, argv);
    const Invocation invocation = ParseCommandLine(arguments);
    // Every action has its row (checked above, when this is compiled).
    const auto row = std::find_if(std::begin(kHandlers), std::end(kHandlers),
                                  [&](const auto& row) { return row.action == invocation.action; });
    return row->handler({argc, argv, arguments, invocation, row->troubleStatus});
}

} // namespace

int RunTalmiro(int argc, char** argv) {
    OccupyClosedStandardDescriptors();
    KeepThreadStacks();
    // A file-size limit (ulimit -f) makes a write fail, said in a line,
    // instead of killing the program silently.
    std::signal(SIGXFSZ, SIG_IGN);
    // The system's error texts (strerror) in the user's language on every
    // path, also where no application object sets the locale: the files of
    // --compare and --common, --help and --version.
    std::setlocale(LC_ALL, "");
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return FailWith(kFailure, e.what());
    }
}
