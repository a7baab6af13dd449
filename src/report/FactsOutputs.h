#pragma once
// The outputs of this machine's facts: each is an option of the command line
// that prints the facts in its format on standard output, and exits. A new
// output is a row of FactsOutputs() and its formatter.

#include "Facts.h"

#include <string>
#include <vector>

struct FactsOutput {
    const char* option;      // the long option, without its "--"
    const char* description; // its help: an English source text of the context "CommandLine"
    std::string (*format)(const GLFacts& facts);
    // With --json beside the option: its JSON form; nullptr where it has none.
    std::string (*jsonFormat)(const GLFacts& facts) = nullptr;
    // What it prints where no facts can be had, given how the probe of the
    // pages' context failed where that is known; nullptr: nothing.
    std::string (*withoutFacts)(const std::vector<ProbeFailure>& failures) = nullptr;
    // The same for its JSON form.
    std::string (*jsonWithoutFacts)(const std::vector<ProbeFailure>& failures) = nullptr;
};

// In the order the help lists them.
const std::vector<FactsOutput>& FactsOutputs();
