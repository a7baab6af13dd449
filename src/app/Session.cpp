#include "Session.h"

#include "Application.h"
#include "ContextOrigin.h"
#include "DisplayCheck.h"
#include "FactsProbe.h"
#include "GlxProbe.h"
#include "HeadlessProbe.h"
#include "IsolatedProbes.h"
#include "Messages.h"
#include "OpenGL12.h"
#include "StandardOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kFailure = 1;

// Without XDG_RUNTIME_DIR (as under sudo), or with it empty, Qt falls back to
// a folder of its own, but warns about it on every run. Naming that same
// folder beforehand keeps stderr quiet; Qt still creates it and checks that
// it is private.
void ChooseRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const passwd* user = getpwuid(geteuid());
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir::tempPath() + "/runtime-" + name));
}

// The descriptors that a display connection, the GL driver and Qt's event
// loop take: about 10 here; below this, each fails in its own way (GLib
// traps, the X connection is taken for refused, plugins do not load).
constexpr rlim_t kOpenFilesNeeded = 16;

// Where the limit on open files (ulimit -n) is below that need: the one line
// that says so, before anything fails for it.
void CheckOpenFilesLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kOpenFilesNeeded)
        return;
    throw Failure("Startup",
                  "at most %1 files may be open at once here (ulimit -n); the display and the GL "
                  "driver need %2",
                  static_cast<qulonglong>(limit.rlim_cur),
                  static_cast<qulonglong>(kOpenFilesNeeded));
}

// A platform plugin that cannot start (eglfs without DRM, say) ends the
// process through qFatal, which aborts: one line and Status instead.
template <int Status>
void ExitOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    std::string line = TranslatedText("Startup", "Qt ends the program: %1", message.simplified());
    if (!chosen.isEmpty())
        line = TranslatedText("Startup",
                              "the Qt platform '%1' cannot start here (%2); the platforms "
                              "installed: %3",
                              QString::fromLocal8Bit(chosen), message.simplified(),
                              InstalledPlatforms().join(", "));
    WriteErrorLine(line);
    std::_Exit(Status);
}

QtMessageHandler FatalMessageHandler(int troubleStatus) {
    return troubleStatus == kAcrossMachinesTrouble ? &ExitOnFatalMessage<kAcrossMachinesTrouble>
                                                   : &ExitOnFatalMessage<kFailure>;
}

// The EGL platform asked for, or surfaceless first and device where that fails.
std::vector<Platform> HeadlessPlatforms(std::optional<Platform> chosen = std::nullopt) {
    if (chosen)
        return {*chosen};
    return {Platform::Surfaceless, Platform::Device};
}

// Whether Qt's platform makes windows of a display; offscreen, say, does not.
bool HasDisplayWindows() {
    return WindowSystem().has_value();
}

// Whether the user named a display or a platform to use: a fall back to EGL
// is then worth a word.
bool DisplayNamed() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Whether the invocation asks for EGL without any display (--platform surfaceless or device).
bool HeadlessChosen(const Invocation& invocation) {
    return invocation.platform && IsHeadless(*invocation.platform);
}

// The display the invocation's --platform, or the environment, points Qt to.
DisplayCheck CheckChosenDisplay(const Session& session, DisplayUse use) {
    if (session.invocation.platform)
        qputenv("QT_QPA_PLATFORM", PlatformName(*session.invocation.platform));
    return CheckDisplay(session.arguments, use);
}

// Qt's application object on a display that was found usable; Qt holds its
// own connection to it from then on.
std::unique_ptr<Application> OpenApplication(const Session& session, DisplayCheck& display) {
    qInstallMessageHandler(FatalMessageHandler(session.troubleStatus));
    auto application = std::make_unique<Application>(session.argc, session.argv);
    display.x11Connection.reset();
    return application;
}

// Through EGL where no display can be reached (noDisplay says why). Should
// EGL fail too, the message ends with why there is no display and what
// helps; where a display or a platform was named, a line on stderr says that
// the facts come through EGL.
GLFacts FactsWithoutDisplay(const std::vector<Platform>& platforms, const DisplayCheck& noDisplay,
                            ProbeChannel* further) {
    GLFacts facts;
    try {
        facts = ProbeHeadlessFacts(platforms, further);
    } catch (const Failure& e) {
        // A display would not help a driver that cannot load.
        if (const QString driver = OpenGL12::DriverChoiceProblem(); !driver.isEmpty())
            throw Failure("Startup", "%1: %2", e.what(), driver);
        throw Failure("Startup", "%1, and %2", e.what(), noDisplay.problem);
    }
    if (DisplayNamed())
        WriteErrorLine(TranslatedText("Startup",
                                      "%1; the facts come through EGL without a display (%2)",
                                      noDisplay.reasons, PlatformName(facts.origin.platform)));
    return facts;
}

