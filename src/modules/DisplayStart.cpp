#include "DisplayStart.h"

#include "Messages.h"
#include "StandardOutput.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int kFailure = 1;

// Where Qt says that the connection to its display broke (the X server or
// the compositor ended, or dropped us), the line that says so; empty for
// every other message. Qt ends the process after that message, through
// exit(), whose tear-down may wait for the dead connection's thread.
std::string DisplayGoneLine(const QString& message) {
    if (message.startsWith(QLatin1String("The X11 connection broke")))
        return TranslatedText("Startup",
                              "the connection to the X display %1 broke: the X server ended or "
                              "dropped the program",
                              Printable(qEnvironmentVariable("DISPLAY")));
    if (message.startsWith(QLatin1String("The Wayland connection broke")) ||
        message.startsWith(QLatin1String("The Wayland connection experienced a fatal error")))
        return TranslatedText("Startup",
                              "the connection to the Wayland display %1 broke: the compositor "
                              "ended or dropped the program",
                              Printable(qEnvironmentVariable("WAYLAND_DISPLAY", "wayland-0")));
    return {};
}

// The channel of the probe process this is, where it is one: Qt's message
// handler gets nothing but the message. Set once, before Qt starts.
ProbeChannel*& ThisProbeProcess() {
    static ProbeChannel* channel = nullptr;
    return channel;
}

// A platform plugin that cannot start (eglfs without DRM, say) ends the
// process through qFatal, which aborts: one line and Status instead. A
// display that goes away is one line and Status too.
template <int Status>
void ExitOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (const std::string gone = DisplayGoneLine(message); !gone.empty()) {
        // Qt's event thread and the main thread may both find the connection
        // broken: the first says so and ends the process, the other waits for that.
        static std::atomic_flag said = ATOMIC_FLAG_INIT;
        if (said.test_and_set())
            for (;;)
                pause();
        if (ProbeChannel* channel = ThisProbeProcess())
            channel->EndSaying(Status, gone);
        WriteErrorLine(gone);
        std::_Exit(Status);
    }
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
    if (ProbeChannel* channel = ThisProbeProcess())
        channel->EndSaying(Status, line);
    WriteErrorLine(line);
    std::_Exit(Status);
}

QtMessageHandler FatalMessageHandler(int troubleStatus) {
    return troubleStatus == kAcrossMachinesTrouble ? &ExitOnFatalMessage<kAcrossMachinesTrouble>
                                                   : &ExitOnFatalMessage<kFailure>;
}

} // namespace

std::unique_ptr<Application> OpenApplication(const Session& session, DisplayCheck& display,
                                             ProbeChannel* probeProcess) {
    ThisProbeProcess() = probeProcess;
    qInstallMessageHandler(FatalMessageHandler(session.troubleStatus));
    if (!display.platform.isEmpty()) {
        WriteErrorLine(display.passedOver);
        qputenv("QT_QPA_PLATFORM", display.platform);
    }
    auto application = std::make_unique<Application>(session.argc, session.argv);
    display.x11Connection.reset();
    return application;
}
