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
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <wayland-client.h>
#include <xcb/xcb.h>
// After Qt's headers: Xlib's macros clash with Qt's names.
#include <X11/Xauth.h>
#include <X11/Xlib.h>

namespace {

constexpr MessageContext Tr("DisplayCheck");

enum class Remedy { VirtualDisplay, Authorisation, InstalledPlatform, NoAdvice };

// How long a display may take to answer a new connection: a server that is
// stopped (SIGSTOP), hung, or no display at all takes the socket's
// connections and never answers, and Qt and Xlib would wait for ever.
constexpr std::chrono::seconds kAnswerBound{5};

using Clock = std::chrono::steady_clock;

// The milliseconds left until the deadline, for poll; 0 once it has passed.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits for the socket to take events (POLLIN, POLLOUT) until the deadline;
// false once it has passed.
bool AwaitSocket(int fd, short events, Clock::time_point deadline) {
    while (true) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A socket closed with its owner; -1 for none.
class Socket {
  public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0)
            close(fd_);
    }
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Descriptor() const { return fd_; }

  private:
    int fd_;
};

// The display number of a local X display as DISPLAY names it (":1",
// ":1.0", "unix:1"); -1 for any other kind of name (a host, a path).
int LocalXDisplayNumber(const QByteArray& name) {
    const qsizetype colon = name.lastIndexOf(':');
    if (colon < 0 || !(name.left(colon).isEmpty() || name.left(colon) == "unix"))
        return -1;
    bool number = false;
    const int display = name.mid(colon + 1).split('.').first().toInt(&number);
    return number && display >= 0 ? display : -1;
}

// A socket connected to the local X display, as libxcb connects to it: its
// abstract name first, then its file. An unconnected one where neither
// takes the connection before the deadline (Xlib then says why).
Socket ConnectLocalX(int display, Clock::time_point deadline) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    for (const bool abstract : {true, false}) {
        Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0; // an abstract name starts with a zero byte
        if (socket.Descriptor() < 0 || path.size() + offset >= sizeof address.sun_path)
            return Socket();
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                      (abstract ? 0 : 1));
        if (::connect(socket.Descriptor(), reinterpret_cast<const sockaddr*>(&address), length) ==
            0)
            return socket;
        // A full backlog (a stopped server) takes the connection later, if at all.
        if ((errno == EAGAIN || errno == EINPROGRESS) &&
            AwaitSocket(socket.Descriptor(), POLLOUT, deadline))
            return socket;
    }
    return Socket();
}

// How a display answered a new connection.
enum class Answer { Answered, Silent, NotItsProtocol, Closed };

// Reads size bytes (into nothing) until the deadline.
Answer ReadUntil(int fd, std::byte* into, size_t size, Clock::time_point deadline) {
    std::byte discarded[256];
    while (size > 0) {
        if (!AwaitSocket(fd, POLLIN, deadline))
            return Answer::Silent;
        const size_t wanted = into ? size : std::min(size, sizeof discarded);
        const ssize_t got = read(fd, into ? into : discarded, wanted);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
            return Answer::Closed;
        if (got > 0) {
            size -= size_t(got);
            if (into)
                into += got;
        }
    }
    return Answer::Answered;
}

// The authorisation libxcb would send to the local display: the entry of
// the authority file (XAUTHORITY, ~/.Xauthority) for this host and display
// number; none where there is none.
struct XAuthorisation {
    std::string name;
    std::string data;
};

XAuthorisation LocalXAuthorisation(int display) {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return {};
    const std::string number = std::to_string(display);
    const std::unique_ptr<Xauth, decltype(&XauDisposeAuth)> entry(
        XauGetBestAuthByAddr(FamilyLocal, static_cast<unsigned short>(std::strlen(host)), host,
                             static_cast<unsigned short>(number.size()), number.c_str(), 0,
                             nullptr, nullptr),
        &XauDisposeAuth);
    if (!entry)
        return {};
    return {std::string(entry->name, entry->name_length),
            std::string(entry->data, entry->data_length)};
}

