#pragma once
// What a run that opens a display or loads the GL driver checks and sets up
// first, in the program and in its modules alike.

// Throws Failure where the limit on open files (ulimit -n) is below what the
// display and the GL driver need, before anything fails for it.
void CheckOpenFilesLimit();

// Threads started from here on get a stack of the usual size, however small
// the main thread's limit (ulimit -s) is, which glibc would give them too.
void KeepThreadStacks();

// Throws Failure where the address space (ulimit -v) or the stack (ulimit -s)
// is too small for the window to reach its first frame.
void CheckWindowLimits();

// Without XDG_RUNTIME_DIR (as under sudo), or with it empty, Qt falls back to
// a folder of its own, but warns about it on every run. Naming that same
// folder beforehand keeps stderr quiet; Qt still creates it and checks that
// it is private.
void ChooseRuntimeFolder();
