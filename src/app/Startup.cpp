#include "Startup.h"

#include "AcrossMachines.h"
#include "Application.h"
#include "CommandLine.h"
#include "ContextOrigin.h"
#include "DisplayCheck.h"
#include "FactsProbe.h"
#include "FactsReport.h"
#include "HeadlessProbe.h"
#include "MainWindow.h"
#include "Messages.h"
#include "StandardOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kFailure = 1;

// How a fatal message of Qt's ends the process: a failure, or where 1 would
// say "different" (--compare, --require), trouble.
int fatalExitStatus = kFailure;
constexpr int kWrongUse = 2;

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int Fail(int status, const std::string& message) {
    WriteErrorLine(message);
    return status;
}

int Print(const QString& text) {
    WriteOutput(STDOUT_FILENO, text.toLocal8Bit().toStdString());
    return 0;
}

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

// A platform plugin that cannot start (eglfs without DRM, say) ends the
// process through qFatal, which aborts: one line and status 1 instead.
void ExitOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    std::string line = MessageText(message.simplified());
    if (!chosen.isEmpty())
        line = TranslatedText("Startup",
                              "the Qt platform '%1' cannot start here (%2); the platforms "
                              "installed: %3",
                              QString::fromLocal8Bit(chosen), message.simplified(),
                              InstalledPlatforms().join(", "));
    WriteErrorLine(line);
    std::_Exit(fatalExitStatus);
}

bool IsFactsAction(Invocation::Action action) {
    return action == Invocation::Action::Dump || action == Invocation::Action::Json;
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

std::string Report(Invocation::Action action, const GLFacts& facts) {
    return action == Invocation::Action::Dump ? DumpText(facts) : JsonText(facts);
}

// --dump or --json: the report, and success.
FactsUse Printing(Invocation::Action action) {
    return [action](const GLFacts& facts) { return FactsOutcome{Report(action, facts), 0}; };
}

int Deliver(const OwnStandardOutput& output, const FactsOutcome& outcome) {
    output.Write(outcome.text);
    return outcome.status;
}

// From a hidden window of the display, or through EGL where Qt's platform has none.
int PrintFacts(int argc, char** argv, const FactsUse& use, DisplayCheck display) {
    // From the platform's start on, drivers may print on standard output.
    const OwnStandardOutput output;
    Application application(argc, argv);
    display.x11Connection.reset(); // Qt holds its own now
    const GLFacts facts =
        HasDisplayWindows() ? ProbeFacts() : ProbeHeadlessFacts(HeadlessPlatforms());
    return Deliver(output, use(facts));
}

// Through EGL alone, on the platform asked for.
int PrintHeadlessFacts(int argc, char** argv, const FactsUse& use,
                       const std::vector<Platform>& platforms) {
    const OwnStandardOutput output;
    QCoreApplication application(argc, argv); // the user's locale, as with a window
    return Deliver(output, use(ProbeHeadlessFacts(platforms)));
}

// Through EGL where no display can be reached. Should EGL fail too, the line
// ends with why there is no display and what helps; where a display or a
// platform was named, a line on stderr says that the facts come from EGL.
int PrintFactsWithoutDisplay(int argc, char** argv, const FactsUse& use,
                             const DisplayCheck& display) {
    const OwnStandardOutput output;
    QCoreApplication application(argc, argv);
    GLFacts facts;
    try {
        facts = ProbeHeadlessFacts(HeadlessPlatforms());
    } catch (const Failure& e) {
        throw Failure("Startup", "%1, and %2", e.what(), display.problem);
    }
    if (DisplayNamed())
        WriteErrorLine(TranslatedText("Startup",
                                      "%1; the facts come through EGL without a display (%2)",
                                      display.reasons, PlatformName(facts.origin.platform)));
    return Deliver(output, use(facts));
}

// Why the screen's scale (QT_SCALE_FACTOR times the screen's own) leaves the
// window no room to be drawn: a ratio that is not finite and positive, or a
// screen of less than a pixel in Qt's units. Empty where it is usable.
QString ScaleProblem() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const qreal ratio = screen->devicePixelRatio();
    if (!std::isfinite(ratio) || ratio <= 0)
        return Translated("Startup",
                          "the screen's scale %1 (QT_SCALE_FACTOR=%2) is not a positive number; "
                          "choose a scale such as 1 or 2",
                          ratio, qEnvironmentVariable("QT_SCALE_FACTOR"));
    // At huge scales the edges lie at the ends of int's range, where Qt's own
    // width and height overflow: the size is taken from the edges here.
    const QRect area = screen->geometry();
    const qint64 width = qint64(area.right()) - area.left() + 1;
    const qint64 height = qint64(area.bottom()) - area.top() + 1;
    if (width > 0 && height > 0)
        return {};
    return Translated("Startup",
                      "the screen's scale %1 (QT_SCALE_FACTOR=%2) gives a screen of %3 x %4 "
                      "pixels, where no window can be drawn; choose a scale such as 1 or 2",
                      ratio, qEnvironmentVariable("QT_SCALE_FACTOR"), width, height);
}

