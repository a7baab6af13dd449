#include "DisplayCheck.h"

#include "Messages.h"
#include "OptionList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>
#include <xcb/xcb.h>
// After Qt's headers: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>

namespace {

constexpr MessageContext Tr("DisplayCheck");

enum class Remedy { VirtualDisplay, Authorisation, InstalledPlatform };

struct Problem {
    std::string why; // empty: no problem
    Remedy remedy = Remedy::VirtualDisplay;
};

// For its life, what the process writes to stderr is kept instead.
class StderrCapture {
  public:
    StderrCapture() {
        if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved_ >= 0) // without a stderr to restore, leave it alone
            dup2(pipe_[1], STDERR_FILENO);
    }
    ~StderrCapture() {
        Restore();
        for (int fd : pipe_)
            if (fd >= 0)
                close(fd);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // What was written, up to the pipe's capacity; ends the capture.
    QByteArray Text() {
        Restore();
        QByteArray text;
        char buffer[512];
        for (ssize_t n; pipe_[0] >= 0 && (n = read(pipe_[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        return text;
    }

  private:
    void Restore() {
        if (saved_ < 0)
            return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};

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

// reached: the connection, kept open, where the display was reached.
Problem X11Problem(std::shared_ptr<XConnection>& reached) {
    // libxcb (under Xlib) writes the reason of a server that refuses us to stderr.
    StderrCapture refusal;
    XConnection* connection = XOpenDisplay(nullptr);
    const QByteArray reason = refusal.Text().simplified();
    if (connection) {
        reached = std::shared_ptr<XConnection>(connection, &XCloseDisplay);
        return {};
    }
    const QString name = qEnvironmentVariable("DISPLAY");
    if (!reason.isEmpty())
        return {Tr.Text("the X display %1 refused the connection (%2)", name,
                        QString::fromLocal8Bit(reason)),
                Remedy::Authorisation};
    return {Tr.Text("cannot open the X display %1",
                    name.isEmpty() ? Translated("DisplayCheck", "(DISPLAY is not set)") : name)};
}

// What libwayland printed on stderr about a failed connection, as one
// reason: its last line, without its "error: " and its full stop.
std::string WaylandReason(const QByteArray& printed) {
    const QList<QByteArray> lines = printed.trimmed().split('\n');
    QByteArray reason = lines.last().trimmed();
    if (reason.startsWith("error: "))
        reason.remove(0, 7);
    if (reason.endsWith('.'))
        reason.chop(1);
    return reason.toStdString();
}

Problem WaylandProblem() {
    // A socket handed over by the compositor can be connected only once: leave it to Qt.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return {};
    // libwayland prints why a connection failed; that reason goes into our one line instead.
    StderrCapture printed;
    wl_display* display = wl_display_connect(nullptr);
    const int error = errno;
    const std::string reason = WaylandReason(printed.Text());
    if (display) {
        wl_display_disconnect(display);
        return {};
    }
    const QByteArray name =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : "wayland-0";
    const std::string why = reason.empty() ? std::strerror(error) : reason;
    return {Tr.Text("cannot connect to the Wayland display %1 (%2)", QString::fromLocal8Bit(name),
                    why)};
}

// The folders Qt looks for platform plugins in.
QStringList PlatformFolders() {
    QStringList folders = QCoreApplication::libraryPaths();
    for (QString& folder : folders)
        folder += "/platforms";
    folders += qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(':', Qt::SkipEmptyParts);
    return folders;
}

// The platforms a plugin file declares, in lower case, read from its
// metadata; the plugin is not loaded.
QStringList PlatformsOf(const QString& file) {
    QStringList names;
    const QJsonObject meta = QPluginLoader(file).metaData();
    for (const QJsonValue& key : meta["MetaData"].toObject()["Keys"].toArray())
        names << key.toString().toLower();
    return names;
}

// Whether Qt finds a plugin for the platform. Qt's own plugins bear their
// platform's name, so that file is asked first; every plugin only where it
// does not declare the platform.
bool PlatformInstalled(const QString& name) {
    for (const QString& folder : PlatformFolders()) {
        const QString file = folder + "/libq" + name + ".so";
        if (QFileInfo(file).isFile() && PlatformsOf(file).contains(name))
            return true;
    }
    return InstalledPlatforms().contains(name);
}

// Whether the platform's plugin must be there for use: facts through GLX
// ask the X server, not Qt.
bool PluginNeeded(const QByteArray& plugin, DisplayUse use) {
    return !(use == DisplayUse::Facts && IsX11(plugin) && FactsThroughGlx());
}

Problem ProblemOf(const QByteArray& plugin, DisplayUse use, std::shared_ptr<XConnection>& reached) {
    if (PluginNeeded(plugin, use) && !PlatformInstalled(QString::fromLocal8Bit(plugin)))
        return {Tr.Text("no Qt platform '%1' is installed", QString::fromLocal8Bit(plugin)),
                Remedy::InstalledPlatform};
    if (IsWayland(plugin))
        return WaylandProblem();
    if (IsX11(plugin))
        return X11Problem(reached);
    return {}; // another kind of platform; Qt itself tells what it misses
}

// The command that runs the program with the same options on X11, started
// by runner (xvfb-run for a virtual display, nothing for the display that
// DISPLAY names): with the X11 platform where --platform or QT_QPA_PLATFORM
// would keep Qt off it (the option wins over the variable, so it is the
// option that changes where it is given).
QString OnX11(const QStringList& arguments, const QStringList& runner) {
    QStringList command = runner;
    command << "talmiro";
    const QStringList options = arguments.mid(1);
    const QStringList withoutPlatform = WithoutOption(options, "platform");
    command += withoutPlatform;
    const QList<QByteArray> candidates = PlatformCandidates();
    if (withoutPlatform != options)
        command << "--platform"
                << "xcb";
    else if (std::none_of(candidates.begin(), candidates.end(),
                          [](const QByteArray& entry) { return IsX11(PluginName(entry)); }))
        command.prepend("QT_QPA_PLATFORM=xcb");
    return command.join(' ');
}

QString UnderXvfb(const QStringList& arguments) {
    return OnX11(arguments, {"xvfb-run", "-a"});
}

// Whether the X display DISPLAY names takes a connection, where Qt was
// pointed elsewhere.
bool XDisplayReachable() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    StderrCapture refusal;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

// The same command on the X display that DISPLAY names; for the facts,
// EGL without any display serves as well.
std::string OnTheXDisplay(const QStringList& arguments, DisplayUse use) {
    const QString command = OnX11(arguments, {});
    if (use == DisplayUse::Window)
        return Tr.Text("the X display %1 is reachable: run it as: %2",
                       qEnvironmentVariable("DISPLAY"), command);
    QString headless = "talmiro " + WithoutOption(arguments.mid(1), "platform").join(' ') +
                       " --platform surfaceless";
    return Tr.Text("the X display %1 is reachable: run it as: %2, or without any display as: %3",
                   qEnvironmentVariable("DISPLAY"), command, headless);
}

std::string Advice(Remedy remedy, const QStringList& arguments, DisplayUse use) {
    switch (remedy) {
    case Remedy::Authorisation: {
        const QString file = qEnvironmentVariable("XAUTHORITY");
        return Tr.Text("its authorisation is the likely cause: XAUTHORITY (%1) must name the file "
                       "with the display's cookie",
                       file.isEmpty() ? Translated("DisplayCheck", "not set")
                                      : Translated("DisplayCheck", "now %1", file));
    }
    case Remedy::InstalledPlatform:
        return Tr.Text("the platforms installed: %1", InstalledPlatforms().join(", "));
    case Remedy::VirtualDisplay:
        break;
    }
    const QList<QByteArray> candidates = PlatformCandidates();
    if (std::none_of(candidates.begin(), candidates.end(),
                     [](const QByteArray& entry) { return IsX11(PluginName(entry)); }) &&
        XDisplayReachable())
        return OnTheXDisplay(arguments, use);
    return Tr.Text("without a desktop, run it as: %1", UnderXvfb(arguments));
}

} // namespace

QStringList InstalledPlatforms() {
    QStringList names;
    for (const QString& folder : PlatformFolders())
        for (const QFileInfo& file : QDir(folder).entryInfoList({"*.so"}, QDir::Files))
            names += PlatformsOf(file.filePath());
    names.removeDuplicates();
    names.sort();
    return names;
}

bool FactsThroughGlx() {
    const QList<QByteArray> candidates = PlatformCandidates();
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    return !candidates.isEmpty() && candidates.front() == "xcb" &&
           (integration.isEmpty() || integration == "xcb_glx");
}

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

namespace {

// What keeps each candidate platform from starting; none when one of them can.
std::vector<Problem> CandidateProblems(DisplayUse use, std::shared_ptr<XConnection>& reached) {
    std::vector<Problem> problems;
    for (const QByteArray& entry : PlatformCandidates()) {
        problems.push_back(ProblemOf(PluginName(entry), use, reached));
        if (problems.back().why.empty())
            return {};
    }
    return problems;
}

bool OnlyDisplaysMissing(const std::vector<Problem>& problems) {
    return !problems.empty() && std::all_of(problems.begin(), problems.end(), [](const Problem& p) {
        return p.remedy == Remedy::VirtualDisplay;
    });
}

} // namespace

DisplayCheck CheckDisplay(const QStringList& arguments, DisplayUse use) {
    DisplayCheck check;
    std::vector<Problem> problems = CandidateProblems(use, check.x11Connection);
    if (problems.empty())
        return check;
    const bool onlyDisplaysMissing = OnlyDisplaysMissing(problems);
    if (onlyDisplaysMissing && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        problems = {{Tr.Text("no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)")}};
    std::string line;
    std::vector<Remedy> remedies;
    for (const Problem& problem : problems) {
        line += (line.empty() ? "" : "; ") + problem.why;
        if (std::find(remedies.begin(), remedies.end(), problem.remedy) == remedies.end())
            remedies.push_back(problem.remedy);
    }
    const std::string reasons = line;
    for (Remedy remedy : remedies)
        line += "; " + Advice(remedy, arguments, use);
    return {line, reasons, onlyDisplaysMissing, nullptr};
}
