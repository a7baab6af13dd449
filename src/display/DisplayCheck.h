#pragma once
// Qt aborts when it cannot load its platform or reach a display; this finds
// out beforehand.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <memory>
#include <string>

// The platforms Qt tries, in its order, before it gives up: QT_QPA_PLATFORM's
// ';'-separated list when set; otherwise Wayland first when WAYLAND_DISPLAY is
// set or the session type is wayland, then X11.
QList<QByteArray> PlatformCandidates();

// Whether the facts on an X display are taken through GLX directly, without
// any Qt platform: X11 is the platform Qt would try first, and GLX its GL
// integration there (as QT_XCB_GL_INTEGRATION leaves it).
bool FactsThroughGlx();

// The names of the platform plugins in Qt's plugin folders, sorted.
QStringList InstalledPlatforms();

// Whether Qt will find a display: problem says why no window can be opened and
// what helps, in one line (empty when Qt will find one); noDisplayReachable,
// whether the only trouble is that the platforms Qt would try find no display
// to connect to (none set, or nothing listening): a machine without a desktop.
// arguments: the program's, its name first, for the command that the advice
// gives; use: what the display is for (the facts can do without one, and
// through GLX without Qt's X11 platform). Each check connects once to each
// display it tries.
// x11Connection: the X display's (Xlib) connection that the check opened,
// kept open until Qt has connected, or used itself for the facts: an X server
// resets when its last client leaves, and Xvfb (xvfb-run) then answers the
// next connection only after 40 to 80 ms.
// platform: where a candidate before the one that works takes connections
// but cannot be used (it never answers, or breaks the connection), the
// entry that works, for Qt to take instead (QT_QPA_PLATFORM); passedOver
// then says why, in one line. Both empty otherwise.
using XConnection = struct _XDisplay; // Xlib's Display
struct DisplayCheck {
    std::string problem;
    std::string reasons; // the problem without the advice
    bool noDisplayReachable = false;
    std::shared_ptr<XConnection> x11Connection;
    QByteArray platform;
    std::string passedOver;
};
enum class DisplayUse { Window, Facts };
DisplayCheck CheckDisplay(const QStringList& arguments, DisplayUse use);