// The X11 connection setup request: little-endian, protocol 11.0, with the
// authorisation given, each part padded to four bytes.
std::string XSetupRequest(const XAuthorisation& authorisation) {
    const auto padded = [](std::string part) {
        part.resize((part.size() + 3) / 4 * 4, '\0');
        return part;
    };
    const auto length = [](const std::string& part) {
        return std::string{char(part.size() & 0xff), char(part.size() >> 8 & 0xff)};
    };
    return std::string{'l', '\0', 11, '\0', '\0', '\0'} + length(authorisation.name) +
           length(authorisation.data) + std::string(2, '\0') + padded(authorisation.name) +
           padded(authorisation.data);
}

// Whether the X server on the socket answers the X11 connection setup with a
// whole reply before the deadline (a refusal is an answer too). The setup
// carries the display's authorisation where the authority file has one: a
// refused client that leaves the server without clients resets it, or ends
// it where it was started to end with its last client (-terminate), before
// Xlib connects.
Answer XSetupAnswer(int fd, int display, Clock::time_point deadline) {
    const std::string setup = XSetupRequest(LocalXAuthorisation(display));
    if (!AwaitSocket(fd, POLLOUT, deadline))
        return Answer::Silent;
    if (send(fd, setup.data(), setup.size(), MSG_NOSIGNAL) != ssize_t(setup.size()))
        return Answer::Closed;
    std::byte header[8];
    if (const Answer answer = ReadUntil(fd, header, sizeof header, deadline);
        answer != Answer::Answered)
        return answer;
    // Failed, Success or Authenticate; then the length of the rest in 4-byte units.
    if (std::to_integer<int>(header[0]) > 2)
        return Answer::NotItsProtocol;
    const size_t rest =
        4 * (std::to_integer<size_t>(header[6]) | std::to_integer<size_t>(header[7]) << 8);
    return ReadUntil(fd, nullptr, rest, deadline);
}

// Where DISPLAY names a local X display that takes connections but does not
// answer as an X server within the bound, why; the connection that answered
// in answered, to be held until Xlib has connected (the server would reset
// when it ends as its only client).
std::string XSilence(const QString& name, Socket& answered) {
    const int display = LocalXDisplayNumber(name.toLocal8Bit());
    if (display < 0)
        return {};
    const Clock::time_point deadline = Clock::now() + kAnswerBound;
    Socket socket = ConnectLocalX(display, deadline);
    if (socket.Descriptor() < 0)
        return {};
    switch (XSetupAnswer(socket.Descriptor(), display, deadline)) {
    case Answer::Answered:
        answered = std::move(socket);
        return {};
    case Answer::Silent:
        return Tr.Text("the X display %1 takes connections but does not answer within %2 seconds: "
                       "its X server is stopped, hung or not an X server",
                       name, qlonglong(kAnswerBound.count()));
    case Answer::NotItsProtocol:
        return Tr.Text("the X display %1 does not answer as an X server does", name);
    case Answer::Closed:
        break;
    }
    return {}; // Xlib says why
}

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
    const QString name = qEnvironmentVariable("DISPLAY");
    Socket answered;
    if (std::string silence = XSilence(name, answered); !silence.empty())
        return {std::move(silence), Remedy::NoAdvice};
    // libxcb (under Xlib) writes the reason of a server that refuses us to stderr.
    StderrCapture refusal;
    XConnection* connection = XOpenDisplay(nullptr);
    const QByteArray reason = refusal.Text().simplified();
    if (connection) {
        reached = std::shared_ptr<XConnection>(connection, &XCloseDisplay);
        return {};
    }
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

// Whether the compositor answers a round trip (wl_display_sync) before the
// deadline, reading and dispatching as wl_display_roundtrip does, but
// waiting no longer.
Answer WaylandAnswer(wl_display* display, Clock::time_point deadline) {
    bool done = false;
    wl_callback* callback = wl_display_sync(display);
    static const wl_callback_listener listener{
        [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback_add_listener(callback, &listener, &done);
    const int fd = wl_display_get_fd(display);
    Answer answer = Answer::Answered;
    while (!done) {
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0)
                break;
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            answer = Answer::Closed;
            break;
        }
        if (!AwaitSocket(fd, POLLIN, deadline)) {
            wl_display_cancel_read(display);
            answer = Answer::Silent;
            break;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
            answer = Answer::Closed;
            break;
        }
    }
    wl_callback_destroy(callback);
    return answer;
}

