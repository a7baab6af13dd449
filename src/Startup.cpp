/*
 * Turns the command line into one of three outcomes: a message, a printed report of the facts, or
 * the window. Help, version and usage errors are settled before any display is touched, so they
 * work without one. The display is then checked before the application object is created, and both
 * the report and the window run while that object lives. The returned number is the exit status.
 */
#include "Startup.h"

#include "Application.h"
#include "CommandLine.h"
#include "DisplayCheck.h"
#include "FactsProbe.h"
#include "FactsReport.h"
#include "TALMIRO_U.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int kFailure = 1;
constexpr int kWrongUse = 2;

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    // Includes the program's own name at index 0, which UnderXvfb later drops.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void Write(std::FILE* stream, const std::string& text) {
    // A short write is not checked here: it sets the stream's error flag, which ferror reports
    // below. The flush brings out errors, such as a full disk, that buffering would otherwise
    // delay until exit.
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
    // Skips argv[0], since the command already names the program: "talmiro --json" gives "xvfb-run
    // -a talmiro --json".
    command += arguments.mid(1);
    return command.join(' ').toStdString();
}

int PrintFacts(Invocation::Action action) {
    try {
        const GLFacts facts = ProbeFacts();
        // The text is complete before the first byte is written, so a failed probe prints no
        // partial report.
        Write(stdout, action == Invocation::Action::Dump ? DumpText(facts) : JsonText(facts));
        return 0;
    } catch (const std::exception& e) {
        return Fail(kFailure, e.what());
    }
}

int RunWindow(TApplication& application, std::uint8_t page) {
    Form1 = new TForm1;
    PageCode = page;
    Form1->ShowMaximized();
    const int status = application.exec();
    // Deleted while the caller's application object still exists; clearing the global leaves no
    // dangling pointer behind.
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
    // Has to precede TApplication: Qt would abort on an unreachable display before this message
    // could be printed.
    const std::string problem = DisplayProblem();
    if (!problem.empty())
        return Fail(kFailure, problem + "; without a desktop, run it as: " + UnderXvfb(arguments));
    TApplication application(argc, argv);
    if (invocation.action == Action::Dump || invocation.action == Action::Json)
        return PrintFacts(invocation.action);
    return RunWindow(application, invocation.page);
}
