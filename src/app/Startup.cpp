#include "Startup.h"

#include "AcrossMachines.h"
#include "Application.h"
#include "CommandLine.h"
#include "ContextOrigin.h"
#include "MainWindow.h"
#include "Messages.h"
#include "Session.h"
#include "StandardOutput.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kFailure = 1;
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
    if (!WindowSystem())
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

// The handlers of the command line's actions; each returns the exit status.

int ShowText(const Session& session) {
    WriteOutput(STDOUT_FILENO, session.invocation.text.toLocal8Bit().toStdString());
    return 0;
}

int TellWrongUse(const Session& session) {
    return Fail(kWrongUse,
                TranslatedText("Startup", "%1 See 'talmiro --help'.", session.invocation.text));
}

int ShowWindow(const Session& session) {
    return OnDisplay(session, [&session](Application& application) {
        return RunWindow(application, session.invocation.page);
    });
}

// An output of FactsOutputs(): this machine's facts in its format, and
// success. Where no facts can be had and the output says so in its own terms
// (--metrics: a failed collection is a series, not a missing file), it does
// that beside the line on stderr.
int PrintFacts(const Session& session) {
    const FactsOutput& output = *session.invocation.output;
    const auto format = session.invocation.json ? output.jsonFormat : output.format;
    bool printed = false;
    const FactsUse use = [format, &printed](const GLFacts& facts) {
        printed = true;
        return FactsOutcome{format(facts), 0};
    };
    if (!output.withoutFacts)
        return TakeFacts(session, use);
    int status = kFailure;
    try {
        status = TakeFacts(session, use);
    } catch (const Failure& e) {
        WriteErrorLine(e.what());
    }
    if (!printed)
        WriteOutput(STDOUT_FILENO, output.withoutFacts());
    return status;
}

// --compare, --require and --common.
int WeighFactsFiles(const Session& session) {
    return RunAcrossMachines(session.invocation,
                             [&session](const FactsUse& use) { return TakeFacts(session, use); });
}

using Action = Invocation::Action;

// What each action of the command line does, and the status it ends with
// where Qt's platform cannot start.
constexpr struct {
    Action action;
    int (*handler)(const Session& session);
    int troubleStatus;
} kHandlers[] = {
    {Action::ShowWindow, ShowWindow, kFailure},
    {Action::ShowHelp, ShowText, kFailure},
    {Action::ShowVersion, ShowText, kFailure},
    {Action::UsageError, TellWrongUse, kWrongUse},
    {Action::PrintFacts, PrintFacts, kFailure},
    {Action::Compare, WeighFactsFiles, kAcrossMachinesTrouble},
    {Action::Require, WeighFactsFiles, kAcrossMachinesTrouble},
    {Action::Common, WeighFactsFiles, kAcrossMachinesTrouble},
};

constexpr bool EveryActionHasOneRow() {
    for (int action = 0; action <= static_cast<int>(Action::UsageError); ++action) {
        int rows = 0;
        for (const auto& row : kHandlers)
            rows += static_cast<int>(row.action) == action;
        if (rows != 1)
            return false;
    }
    return true;
}
static_assert(EveryActionHasOneRow(), "each action of the command line needs one row");

int Run(int& argc, char** argv) {
    const QStringList arguments = Arguments(argc, argv);
    const Invocation invocation = ParseCommandLine(arguments);
    // Every action has its row (checked above, when this is compiled).
    const auto row = std::find_if(std::begin(kHandlers), std::end(kHandlers),
                                  [&](const auto& row) { return row.action == invocation.action; });
    return row->handler({argc, argv, arguments, invocation, row->troubleStatus});
}

} // namespace

int RunTalmiro(int argc, char** argv) {
    OccupyClosedStandardDescriptors();
    // The system's error texts (strerror) in the user's language on every
    // path, also where no application object sets the locale: the files of
    // --compare and --common, --help and --version.
    std::setlocale(LC_ALL, "");
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(kFailure, e.what());
    }
}
