#pragma once
// Qt aborts when it cannot reach a display; this finds out beforehand.

#include <QByteArray>
#include <QList>
#include <string>

// The platforms Qt tries, in its order, before it gives up: QT_QPA_PLATFORM's
// ';'-separated list when set; otherwise Wayland first when WAYLAND_DISPLAY is
// set or the session type is wayland, then X11.
QList<QByteArray> PlatformCandidates();

// Why no window can be opened, in one line; empty when Qt will find a display.
std::string DisplayProblem();
