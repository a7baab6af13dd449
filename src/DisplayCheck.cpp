#include "DisplayCheck.h"

#include <QByteArray>
#include <QList>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

// What a platform is: Qt's name for it before any ':' arguments, in lower case.
QByteArray PluginName(const QByteArray& entry) {
    return entry.split(':').first().toLower();
}

bool IsWayland(const QByteArray& plugin) {
    return plugin.startsWith("wayland");
}

bool IsX11(const QByteArray& plugin) {
    return plugin == "xcb";
}

std::string X11Problem() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (!failed)
        return "";
    const QByteArray name = qgetenv("DISPLAY");
    return "cannot open the X display " +
           (name.isEmpty() ? "(DISPLAY is not set)" : name.toStdString());
}

// libwayland prints why a connection failed; while probing, that reason goes
// into our one line instead. Later messages go to stderr, as libwayland's own
// handler prints them.
bool probingWayland = false;
std::string waylandLog;

void KeepWaylandLog(const char* format, va_list args) {
    if (!probingWayland) {
        std::vfprintf(stderr, format, args);
        return;
    }
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    QByteArray text = QByteArray(line).trimmed();
    if (text.startsWith("error: "))
        text.remove(0, 7);
    if (text.endsWith('.'))
        text.chop(1);
    waylandLog = text.toStdString();
}

std::string WaylandProblem() {
    // A socket handed over by the compositor can be connected only once: leave it to Qt.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return "";
    waylandLog.clear();
    wl_log_set_handler_client(&KeepWaylandLog);
    probingWayland = true;
    wl_display* display = wl_display_connect(nullptr);
    const int error = errno;
    probingWayland = false;
    if (display) {
        wl_display_disconnect(display);
        return "";
    }
    const QByteArray name =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : "wayland-0";
    const std::string why = waylandLog.empty() ? std::strerror(error) : waylandLog;
    return "cannot connect to the Wayland display " + name.toStdString() + " (" + why + ")";
}

std::string Problem(const QByteArray& plugin) {
    if (IsWayland(plugin))
        return WaylandProblem();
    if (IsX11(plugin))
        return X11Problem();
    return ""; // another kind of platform; Qt itself tells what it misses
}

} // namespace

QList<QByteArray> PlatformCandidates() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty()) {
        QList<QByteArray> listed = chosen.split(';');
        listed.removeAll(QByteArray());
        return listed;
    }
    QList<QByteArray> candidates;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        candidates << "wayland";
    candidates << "xcb"; // tried with DISPLAY set, and as the built-in default
    return candidates;
}

std::string DisplayProblem() {
    std::string problems;
    for (const QByteArray& entry : PlatformCandidates()) {
        const std::string problem = Problem(PluginName(entry));
        if (problem.empty())
            return "";
        problems += (problems.empty() ? "" : "; ") + problem;
    }
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return problems;
}
