#pragma once
// The probes a driver may crash or hang in, run where that cannot end the
// program: a process forked while the program is still one thread with no
// display connection supervises a probe process of its own, which takes its
// own connection and contexts and reports each part as it is done; the
// program itself loads no driver. A probe process that dies or hangs is
// replaced by a fresh one that skips what is settled; the part it was in
// stays null and is recorded as failed. The first probe process says on
// stderr what the program would (a driver's warnings, why there is no
// display); the ones after it are quiet.

#include "Facts.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>

// How long a probe may take before it counts as hung; the start of a probe
// process (loading the driver, the context the probes start from) gets the
// longer limit.
constexpr std::chrono::seconds kProbeLimit{5};
constexpr std::chrono::seconds kProbeStartLimit{30};

// A probe process's side: which parts are still wanted, and their answers.
class ProbeChannel {
  public:
    // tearsDown: false once a driver failed taking down what a probe made;
    // the process's end frees it then.
    ProbeChannel(int fd, std::set<ProbePart> settled, bool tearsDown);

    bool Wanted(ProbePart part) const { return settled_.count(part) == 0; }

    // Runs probe for part where it is wanted, saying so before, and sends
    // part's facts after, unless probe answered already.
    template <typename Probe> void Run(ProbePart part, GLFacts& facts, Probe probe) {
        if (!Wanted(part))
            return;
        Begin(part);
        probe();
        if (answered_.count(part) == 0)
            Done(part, facts);
    }

    // Sends part's facts while what gave them is still to be taken down, so
    // that a driver failing in the tear-down costs none of them.
    void Answer(ProbePart part, const GLFacts& facts);

    // Says that what part made is taken down now, where it is to be: not
    // once a driver failed in a tear-down (false).
    bool TearingDown(ProbePart part);

    // Every part wanted has been run.
    void Finish();

    // Every part wanted has been run: says so and ends the probe process at
    // once. What it holds (contexts, displays, the driver) is left to the
    // process's end, which frees it anyway; taking it down would only keep
    // the program waiting. What libraries left in stdio's buffers is written.
    [[noreturn]] void FinishAndExit();

    // Says why on stderr (no display, no context) and ends the probe process
    // with status. The line also goes with the report: a probe process after
    // a crash has no stderr of its own, and the supervisor says it for it.
    [[noreturn]] void EndSaying(int status, std::string_view why);

  private:
    void Begin(ProbePart part);
    void Done(ProbePart part, const GLFacts& facts);

    int fd_;
    std::set<ProbePart> settled_;
    std::set<ProbePart> answered_;
    bool tearsDown_;
};

class Continuations;

class IsolatedProbes {
  public:
    // Forks the supervising process, in which probe runs in probe processes
    // until every part is answered or has failed. Call while the program has
    // one thread and no display connection. Where fork fails, AddTo leaves
    // every part out and says why.
    explicit IsolatedProbes(std::function<void(ProbeChannel&)> probe);
    ~IsolatedProbes();
    IsolatedProbes(const IsolatedProbes&) = delete;
    IsolatedProbes& operator=(const IsolatedProbes&) = delete;

    // Waits for the answers and puts them into facts, with a ProbeFailure
    // (and its line on stderr) for each part that failed. Where the pages'
    // context itself gave no facts, returns the status to end with: 1 after
    // a line for a crash or hang, the probe process's own where it ended
    // after saying why (no display, no context).
    std::optional<int> AddTo(GLFacts& facts);

    // After AddTo: waits for the supervising process, which ends once its
    // last probe process is gone, so that no probe outlives the program.
    void AwaitEnd();

  private:
    // What the probe processes still print, written once they are all gone.
    void WriteLastChatter();

    // While the answers are awaited: a stop of the program's own is not
    // charged to the probes.
    std::unique_ptr<Continuations> continuations_;
    pid_t supervisor_ = -1;
    int startError_ = 0; // errno where the supervising process could not be started
    int fd_ = -1;
    int chatter_ = -1; // what the probe processes print on stdout and stderr
};
