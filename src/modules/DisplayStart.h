#pragma once
// Qt's application object on the display a run is pointed to: the window's,
// and that of the facts taken from a display.

#include "Application.h"
#include "DisplayCheck.h"
#include "IsolatedProbes.h"
#include "Session.h"

#include <memory>

// Qt's application object on a display that was found usable; Qt holds its
// own connection to it from then on. A platform plugin that cannot start
// ends the process with one line and the session's failure status (in a
// probe process, through probeProcess, which then adds no line of its own).
std::unique_ptr<Application> OpenApplication(const Session& session, DisplayCheck& display,
                                             ProbeChannel* probeProcess = nullptr);
