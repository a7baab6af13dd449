#pragma once
// Loads the modules beside the program. They are found by their absolute
// path, from the program's own file (the folder the build and the install
// both put them in, relative to the program's), never through the
// environment or the current folder.

class ProbeChannel;
struct DisplayCheck;
struct Session;

// Runs the probe module in this probe process. Where the module cannot be
// loaded, says so in one line and ends the process with a failure status.
void RunProbeModule(const Session& session, ProbeChannel& channel);

// Runs the window module and returns its exit status: the window, or with
// a channel and display, the facts through Qt's platform (TalmiroWindowModule).
// Throws Failure where the module cannot be loaded.
int RunWindowModule(const Session& session, ProbeChannel* channel = nullptr,
                    DisplayCheck* display = nullptr);
