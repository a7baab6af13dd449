#pragma once
// --compare, --require and --common: facts files read and weighed against
// each other or against this machine's facts, taken as --json takes them.

#include "CommandLine.h"
#include "Facts.h"

#include <functional>
#include <string>

// What a run makes of this machine's facts: its text on standard output and
// its exit status.
struct FactsOutcome {
    std::string text;
    int status = 0;
};
using FactsUse = std::function<FactsOutcome(const GLFacts&)>;

// Takes this machine's facts and returns use's status, or, where no facts
// can be had, says why on stderr and returns a failure status.
using FactsTaker = std::function<int(const FactsUse&)>;

// The exit status of trouble: a file that cannot be read, no facts of this machine.
constexpr int kAcrossMachinesTrouble = 2;

// Reads the invocation's files (before any facts are taken), has takeFacts
// run where this machine is one side, and prints the result. Returns 0 for
// the same / enough, 1 for different / a shortfall, 2 for trouble: a file that
// cannot be read as facts, or no facts of this machine.
int RunAcrossMachines(const Invocation& invocation, const FactsTaker& takeFacts);
