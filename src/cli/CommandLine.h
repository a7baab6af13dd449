#pragma once
// The command line: GNU-style options that print the facts instead of
// opening the window, compare facts files, or choose the page the window
// opens on. Needs no
// display and no application object.

#include "FactsOutputs.h"
#include "Platform.h"
#include "Requirement.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct Invocation {
    enum class Action {
        ShowWindow,
        ShowHelp,
        ShowVersion,
        PrintFacts, // in the format of output
        Compare,    // files: A, and B where given (else this machine's facts)
        Require,    // files: the baseline
        Common,     // files: every file to meet
        UsageError  // the last: the start-up checks that each action up to it has its handler
    };
    Action action = Action::ShowWindow;
    std::uint8_t page = 0; // the PageCode the window opens with
    QString text; // help text, version line or what was wrong, for Help, Version, UsageError
    // Where the window opens or the facts are taken; none to find out.
    std::optional<Platform> platform;
    QStringList files = {}; // for Compare, Require and Common; "-" is standard input
    bool json = false;      // Compare: the differences as JSON; PrintFacts: the output's JSON form
    // For PrintFacts: a row of FactsOutputs(); for Require: --metrics beside it.
    const FactsOutput* output = nullptr;
    // For Require: the form of the verdict (--json, --junit, ...), a row of
    // VerdictOutputs(); none for its lines.
    const VerdictOutput* verdict = nullptr;
    // --output: the file the output is written to instead of standard output.
    QString outputFile = {};
};

// Whether the action reads facts files: Compare, Require or Common.
bool ReadsFactsFiles(Invocation::Action action);

// arguments as main gets them, the program's name first.
Invocation ParseCommandLine(const QStringList& arguments);