Problem WaylandProblem() {
    // A socket handed over by the compositor can be connected only once: leave it to Qt.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return {};
    // libwayland prints why a connection failed; that reason goes into our one line instead.
    StderrCapture printed;
    wl_display* display = wl_display_connect(nullptr);
    const int error = errno;
    const QByteArray name =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : "wayland-0";
    if (display) {
        const Answer answer = WaylandAnswer(display, Clock::now() + kAnswerBound);
        const int lost = wl_display_get_error(display);
        wl_display_disconnect(display);
        (void)printed.Text(); // a protocol error libwayland printed is said in our line
        if (answer == Answer::Silent)
            return {Tr.Text("the Wayland display %1 takes connections but does not answer within %2 "
                       "seconds: its compositor is stopped, hung or not a Wayland compositor",
                       QString::fromLocal8Bit(name), qlonglong(kAnswerBound.count())),
                    Remedy::NoAdvice};
        if (answer == Answer::Closed)
            return {Tr.Text("the Wayland display %1 broke the connection (%2): it is no Wayland "
                       "compositor, or one that refuses the program",
                       QString::fromLocal8Bit(name), std::strerror(lost ? lost : EPIPE)),
                    Remedy::NoAdvice};
        return {};
    }
    const std::string reason = WaylandReason(printed.Text());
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
    Socket answered;
    if (!XSilence(qEnvironmentVariable("DISPLAY"), answered).empty())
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
    case Remedy::NoAdvice:
        return {};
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

// What keeps each candidate platform from starting, up to the first that
// can (then the last problem is none, and that entry is in working).
std::vector<Problem> CandidateProblems(DisplayUse use, std::shared_ptr<XConnection>& reached,
                                       QByteArray& working) {
    std::vector<Problem> problems;
    for (const QByteArray& entry : PlatformCandidates()) {
        problems.push_back(ProblemOf(PluginName(entry), use, reached));
        if (problems.back().why.empty()) {
            working = entry;
            return problems;
        }
    }
    return problems;
}

// Qt passes over a platform whose display cannot be reached, but waits for
// ever on one that takes the connection and never answers, and ends on one
// that breaks it: where such a one comes before the platform that works,
// the one that works is to be taken, and a line says why.
std::string PassedOver(const std::vector<Problem>& problems, const QByteArray& working) {
    std::string reasons;
    for (size_t i = 0; i + 1 < problems.size(); ++i)
        reasons += (reasons.empty() ? "" : "; ") + problems[i].why;
    const bool unanswered =
        std::any_of(problems.begin(), problems.end(),
                    [](const Problem& problem) { return problem.remedy == Remedy::NoAdvice; });
    if (!unanswered)
        return {};
    return Tr.Text("%1; Qt's platform %2 is taken instead", reasons, QString::fromLocal8Bit(working));
}

bool OnlyDisplaysMissing(const std::vector<Problem>& problems) {
    return !problems.empty() && std::all_of(problems.begin(), problems.end(), [](const Problem& p) {
        return p.remedy == Remedy::VirtualDisplay;
    });
}

} // namespace

DisplayCheck CheckDisplay(const QStringList& arguments, DisplayUse use) {
    DisplayCheck check;
    QByteArray working;
    std::vector<Problem> problems = CandidateProblems(use, check.x11Connection, working);
    if (!working.isEmpty()) {
        check.passedOver = PassedOver(problems, working);
        if (!check.passedOver.empty())
            check.platform = working;
        return check;
    }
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
        if (const std::string advice = Advice(remedy, arguments, use); !advice.empty())
            line += "; " + advice;
    return {line, reasons, onlyDisplaysMissing, nullptr, {}, {}};
}
