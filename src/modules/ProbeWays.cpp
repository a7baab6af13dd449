#include "ProbeWays.h"

#include "GLDriver.h"
#include "HeadlessProbe.h"
#include "Messages.h"
#include "StandardOutput.h"

namespace {

// From the display or, where it gives no context, through EGL without a
// display, as where no display can be reached, saying so.
GLFacts FactsOfDisplayOrEgl(const std::function<GLFacts()>& fromDisplay, ProbeChannel* channel) {
    try {
        return fromDisplay();
    } catch (const Failure& noContext) {
        // Indirect rendering was asked for: EGL's direct facts would not be its.
        if (GLDriver::IndirectRenderingAsked())
            throw;
        GLFacts facts;
        try {
            facts = ProbeHeadlessFacts(HeadlessPlatforms(), channel);
        } catch (const Failure&) {
            throw noContext;
        }
        WriteErrorLine(TranslatedText("Startup",
                                      "%1; the facts come through EGL without a display (%2)",
                                      noContext.what(), PlatformName(facts.origin.platform)));
        return facts;
    }
}

} // namespace

DisplayCheck CheckChosenDisplay(const Session& session, DisplayUse use) {
    if (session.invocation.platform)
        qputenv("QT_QPA_PLATFORM", PlatformName(*session.invocation.platform));
    return CheckDisplay(session.arguments, use);
}

std::vector<Platform> HeadlessPlatforms(std::optional<Platform> chosen) {
    if (chosen)
        return {*chosen};
    return {Platform::Surfaceless, Platform::Device};
}

GLFacts FactsOfDisplay(const Invocation& invocation, const std::function<GLFacts()>& fromDisplay,
                       ProbeChannel* channel) {
    return invocation.platform ? fromDisplay() : FactsOfDisplayOrEgl(fromDisplay, channel);
}

void ProbeWithOwnOutput(const std::function<GLFacts()>& probe, ProbeChannel& channel) {
    const OwnStandardOutput output;
    probe();
    channel.FinishAndExit();
}