// From the display the environment chose or, where it gives no context (an
// X server of 8 bits has no visual for one), through EGL without a display,
// as where no display can be reached, saying so.
GLFacts FactsOfDisplayOrEgl(const std::function<GLFacts()>& fromDisplay, ProbeChannel* further) {
    try {
        return fromDisplay();
    } catch (const Failure& noContext) {
        GLFacts facts;
        try {
            facts = ProbeHeadlessFacts(HeadlessPlatforms(), further);
        } catch (const Failure&) {
            throw noContext;
        }
        WriteErrorLine(TranslatedText("Startup",
                                      "%1; the facts come through EGL without a display (%2)",
                                      noContext.what(), PlatformName(facts.origin.platform)));
        return facts;
    }
}

// GLX on the X display the check reached, asked directly, where Qt would
// show its windows there through GLX; nullptr where Qt would take another
// platform or EGL.
std::unique_ptr<GlxConnection> GlxWay(const DisplayCheck& display) {
    const QList<QByteArray> candidates = PlatformCandidates();
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    if (candidates.isEmpty() || candidates.front() != "xcb" ||
        !(integration.isEmpty() || integration == "xcb_glx"))
        return nullptr;
    return GlxConnection::On(display.x11Connection);
}

int Fail(const std::string& message) {
    WriteErrorLine(message);
    return kFailure;
}

// A probe process's way to the facts: under the application object the way
// needs (Qt's on a display, the core one through EGL), each part reported
// through further as it is had. What a driver prints there goes to stderr.
int Probe(const Session& session, DisplayCheck* display, const std::function<GLFacts()>& probe) {
    const OwnStandardOutput output;
    const std::unique_ptr<QCoreApplication> application =
        display ? OpenApplication(session, *display)
                : std::make_unique<QCoreApplication>(session.argc, session.argv);
    probe();
    return 0;
}

// The way to this machine's facts as the invocation asks, each part reported
// through further.
int ProbeAsAsked(const Session& session, ProbeChannel* further) {
    const Invocation& invocation = session.invocation;
    if (HeadlessChosen(invocation))
        return Probe(session, nullptr, [&] {
            return ProbeHeadlessFacts(HeadlessPlatforms(invocation.platform), further);
        });
    DisplayCheck display = CheckChosenDisplay(session, DisplayUse::Facts);
    // An explicit --platform is strict; one from the environment may fall back to EGL.
    if (!invocation.platform && display.noDisplayReachable)
        return Probe(session, nullptr,
                     [&] { return FactsWithoutDisplay(HeadlessPlatforms(), display, further); });
    if (!display.problem.empty())
        return Fail(display.problem);
    // A strict --platform has no fall back to EGL.
    const auto ofDisplay = [&invocation, further](const std::function<GLFacts()>& fromDisplay) {
        return invocation.platform ? fromDisplay() : FactsOfDisplayOrEgl(fromDisplay, further);
    };
    if (const std::unique_ptr<GlxConnection> glx = GlxWay(display))
        return Probe(session, nullptr,
                     [&] { return ofDisplay([&] { return ProbeGlxFacts(*glx, further); }); });
    // From a hidden window of the display, or through EGL where Qt's platform has none.
    return Probe(session, &display, [&] {
        if (!HasDisplayWindows())
            return ProbeHeadlessFacts(HeadlessPlatforms(), further);
        return ofDisplay([further] { return ProbeFacts(further); });
    });
}

// A probe process: it says why where it cannot go the way, and ends then.
void RunProbes(const Session& session, ProbeChannel& channel) {
    int status = kFailure;
    try {
        status = ProbeAsAsked(session, &channel);
    } catch (const std::exception& e) {
        WriteErrorLine(e.what());
    }
    if (status != 0)
        std::_Exit(status);
}

} // namespace

int TakeFacts(const Session& session, const FactsUse& use) {
    CheckOpenFilesLimit();
    ChooseRuntimeFolder();
    // Forked first, while the program has one thread and no display connection.
    IsolatedProbes probes([&session](ProbeChannel& channel) { RunProbes(session, channel); });
    // Standard output is kept for the program's own text; the user's locale
    // formats its numbers.
    const OwnStandardOutput output;
    const QCoreApplication application(session.argc, session.argv);
    GLFacts facts;
    if (const std::optional<int> ending = probes.AddTo(facts))
        return *ending;
    const FactsOutcome outcome = use(facts);
    output.Write(outcome.text);
    // Written and checked: what is left to tear down the process's end frees.
    std::fflush(nullptr);
    std::_Exit(outcome.status);
}

int OnDisplay(const Session& session, const std::function<int(Application&)>& body) {
    CheckOpenFilesLimit();
    ChooseRuntimeFolder();
    DisplayCheck display = CheckChosenDisplay(session, DisplayUse::Window);
    if (!display.problem.empty())
        return Fail(display.problem);
    const std::unique_ptr<Application> application = OpenApplication(session, display);
    return body(*application);
}
