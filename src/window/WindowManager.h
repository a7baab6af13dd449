#pragma once

#include <cstdint>

// True unless the session is X11 with no window manager running, where a
// request to maximise a window goes unanswered.
bool WindowManagerCanMaximize();

class QWindow;

// The X property _TALMIRO_FRAMES, looked up once; 0 (None) where the
// session is not X11.
std::uint32_t FrameCountProperty();

// Sets that property (a CARDINAL) of the window to count; does nothing where
// the property is 0 or the window is no X11 window.
void PublishFrameCount(QWindow* window, std::uint32_t property, unsigned count);
