#include "IsolatedProbes.h"

#include "Messages.h"
#include "ProbeParts.h"
#include "StandardOutput.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What goes through the pipes: from a probe process to its supervisor
// Begin, Done and Finish; from the supervisor to the program Done, Failed
// and End.
enum class FrameType : std::uint8_t { Begin = 1, Done, Failed, Finish, End };

struct Frame {
    FrameType type = FrameType::End;
    ProbePart part = ProbePart::Context;
    std::string payload;
};

constexpr int kHeaderBytes = 6; // type, part, payload length (32 bits, little-endian)

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void WriteFrame(int fd, FrameType type, ProbePart part, std::string_view payload = {}) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    const char header[kHeaderBytes] = {char(type),
                                       char(part),
                                       char(length & 0xff),
                                       char((length >> 8) & 0xff),
                                       char((length >> 16) & 0xff),
                                       char(length >> 24)};
    std::string frame(header, kHeaderBytes);
    frame += payload;
    WriteAll(fd, frame.data(), frame.size());
}

enum class Got { Frame, End, TimedOut };

// Frames read from a pipe, each by a deadline.
class FrameReader {
  public:
    explicit FrameReader(int fd) : fd_(fd) {}

    Got Next(Frame& frame, Clock::time_point deadline) {
        while (!Complete(frame)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return Got::TimedOut;
            pollfd wait{fd_, POLLIN, 0};
            const int ready = ::poll(&wait, 1, int(left.count()));
            if (ready < 0 && errno != EINTR)
                return Got::End;
            if (ready <= 0)
                continue;
            char chunk[65536];
            const ssize_t read = ::read(fd_, chunk, sizeof chunk);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                return Got::End;
            buffer_.append(chunk, size_t(read));
        }
        return Got::Frame;
    }

  private:
    bool Complete(Frame& frame) {
        if (buffer_.size() < kHeaderBytes)
            return false;
        const auto byte = [&](int i) { return std::uint32_t(std::uint8_t(buffer_[i])); };
        const std::uint32_t length = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
        if (std::uint64_t(buffer_.size()) < kHeaderBytes + std::uint64_t(length))
            return false;
        frame.type = FrameType(byte(0));
        frame.part = ProbePart(byte(1));
        frame.payload = buffer_.substr(kHeaderBytes, length);
        buffer_.erase(0, kHeaderBytes + size_t(length));
        return true;
    }

    int fd_;
    std::string buffer_;
};

// Standard input, output and error of a helper process go nowhere: a
// driver's chatter is the program's to print, and a pipe the caller reads
// must not be held open by a helper.
void Quieten() {
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        ::dup2(null, fd);
    if (null > STDERR_FILENO)
        ::close(null);
}

