#pragma once
// What the process does for the platform's GL driver, whichever way the
// context is made.

#include <QString>

namespace GLDriver {

// Prepares the process for GL work: floating-point exceptions masked, so that
// degenerate views yield infinities and NaNs instead of traps.
void InitOpenGL();

// Where the environment chose Mesa's driver (GALLIUM_DRIVER) and no context
// could be had: that the driver could not be loaded, naming the variable,
// and what helps. Empty where the variable is not set.
QString DriverChoiceProblem();

// Whether the environment asks Mesa's GLX for indirect rendering
// (LIBGL_ALWAYS_INDIRECT, read as Mesa reads a boolean).
bool IndirectRenderingAsked();

} // namespace GLDriver
