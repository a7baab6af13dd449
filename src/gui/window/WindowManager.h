#pragma once

// True unless the session is X11 with no window manager running, where a
// request to maximise a window goes unanswered.
bool WindowManagerCanMaximize();