// A helper process dies with the process that forked it.
void DieWithParent(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(1);
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

ProbeFailure FailureOf(ProbePart part, int status) {
    ProbeFailure failure;
    failure.part = part;
    if (WIFSIGNALED(status)) {
        failure.how = ProbeFailure::How::Crashed;
        failure.signal = WTERMSIG(status);
    } else {
        failure.how = ProbeFailure::How::Ended;
        failure.status = WIFEXITED(status) ? WEXITSTATUS(status) : status;
    }
    return failure;
}

ProbeFailure TimedOut(ProbePart part, std::chrono::seconds limit) {
    ProbeFailure failure;
    failure.part = part;
    failure.how = ProbeFailure::How::TimedOut;
    failure.seconds = int(limit.count());
    return failure;
}

// How one probe process ended: every wanted part run, or the part it failed
// in (nullopt where it died between two parts).
struct ProbeRun {
    bool finished = false;
    std::optional<ProbeFailure> failure;
    std::set<ProbePart> done;
    pid_t finishing = -1; // a process that finished and is still to be waited for
};

[[noreturn]] void RunProbeProcess(const std::function<void(ProbeChannel&)>& probe,
                                  const std::set<ProbePart>& settled, int fd, pid_t supervisor,
                                  int chatter) {
    DieWithParent(supervisor);
    Quieten();
    // What a driver prints on stdout is no output of ours: it goes to stderr.
    if (chatter >= 0) {
        ::dup2(chatter, STDOUT_FILENO);
        ::dup2(chatter, STDERR_FILENO);
    }
    ProbeChannel channel(fd, settled);
    probe(channel);
    channel.Finish();
    ::_exit(0);
}

std::string CannotStartMessage(int error) {
    return TranslatedText("Probes", "cannot start a process for the probes: %1",
                          std::strerror(error));
}

// A probe process that cannot be started (too many processes): said on
// chatter where that is the program's stderr, and ended as with status 1.
ProbeRun CannotStart(int chatter) {
    const int error = errno;
    if (chatter >= 0) {
        const std::string line = "talmiro: " + CannotStartMessage(error) + '\n';
        WriteAll(chatter, line.data(), line.size());
    }
    ProbeFailure failure;
    failure.how = ProbeFailure::How::Ended;
    failure.status = 1;
    return {false, failure, {}};
}

// Runs one probe process and passes its answers on to out.
ProbeRun SuperviseOne(const std::function<void(ProbeChannel&)>& probe,
                      const std::set<ProbePart>& settled, int out, int chatter) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return CannotStart(chatter);
    const pid_t supervisor = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        RunProbeProcess(probe, settled, pipeFds[1], supervisor, chatter);
    }
    if (pid < 0) {
        const ProbeRun run = CannotStart(chatter);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return run;
    }
    ::close(pipeFds[1]);
    FrameReader reader(pipeFds[0]);
    ProbePart current = ProbePart::Context;
    bool inPart = true; // between two parts, a death is nobody's
    std::chrono::seconds limit = kProbeStartLimit;
    auto deadline = Clock::now() + limit;
    ProbeRun run;
    for (Frame frame;;) {
        const Got got = reader.Next(frame, deadline);
        if (got == Got::TimedOut) {
            ::kill(pid, SIGKILL);
            WaitFor(pid);
            if (inPart)
                run.failure = TimedOut(current, limit);
            break;
        }
        if (got == Got::End) {
            const int status = WaitFor(pid);
            if (inPart)
                run.failure = FailureOf(current, status);
            break;
        }
        limit = kProbeLimit;
        deadline = Clock::now() + limit;
        if (frame.type == FrameType::Begin) {
            current = frame.part;
            inPart = true;
        } else if (frame.type == FrameType::Done) {
            WriteFrame(out, FrameType::Done, frame.part, frame.payload);
            run.done.insert(frame.part);
            inPart = false;
        } else if (frame.type == FrameType::Finish) {
            run.finished = true;
            run.finishing = pid;
            break;
        }
    }
    ::close(pipeFds[0]);
    return run;
}

// The supervising process: probe processes in turn, each skipping what is
// answered or failed, until one finishes.
[[noreturn]] void Supervise(const std::function<void(ProbeChannel&)>& probe, int out,
                            pid_t program) {
    DieWithParent(program);
    const int stderrCopy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    Quieten();
    std::signal(SIGPIPE, SIG_DFL);
    std::set<ProbePart> settled;
    pid_t finishing = -1;
    // Each run settles a part or makes no headway: a few runs end it either way.
    for (int run = 0; run < 8; ++run) {
        const ProbeRun outcome = SuperviseOne(probe, settled, out, run == 0 ? stderrCopy : -1);
        settled.insert(outcome.done.begin(), outcome.done.end());
        finishing = outcome.finishing;
        if (outcome.finished)
            break;
        if (!outcome.failure)
            continue;
        WriteFrame(out, FrameType::Failed, outcome.failure->part, EncodeFailure(*outcome.failure));
        // Without the context every other probe starts from, there is nothing left to ask.
        if (outcome.failure->part == ProbePart::Context)
            break;
        settled.insert(outcome.failure->part);
    }
    // The answers are complete: the program writes them while the last probe
    // process takes its driver down, and waits for this one to end.
    WriteFrame(out, FrameType::End, ProbePart::Context);
    if (finishing > 0)
        WaitFor(finishing);
    ::_exit(0);
}

