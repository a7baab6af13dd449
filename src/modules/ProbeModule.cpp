#include "ModuleEntries.h"

#include "ContextOrigin.h"
#include "DisplayStart.h"
#include "FactsProbe.h"
#include "HeadlessProbe.h"
#include "Messages.h"
#include "OpenGL12.h"
#include "StandardOutput.h"

#include <QCoreApplication>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr int kFailure = 1;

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
GLFacts FactsOfDisplayOrEgl(ProbeChannel* further) {
    try {
        return ProbeFacts(further);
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
    // From a hidden window of the display, or through EGL where Qt's platform has none.
    return Probe(session, &display, [&invocation, further] {
        if (!HasDisplayWindows())
            return ProbeHeadlessFacts(HeadlessPlatforms(), further);
        return invocation.platform ? ProbeFacts(further) : FactsOfDisplayOrEgl(further);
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

void TalmiroProbeModule(const Session* session, ProbeChannel* channel) noexcept {
    RunProbes(*session, *channel);
}
