#pragma once
// Qt aborts when it cannot reach a display; this finds out beforehand.

#include <string>

// Why no window can be opened, in one line; empty when a display is reachable.
std::string DisplayProblem();
