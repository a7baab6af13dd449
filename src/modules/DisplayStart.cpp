#include "DisplayStart.h"

#include "Messages.h"
#include "StandardOutput.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFailure = 1;

// The channel of the probe process this is, where it is one: Qt's message
// handler gets nothing but the message. Set once, before Qt starts.
ProbeChannel*& ThisProbeProcess() {
    static ProbeChannel* channel = nullptr;
    return channel;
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
    if (ProbeChannel* channel = ThisProbeProcess())
        channel->EndAfterSayingWhy(Status);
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
    auto application = std::make_unique<Application>(session.argc, session.argv);
    display.x11Connection.reset();
    return application;
}
