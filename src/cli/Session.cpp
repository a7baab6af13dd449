#include "Session.h"

#include "IsolatedProbes.h"
#include "Modules.h"
#include "ProcessSetup.h"
#include "StandardOutput.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>

int TakeFacts(const Session& session, const FactsUse& use, const FactsLack& lack) {
    CheckOpenFilesLimit();
    ChooseRuntimeFolder();
    // Forked first, while the program has one thread and no display
    // connection; the GL driver and the display are the probe module's, loaded
    // in the probe process alone.
    IsolatedProbes probes([&session](ProbeChannel& channel) { RunProbeModule(session, channel); });
    // Standard output is kept for the program's own text; the user's locale
    // formats its numbers.
    const OwnStandardOutput output;
    const QCoreApplication application(session.argc, session.argv);
    GLFacts facts;
    if (const std::optional<int> ending = probes.AddTo(facts)) {
        if (lack)
            lack(facts.failedProbes);
        return *ending;
    }
    const FactsOutcome outcome = use(facts);
    output.Write(outcome.text, session.invocation.outputFile);
    // Written and checked: what is left to tear down the process's end frees.
    std::fflush(nullptr);
    probes.AwaitEnd();
    std::_Exit(outcome.status);
}
