#pragma once
// What every query of the current context needs, whichever platform made it.

// A GL entry point of the current context: through GLX where the context is
// GLX's, through EGL otherwise; nullptr where the driver has none.
using GLEntryPoint = void (*)();
GLEntryPoint GLEntryPointOf(const char* name);

template <typename Function> Function GLFunction(const char* name) {
    return reinterpret_cast<Function>(GLEntryPointOf(name));
}

// Takes every pending error, so that one query's error is not the next one's;
// whether there was any. Bounded: a lost context may keep reporting.
bool ClearErrors();