// The longest the program waits for the supervisor: every part's limit
// twice over, after the start.
constexpr std::chrono::seconds kAnswersLimit = 2 * (kProbeStartLimit + 5 * kProbeLimit);

} // namespace

ProbeChannel::ProbeChannel(int fd, std::set<ProbePart> settled)
    : fd_(fd), settled_(std::move(settled)) {}

void ProbeChannel::Begin(ProbePart part) {
    WriteFrame(fd_, FrameType::Begin, part);
}

void ProbeChannel::Done(ProbePart part, const GLFacts& facts) {
    WriteFrame(fd_, FrameType::Done, part, EncodePart(part, facts));
}

void ProbeChannel::Finish() {
    WriteFrame(fd_, FrameType::Finish, ProbePart::Context);
}

void ProbeChannel::FinishAndExit() {
    std::fflush(nullptr);
    Finish();
    ::_exit(0);
}

IsolatedProbes::IsolatedProbes(std::function<void(ProbeChannel&)> probe) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        startError_ = errno;
        return;
    }
    const pid_t program = ::getpid();
    supervisor_ = ::fork();
    startError_ = errno;
    if (supervisor_ == 0) {
        ::close(pipeFds[0]);
        Supervise(probe, pipeFds[1], program);
    }
    ::close(pipeFds[1]);
    if (supervisor_ < 0)
        ::close(pipeFds[0]);
    else
        fd_ = pipeFds[0];
}

void IsolatedProbes::AwaitEnd() {
    if (supervisor_ > 0)
        WaitFor(supervisor_);
    supervisor_ = -1;
}

IsolatedProbes::~IsolatedProbes() {
    if (supervisor_ > 0) {
        ::kill(supervisor_, SIGKILL);
        WaitFor(supervisor_);
    }
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// Where the pages' context gave no facts: the line that says why, unless the
// probe process said it already, and the status to end with.
int PagesFailed(const ProbeFailure& failure) {
    if (failure.how == ProbeFailure::How::Ended)
        return failure.status != 0 ? failure.status : 1;
    WriteErrorLine(CompatibilityFailureMessage(failure.signal, failure.seconds));
    return 1;
}

} // namespace

std::optional<int> IsolatedProbes::AddTo(GLFacts& facts) {
    if (supervisor_ <= 0) {
        WriteErrorLine(CannotStartMessage(startError_));
        return 1;
    }
    bool pages = false;
    std::optional<int> ending;
    const auto fail = [&](const ProbeFailure& failure) {
        if (failure.part == ProbePart::Context && !pages) {
            ending = PagesFailed(failure);
            return;
        }
        facts.failedProbes.push_back(failure);
        WriteErrorLine(ProbeFailureMessage(failure));
    };
    FrameReader reader(fd_);
    const auto deadline = Clock::now() + kAnswersLimit;
    for (Frame frame;;) {
        const Got got = reader.Next(frame, deadline);
        if (got == Got::TimedOut) {
            ::kill(supervisor_, SIGKILL);
            WaitFor(std::exchange(supervisor_, -1));
            fail(TimedOut(ProbePart::Context, kAnswersLimit));
            break;
        }
        if (got == Got::End) {
            fail(FailureOf(ProbePart::Context, WaitFor(std::exchange(supervisor_, -1))));
            break;
        }
        ProbeFailure failure;
        if (frame.type == FrameType::Done) {
            if (DecodePart(frame.part, frame.payload, facts) && frame.part == ProbePart::Context)
                pages = true;
        } else if (frame.type == FrameType::Failed && DecodeFailure(frame.payload, failure)) {
            fail(failure);
        } else if (frame.type == FrameType::End) {
            // Every answer came: the supervisor ends by itself once its last
            // probe process is gone, and AwaitEnd waits for that.
            break;
        }
    }
    if (!pages && !ending)
        ending = PagesFailed(FailureOf(ProbePart::Context, 0));
    return ending;
}
