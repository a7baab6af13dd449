#pragma once
// A comparison of two machines' facts for the user and for scripts.

#include "MachineComparison.h"

#include <string>

// The comparison as lines in the locale's language: A and B by file, host,
// renderer and time; what is offered differently under a heading per group
// (extensions sorted by name, a limit that differs alike in several profiles
// on one line naming them) and a line counting it; then, apart, the values
// one side cannot tell and how the facts were taken. Empty when there is
// nothing to show.
std::string ComparisonText(const Comparison& comparison);

// The same as one JSON object (data/compare.schema.json); b null stands for
// this machine.
std::string ComparisonJson(const Comparison& comparison, bool bIsThisMachine);