// The window runs on when its context could not be created or its font not
// be found (the user has seen why), but the exit status then tells a failure.
int RunWindow(Application& application, std::uint8_t page) {
    if (!HasDisplayWindows())
        return Fail(kFailure, TranslatedText("Startup",
                                             "the window needs Qt's platform xcb or wayland; '%1' "
                                             "shows no window on a display",
                                             QGuiApplication::platformName()));
    if (const QString problem = ScaleProblem(); !problem.isEmpty())
        return Fail(kWrongUse, MessageText(problem));
    MainWindow window(page);
    // Nobody could see the window or why it stays empty; the reason is on stderr.
    if (!window.Context() && !application.CanShowBoxes())
        return kFailure;
    window.OpenMaximized();
    const int status = application.exec();
    const bool hadContext = window.Context() != nullptr;
    return status != 0 || (hadContext && !application.HadFailure()) ? status : kFailure;
}

// This machine's facts put to use, or without a use the window.
int Take(int argc, char** argv, const QStringList& arguments, const Invocation& invocation,
         const FactsUse& use) {
    ChooseRuntimeFolder();
    const bool facts = static_cast<bool>(use);
    if (facts && invocation.platform && IsHeadless(*invocation.platform))
        return PrintHeadlessFacts(argc, argv, use, HeadlessPlatforms(invocation.platform));
    if (invocation.platform)
        qputenv("QT_QPA_PLATFORM", PlatformName(*invocation.platform));
    DisplayCheck display = CheckDisplay(arguments);
    // An explicit --platform is strict; one from the environment may fall back to EGL.
    if (facts && !invocation.platform && display.noDisplayReachable)
        return PrintFactsWithoutDisplay(argc, argv, use, display);
    if (!display.problem.empty())
        return Fail(kFailure, display.problem);
    qInstallMessageHandler(&ExitOnFatalMessage);
    if (facts)
        return PrintFacts(argc, argv, use, std::move(display));
    Application application(argc, argv);
    display.x11Connection.reset(); // Qt holds its own now
    return RunWindow(application, invocation.page);
}

int Run(int argc, char** argv) {
    using Action = Invocation::Action;
    const QStringList arguments = Arguments(argc, argv);
    const Invocation invocation = ParseCommandLine(arguments);
    switch (invocation.action) {
    case Action::ShowHelp:
    case Action::ShowVersion:
        return Print(invocation.text);
    case Action::UsageError:
        return Fail(kWrongUse,
                    TranslatedText("Startup", "%1 See 'talmiro --help'.", invocation.text));
    default:
        break;
    }
    if (ReadsFactsFiles(invocation.action)) {
        fatalExitStatus = kAcrossMachinesTrouble;
        return RunAcrossMachines(invocation, [&](const FactsUse& use) {
            return Take(argc, argv, arguments, invocation, use);
        });
    }
    return Take(argc, argv, arguments, invocation,
                IsFactsAction(invocation.action) ? Printing(invocation.action) : FactsUse());
}

} // namespace

int RunTalmiro(int argc, char** argv) {
    OccupyClosedStandardDescriptors();
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(kFailure, e.what());
    }
}
