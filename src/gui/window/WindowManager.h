#pragma once

// True unless the session is X11 with no window manager running, where a
// request to maximise a window goes unanswered.
bool WindowManagerCanMaximize();

class QWindow;

// Sets the X property _TALMIRO_FRAMES (a CARDINAL) of the window to count;
// does nothing where the window is no X11 window.
void PublishFrameCount(QWindow* window, unsigned count);
