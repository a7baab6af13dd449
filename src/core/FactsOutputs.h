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
};

// In the order the help lists them.
const std::vector<FactsOutput>& FactsOutputs();
