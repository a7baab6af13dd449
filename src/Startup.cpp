#include "Startup.h"

#include "Application.h"
#include "CommandLine.h"
#include "DisplayCheck.h"
#include "FactsProbe.h"
#include "FactsReport.h"
#include "HeadlessProbe.h"
#include "TALMIRO_U.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

constexpr int kFailure = 1;
constexpr int kWrongUse = 2;

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void Write(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    if (std::fflush(stream) != 0 || std::ferror(stream))
        throw std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno));
}

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "talmiro: %s\n", message.c_str());
    return status;
}

// The command that runs the program with the same options on a virtual display.
std::string UnderXvfb(const QStringList& arguments) {
    QStringList command{"xvfb-run", "-a", "talmiro"};
    command += arguments.mid(1);
    return command.join(' ').toStdString();
}

bool IsFactsAction(Invocation::Action action) {
    return action == Invocation::Action::Dump || action == Invocation::Action::Json;
}

bool IsHeadless(const QString& platform) {
    return platform == "surfaceless" || platform == "device";
}

// The EGL platform asked for, or surfaceless first and device where that fails.
std::vector<HeadlessPlatform> HeadlessPlatforms(const QString& chosen = {}) {
    if (chosen == "surfaceless")
        return {HeadlessPlatform::Surfaceless};
    if (chosen == "device")
        return {HeadlessPlatform::Device};
    return {HeadlessPlatform::Surfaceless, HeadlessPlatform::Device};
}

// Whether Qt's platform makes windows of a display; offscreen, say, does not.
bool HasDisplayWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform == "xcb" || platform == "wayland";
}

// Prints the facts probe gathers; a failure is one line, after why the
// display was not used where there is a reason.
int PrintFacts(Invocation::Action action, const std::function<GLFacts()>& probe,
               const std::string& noDisplay = {}) {
    try {
        const GLFacts facts = probe();
        Write(stdout, action == Invocation::Action::Dump ? DumpText(facts) : JsonText(facts));
        return 0;
    } catch (const std::exception& e) {
        return Fail(kFailure, (noDisplay.empty() ? "" : noDisplay + "; ") + e.what());
    }
}

// The facts through EGL alone, without a display.
int PrintHeadlessFacts(int argc, char** argv, Invocation::Action action,
                       const std::vector<HeadlessPlatform>& platforms,
                       const std::string& noDisplay = {}) {
    QCoreApplication application(argc, argv); // the user's locale, as with a window
    return PrintFacts(
        action, [&platforms] { return ProbeHeadlessFacts(platforms); }, noDisplay);
}

int RunWindow(TApplication& application, std::uint8_t page) {
    Form1 = new TForm1;
    PageCode = page;
    Form1->ShowMaximized();
    const int status = application.exec();
    delete Form1;
    Form1 = nullptr;
    return status;
}

} // namespace

int RunTalmiro(int argc, char** argv) {
    using Action = Invocation::Action;
    const QStringList arguments = Arguments(argc, argv);
    const Invocation invocation = ParseCommandLine(arguments);
    switch (invocation.action) {
    case Action::ShowHelp:
    case Action::ShowVersion:
        std::fputs(invocation.text.toLocal8Bit().constData(), stdout);
        return 0;
    case Action::UsageError:
        return Fail(kWrongUse, (invocation.text + " See 'talmiro --help'.").toStdString());
    default:
        break;
    }
    const bool facts = IsFactsAction(invocation.action);
    if (facts && IsHeadless(invocation.platform))
        return PrintHeadlessFacts(argc, argv, invocation.action,
                                  HeadlessPlatforms(invocation.platform));
    if (!invocation.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", invocation.platform.toLocal8Bit());
    const std::string problem = DisplayProblem();
    if (!problem.empty() && facts && invocation.platform.isEmpty())
        return PrintHeadlessFacts(argc, argv, invocation.action, HeadlessPlatforms(), problem);
    if (!problem.empty())
        return Fail(kFailure, problem + "; without a desktop, run it as: " + UnderXvfb(arguments));
    TApplication application(argc, argv);
    if (facts && HasDisplayWindows())
        return PrintFacts(invocation.action, ProbeFacts);
    if (facts)
        return PrintFacts(invocation.action,
                          [] { return ProbeHeadlessFacts(HeadlessPlatforms()); });
    return RunWindow(application, invocation.page);
}
