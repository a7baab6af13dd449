#pragma once
// What a run that opens a display or loads the GL driver checks and sets up
// first, in the program and in its modules alike.

// Throws Failure where the limit on open files (ulimit -n) is below what the
// display and the GL driver need, before anything fails for it.
void CheckOpenFilesLimit();

// Throws Failure where the address space (ulimit -v) is too small for the
// window to reach its first frame.
void CheckWindowAddressSpace();

// Without XDG_RUNTIME_DIR (as under sudo), or with it empty, Qt falls back to
// a folder of its own, but warns about it on every run. Naming that same
// folder beforehand keeps stderr quiet; Qt still creates it and checks that
// it is private.
void ChooseRuntimeFolder();
