#pragma once
// What the ways to the facts in a probe process share, with and without Qt's
// GUI: the display chosen, the EGL platforms to try, and the fall back to EGL
// where a display gives no context.

#include "DisplayCheck.h"
#include "Facts.h"
#include "IsolatedProbes.h"
#include "Session.h"

#include <functional>
#include <optional>
#include <vector>

// The display the invocation's --platform, or the environment, points Qt to.
DisplayCheck CheckChosenDisplay(const Session& session, DisplayUse use);

// The EGL platform asked for, or surfaceless first and device where that fails.
std::vector<Platform> HeadlessPlatforms(std::optional<Platform> chosen = std::nullopt);

// fromDisplay's facts; where the environment chose the display (no
// --platform, which is strict) and it gives no context (an X server of 8 bits
// has no visual for one), through EGL without a display, saying so.
GLFacts FactsOfDisplay(const Invocation& invocation, const std::function<GLFacts()>& fromDisplay,
                       ProbeChannel* channel);

// Runs probe with standard output kept for the program's own text (what a
// driver prints there goes to stderr), and ends the probe process once every
// part is reported through channel, leaving what the caller holds (the
// display's connection) to the process's end. No application object: the
// program set the locale before the probe process was forked, and what Qt
// would set up besides would only stay in the probe process's memory.
[[noreturn]] void ProbeWithOwnOutput(const std::function<GLFacts()>& probe, ProbeChannel& channel);
