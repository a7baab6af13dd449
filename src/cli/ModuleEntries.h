#pragma once
// The entries of the modules beside the program: what needs GL, a display or
// Qt's GUI libraries lives in them, and the program loads one only where a
// run needs it (see Modules.h). Each module has one entry, a C function that
// takes what the run carries; nothing is thrown across it.

class ProbeChannel;
struct DisplayCheck;
struct Session;

extern "C" {

// The probe module, run in a probe process: takes the facts as the session
// asks and reports each part through channel, and ends the process once
// every wanted part is reported (ProbeChannel::FinishAndExit); ends it with a
// failure status where it cannot go the way, after saying why.
[[gnu::visibility("default")]] void TalmiroProbeModule(const Session* session,
                                                       ProbeChannel* channel) noexcept;

// The window module: without a channel, opens the main window on the display
// the session points to and runs it. With a channel, in a probe process, takes
// the facts through Qt's platform on display, which was checked and found
// usable, reports each part through the channel and ends the probe process once
// every part is reported. Returns the exit status.
[[gnu::visibility("default")]] int
TalmiroWindowModule(const Session* session, ProbeChannel* channel, DisplayCheck* display) noexcept;
}
