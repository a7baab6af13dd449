#include "ModuleEntries.h"

#include "GLDriver.h"
#include "GlxProbe.h"
#include "HeadlessProbe.h"
#include "Messages.h"
#include "Modules.h"
#include "ProbeWays.h"
#include "StandardOutput.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr int kFailure = 1;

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

// Through EGL where no display can be reached (noDisplay says why). Should
// EGL fail too, the message ends with why there is no display and what
// helps; where a display or a platform was named, a line on stderr says that
// the facts come through EGL.
GLFacts FactsWithoutDisplay(const std::vector<Platform>& platforms, const DisplayCheck& noDisplay,
                            ProbeChannel* channel) {
    GLFacts facts;
    try {
        facts = ProbeHeadlessFacts(platforms, channel);
    } catch (const Failure& e) {
        // A display would not help a driver that cannot load.
        if (const QString driver = GLDriver::DriverChoiceProblem(); !driver.isEmpty())
            throw Failure("Startup", "%1: %2", e.what(), driver);
        throw Failure("Startup", "%1, and %2", e.what(), noDisplay.problem);
    }
    if (DisplayNamed())
        WriteErrorLine(TranslatedText("Startup",
                                      "%1; the facts come through EGL without a display (%2)",
                                      noDisplay.reasons, PlatformName(facts.origin.platform)));
    return facts;
}

// GLX on the X display the check reached, asked directly, where Qt would
// show its windows there through GLX; nullptr where Qt would take another
// platform or EGL.
std::unique_ptr<GlxConnection> GlxWay(const DisplayCheck& display) {
    return FactsThroughGlx() ? GlxConnection::On(display.x11Connection) : nullptr;
}

// The way to this machine's facts as the invocation asks, each part reported
// through channel; the probe process ends once every part is reported. Where
// it goes through Qt's GUI (a Wayland display, X11 through EGL, a platform
// without windows), the window module takes it. Where it cannot go the way,
// the probe process ends saying why.
void ProbeAsAsked(const Session& session, ProbeChannel& channel) {
    const Invocation& invocation = session.invocation;
    if (HeadlessChosen(invocation))
        ProbeWithOwnOutput(
            [&] { return ProbeHeadlessFacts(HeadlessPlatforms(invocation.platform), &channel); },
            channel);
    DisplayCheck display = CheckChosenDisplay(session, DisplayUse::Facts);
    // An explicit --platform is strict; one from the environment may fall back to EGL.
    if (!invocation.platform && display.noDisplayReachable)
        ProbeWithOwnOutput(
            [&] { return FactsWithoutDisplay(HeadlessPlatforms(), display, &channel); }, channel);
    if (!display.problem.empty())
        channel.EndSaying(kFailure, display.problem);
    if (const std::unique_ptr<GlxConnection> glx = GlxWay(display))
        ProbeWithOwnOutput(
            [&] {
                return FactsOfDisplay(
                    invocation, [&] { return ProbeGlxFacts(*glx, &channel); }, &channel);
            },
            channel);
    RunWindowModule(session, &channel, &display);
}

// A probe process: it says why where it cannot go the way, and ends then.
void RunProbes(const Session& session, ProbeChannel& channel) {
    try {
        ProbeAsAsked(session, channel);
    } catch (const std::exception& e) {
        channel.EndSaying(kFailure, e.what());
    }
}

} // namespace

void TalmiroProbeModule(const Session* session, ProbeChannel* channel) noexcept {
    RunProbes(*session, *channel);
}
