#include "IsolatedProbes.h"

#include "Messages.h"
#include "ProbeParts.h"
#include "StandardOutput.h"

#include <algorithm>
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
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// SIGCONT, read from a descriptor: a process that waits for answers learns
// that it was stopped, and the stop is not charged to what it waits for.
// Blocked from the start on, so that no continuation is missed.
class Continuations {
  public:
    Continuations() {
        sigset_t continued;
        sigemptyset(&continued);
        sigaddset(&continued, SIGCONT);
        ::sigprocmask(SIG_BLOCK, &continued, &before_);
        fd_ = ::signalfd(-1, &continued, SFD_NONBLOCK | SFD_CLOEXEC);
    }
    ~Continuations() { Release(); }
    Continuations(const Continuations&) = delete;
    Continuations& operator=(const Continuations&) = delete;

    // The descriptor to wait on, -1 where there is none.
    int Fd() const { return fd_; }

    // Reads the continuations that came.
    void Take() const {
        signalfd_siginfo info;
        while (::read(fd_, &info, sizeof info) == ssize_t(sizeof info)) {
        }
    }

    // SIGCONT as it was, for a process that waits for no answers.
    void Release() {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
        ::sigprocmask(SIG_SETMASK, &before_, nullptr);
    }

  private:
    sigset_t before_{};
    int fd_ = -1;
};

namespace {

using Clock = std::chrono::steady_clock;

// What goes through the pipes: from a probe process to its supervisor
// Begin, Done, TearDown (a part's facts are sent, what gave them is taken
// down now), Finish and Stop (it ends after saying why, with the status in
// the payload); from the supervisor to the program Done, Failed, Stopped (a
// failure the probe process said itself), TearDownFailed (the facts of the
// part came, the driver failed after) and End.
enum class FrameType : std::uint8_t {
    Begin = 1,
    Done,
    Failed,
    Finish,
    End,
    Stop,
    Stopped,
    TearDown,
    TearDownFailed
};
constexpr FrameType kLastFrameType = FrameType::TearDownFailed;

struct Frame {
    FrameType type = FrameType::End;
    ProbePart part = ProbePart::Context;
    std::string payload;
};

constexpr int kHeaderBytes = 6; // type, part, payload length (32 bits, little-endian)
// A part's facts take some tens of KiB: a longer frame is no report.
constexpr std::uint32_t kMostPayloadBytes = 16u << 20;
constexpr size_t kReadBytes = 64 * 1024;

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

// The header and the payload written as they are, without a copy of the
// payload (a part's facts take hundreds of KiB).
void WriteFrame(int fd, FrameType type, ProbePart part, std::string_view payload = {}) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    char header[kHeaderBytes] = {char(type),
                                 char(part),
                                 char(length & 0xff),
                                 char((length >> 8) & 0xff),
                                 char((length >> 16) & 0xff),
                                 char(length >> 24)};
    iovec pieces[2] = {{header, kHeaderBytes}, {const_cast<char*>(payload.data()), payload.size()}};
    ssize_t written = 0;
    do
        written = ::writev(fd, pieces, 2);
    while (written < 0 && errno == EINTR);
    if (written < 0)
        return;
    // What a full pipe took of it, the rest after.
    const size_t done = static_cast<size_t>(written);
    if (done < kHeaderBytes) {
        WriteAll(fd, header + done, kHeaderBytes - done);
        WriteAll(fd, payload.data(), payload.size());
    } else {
        WriteAll(fd, payload.data() + (done - kHeaderBytes), payload.size() - (done - kHeaderBytes));
    }
}

// What the probe processes print (a driver's warnings, why there is no
// display), read as it comes, so that a slow reader of the program's stderr
// never holds a probe up, and written by the program before its own lines.
class Chatter {
  public:
    explicit Chatter(int fd) : fd_(fd) {}

    // The descriptor to wait on, -1 once it ended.
    int Fd() const { return ended_ ? -1 : fd_; }

    // Reads what the pipe holds; beyond a bound, a flood is read and dropped.
    void Read() {
        const size_t had = text_.size();
        text_.resize(had + kReadBytes);
        ssize_t read = 0;
        do
            read = ::read(fd_, text_.data() + had, kReadBytes);
        while (read < 0 && errno == EINTR);
        text_.resize(had + size_t(read > 0 ? read : 0));
        if (read <= 0)
            ended_ = true;
        if (text_.size() > kMostChatterBytes)
            text_.resize(kMostChatterBytes);
    }

    // Reads until every probe process and whatever it started is gone.
    void ReadToEnd() {
        while (Fd() >= 0)
            Read();
    }

    // Writes what was read, then lines of the program's own, each on a line
    // of its own even where a driver's last line was cut short.
    void WriteWith(const std::vector<std::string>& lines) {
        if (!lines.empty() && !text_.empty() && text_.back() != '\n')
            text_ += '\n';
        for (const std::string& line : lines)
            text_ += "talmiro: " + line + '\n';
        WriteAll(STDERR_FILENO, text_.data(), text_.size());
        text_.clear();
    }

  private:
    static constexpr size_t kMostChatterBytes = 4u << 20;
    int fd_;
    std::string text_;
    bool ended_ = false;
};

// Garbled: bytes that are no frame, or a frame cut short by the pipe's end.
enum class Got { Frame, End, TimedOut, Garbled };

// How long a wait may take. A process stopped meanwhile (Ctrl-Z, a debugger,
// SIGSTOP) begins it anew once continued: its own stop is no one's slowness.
class Deadline {
  public:
    explicit Deadline(std::chrono::seconds limit) { Restart(limit); }

    void Restart(std::chrono::seconds limit) {
        limit_ = limit;
        end_ = Clock::now() + limit;
    }
    void Restart() { Restart(limit_); }

    std::chrono::seconds Limit() const { return limit_; }
    long long LeftMilliseconds() const {
        return std::max<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count(), 0);
    }

  private:
    std::chrono::seconds limit_{};
    Clock::time_point end_;
};

// Frames read from a pipe, each by a deadline.
class FrameReader {
  public:
    FrameReader(int fd, const Continuations& continuations)
        : fd_(fd), continuations_(continuations) {}

    // The next frame. Where process (a pidfd) is given, its end is the pipe's
    // end once what it wrote is read: a child it forked may hold the pipe open.
    // What chatter's pipe brings meanwhile is read into it. Past the deadline,
    // what the pipe holds still comes before a time-out: a writer may have
    // answered while this process was kept from reading.
    Got Next(Frame& frame, Deadline& deadline, int process = -1, Chatter* chatter = nullptr) {
        for (;;) {
            if (const std::optional<bool> complete = Complete(frame))
                return *complete ? Got::Frame : Got::Garbled;
            if (ended_)
                return buffer_.empty() ? Got::End : Got::Garbled;
            const long long left = deadline.LeftMilliseconds();
            pollfd waits[4] = {{fd_, POLLIN, 0},
                               {process, POLLIN, 0},
                               {chatter ? chatter->Fd() : -1, POLLIN, 0},
                               {continuations_.Fd(), POLLIN, 0}};
            const int ready = ::poll(waits, 4, int(left));
            if (ready < 0 && errno != EINTR)
                ended_ = true;
            if (ready == 0 && left == 0)
                return Got::TimedOut;
            if (ready <= 0)
                continue;
            if (waits[3].revents != 0) {
                continuations_.Take();
                deadline.Restart();
            }
            if (waits[2].revents != 0)
                chatter->Read();
            if (waits[0].revents != 0)
                ReadSome();
            else if (waits[1].revents != 0)
                ReadWhatIsLeft();
            else if (left == 0 && waits[3].revents == 0)
                return Got::TimedOut; // what a chatty writer prints is no answer
        }
    }

  private:
    // Reads what the pipe holds into the buffer; ended_ at its end.
    void ReadSome() {
        const size_t had = buffer_.size();
        buffer_.resize(had + kReadBytes);
        ssize_t read = 0;
        do
            read = ::read(fd_, buffer_.data() + had, kReadBytes);
        while (read < 0 && errno == EINTR);
        buffer_.resize(had + size_t(read > 0 ? read : 0));
        if (read <= 0)
            ended_ = true;
    }

    // The writer is gone: what it wrote is in the pipe already.
    void ReadWhatIsLeft() {
        pollfd wait{fd_, POLLIN, 0};
        while (!ended_ && buffer_.size() <= kHeaderBytes + kMostPayloadBytes &&
               ::poll(&wait, 1, 0) > 0)
            ReadSome();
        ended_ = true;
    }

    // A frame taken from the buffer; false for bytes that are no frame,
    // nullopt where it is not all there yet.
    std::optional<bool> Complete(Frame& frame) {
        if (buffer_.size() < kHeaderBytes)
            return std::nullopt;
        const auto byte = [&](int i) { return std::uint32_t(std::uint8_t(buffer_[i])); };
        const std::uint32_t length = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
        const std::optional<ProbePart> part = ProbePartNumbered(int(byte(1)));
        if (byte(0) < std::uint32_t(FrameType::Begin) || byte(0) > std::uint32_t(kLastFrameType) ||
            !part || length > kMostPayloadBytes)
            return false;
        if (std::uint64_t(buffer_.size()) < kHeaderBytes + std::uint64_t(length))
            return std::nullopt;
        frame.type = FrameType(byte(0));
        frame.part = *part;
        frame.payload = buffer_.substr(kHeaderBytes, length);
        buffer_.erase(0, kHeaderBytes + size_t(length));
        return true;
    }

    int fd_;
    const Continuations& continuations_;
    std::string buffer_;
    bool ended_ = false;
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

// A helper process gets signal when the process that forked it dies.
void DieWithParent(pid_t parent, int signal) {
    ::prctl(PR_SET_PDEATHSIG, signal);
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

ProbeFailure Garbled(ProbePart part) {
    ProbeFailure failure;
    failure.part = part;
    failure.how = ProbeFailure::How::Garbled;
    return failure;
}

// How one probe process ended: every wanted part run, or the part it failed
// in (nullopt where it died between two parts).
struct ProbeRun {
    bool finished = false;
    std::optional<ProbeFailure> failure;
    bool said = false;        // the probe process said why it failed
    std::string why;          // what it said, where its stderr went nowhere
    bool tearingDown = false; // it failed taking down what gave the part's facts
    std::set<ProbePart> done;
    pid_t finishing = -1; // a process that finished and is still to be waited for
};

// What a probe process is to do: the parts to skip, and whether it takes
// down what it made.
struct ProbeTask {
    std::set<ProbePart> settled;
    bool tearsDown = true;
};

[[noreturn]] void RunProbeProcess(const std::function<void(ProbeChannel&)>& probe,
                                  const ProbeTask& task, int fd, pid_t supervisor, int chatter,
                                  Continuations& continuations) {
    DieWithParent(supervisor, SIGKILL);
    continuations.Release();
    Quieten();
    // What a driver prints on stdout is no output of ours: it goes to stderr.
    if (chatter >= 0) {
        ::dup2(chatter, STDOUT_FILENO);
        ::dup2(chatter, STDERR_FILENO);
    }
    std::signal(SIGTERM, SIG_DFL);
    ProbeChannel channel(fd, task.settled, task.tearsDown);
    probe(channel);
    channel.Finish();
    ::_exit(0);
}

std::string CannotStartMessage(int error) {
    return TranslatedText("Probes", "cannot start a process for the probes: %1",
                          std::strerror(error));
}

// A probe process that cannot be started (too many processes): said on
// chatter where that is the program's stderr, else by the program, and
// ended as with status 1.
ProbeRun CannotStart(int chatter) {
    const std::string why = CannotStartMessage(errno);
    ProbeRun run;
    if (chatter >= 0) {
        const std::string line = "talmiro: " + why + '\n';
        WriteAll(chatter, line.data(), line.size());
    } else {
        run.why = why;
    }
    ProbeFailure failure;
    failure.how = ProbeFailure::How::Ended;
    failure.status = 1;
    run.failure = failure;
    run.said = true;
    return run;
}

// The status of a probe process whose pipe has ended: it may live on
// without it (a driver closed every descriptor), and is given until deadline.
std::optional<int> StatusAtEnd(pid_t pid, int process, const Deadline& deadline) {
    if (process >= 0) {
        pollfd wait{process, POLLIN, 0};
        int ready = 0;
        do
            ready = ::poll(&wait, 1, int(deadline.LeftMilliseconds()));
        while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            ::kill(pid, SIGKILL);
            WaitFor(pid);
            return std::nullopt;
        }
    }
    return WaitFor(pid);
}

// A Stop frame's payload: the status the probe process ends with, then the
// line it said why with.
int StopStatus(const std::string& payload) {
    std::int32_t status = 1;
    if (payload.size() >= sizeof status)
        std::memcpy(&status, payload.data(), sizeof status);
    return status;
}

std::string_view StopReason(const std::string& payload) {
    return std::string_view(payload).substr(std::min(payload.size(), sizeof(std::int32_t)));
}

// A Stopped frame: how the probe process ended, and the line it said why
// with where its stderr went nowhere (empty where the line is in its chatter).
std::string EncodeStopped(const ProbeFailure& failure, std::string_view why) {
    return EncodeFailure(failure).append(why);
}

bool DecodeStopped(std::string_view bytes, ProbeFailure& failure, std::string& why) {
    const size_t failureBytes = EncodeFailure(ProbeFailure{}).size();
    if (bytes.size() < failureBytes || !DecodeFailure(bytes.substr(0, failureBytes), failure))
        return false;
    why = bytes.substr(failureBytes);
    return true;
}

// Whether a frame from a probe process is one it sends, whole: a part's
// facts must read back as that part.
bool IsReport(const Frame& frame) {
    if (frame.type == FrameType::Done) {
        GLFacts facts;
        return DecodePart(frame.part, frame.payload, facts);
    }
    return frame.type == FrameType::Begin || frame.type == FrameType::TearDown ||
           frame.type == FrameType::Finish || frame.type == FrameType::Stop;
}

// Runs one probe process and passes its answers on to out. Its stderr is
// chatter, or nowhere where chatter is -1.
ProbeRun SuperviseOne(const std::function<void(ProbeChannel&)>& probe, const ProbeTask& task,
                      int out, int chatter, Continuations& continuations) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return CannotStart(chatter);
    const pid_t supervisor = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::close(out); // the program sees the supervisor's end, not a probe's
        RunProbeProcess(probe, task, pipeFds[1], supervisor, chatter, continuations);
    }
    if (pid < 0) {
        const ProbeRun run = CannotStart(chatter);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return run;
    }
    ::close(pipeFds[1]);
    // Its end as soon as it comes, also where a child of it holds the pipe open.
    const int process = int(::syscall(SYS_pidfd_open, pid, 0));
    FrameReader reader(pipeFds[0], continuations);
    ProbePart current = ProbePart::Context;
    bool inPart = true; // between two parts, a death is nobody's
    Deadline deadline(kProbeStartLimit);
    ProbeRun run;
    for (Frame frame;;) {
        Got got = reader.Next(frame, deadline, process);
        if (got == Got::Frame && !IsReport(frame))
            got = Got::Garbled;
        if (got == Got::TimedOut) {
            ::kill(pid, SIGKILL);
            WaitFor(pid);
            if (inPart)
                run.failure = TimedOut(current, deadline.Limit());
            break;
        }
        if (got == Got::Garbled) {
            ::kill(pid, SIGKILL);
            WaitFor(pid);
            run.failure = Garbled(frame.type == FrameType::Done ? frame.part : current);
            break;
        }
        if (got == Got::End) {
            const std::optional<int> status = StatusAtEnd(pid, process, deadline);
            if (inPart)
                run.failure =
                    status ? FailureOf(current, *status) : TimedOut(current, deadline.Limit());
            break;
        }
        if (frame.type == FrameType::Begin) {
            current = frame.part;
            inPart = true;
            run.tearingDown = false;
        } else if (frame.type == FrameType::TearDown) {
            current = frame.part;
            inPart = true;
            run.tearingDown = true;
        } else if (frame.type == FrameType::Done) {
            WriteFrame(out, FrameType::Done, frame.part, frame.payload);
            run.done.insert(frame.part);
            inPart = false;
        } else if (frame.type == FrameType::Stop) {
            StatusAtEnd(pid, process, deadline);
            ProbeFailure failure;
            failure.part = current;
            failure.how = ProbeFailure::How::Ended;
            failure.status = StopStatus(frame.payload);
            run.failure = failure;
            // Where its stderr went nowhere, the program says its line for it.
            if (chatter < 0)
                run.why = StopReason(frame.payload);
            run.said = chatter >= 0 || !run.why.empty();
            break;
        } else if (frame.type == FrameType::Finish) {
            run.finished = true;
            run.finishing = pid;
            break;
        }
        // Measured from here: passing the answer on may wait for the program.
        deadline.Restart(kProbeLimit);
    }
    if (process >= 0)
        ::close(process);
    ::close(pipeFds[0]);
    return run;
}

// The children of this process, as the kernel lists them (the supervisor
// is one thread). Only calls that are safe in a signal handler.
int ChildrenOf(pid_t self, pid_t* children, int most) {
    char path[64] = "/proc/self/task/";
    char* end = path + std::strlen(path);
    char digits[16];
    int count = 0;
    for (pid_t rest = self; rest > 0 && count < 15; rest /= 10)
        digits[count++] = char('0' + rest % 10);
    while (count > 0)
        *end++ = digits[--count];
    std::memcpy(end, "/children", sizeof "/children");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[4096];
    const ssize_t read = ::read(fd, text, sizeof text);
    ::close(fd);
    pid_t pid = 0;
    for (ssize_t i = 0; i < read && count < most; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            pid = pid * 10 + (text[i] - '0');
        } else if (pid > 0) {
            children[count++] = pid;
            pid = 0;
        }
    }
    return count;
}

// Ends every process below the supervisor: a driver's helpers that a probe
// process forked come to it (a child subreaper) once their parent is gone.
// Safe in a signal handler.
void EndDescendants() {
    const pid_t self = ::getpid();
    pid_t children[64];
    for (int count; (count = ChildrenOf(self, children, 64)) > 0;) {
        for (int i = 0; i < count; ++i)
            ::kill(children[i], SIGKILL);
        int status = 0;
        while (::waitpid(-1, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// The program is gone or gives up on the answers: nothing of the probes is
// left behind.
void EndSupervising(int) {
    EndDescendants();
    ::_exit(1);
}

// The supervising process: probe processes in turn, each skipping what is
// answered or failed, until one finishes.
[[noreturn]] void Supervise(const std::function<void(ProbeChannel&)>& probe, int out, pid_t program,
                            Continuations& continuations) {
    std::signal(SIGTERM, &EndSupervising);
    DieWithParent(program, SIGTERM);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const int stderrCopy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    Quieten();
    std::signal(SIGPIPE, SIG_DFL);
    ProbeTask task;
    pid_t finishing = -1;
    // Each run settles a part or makes no headway: a few runs end it either way.
    for (int run = 0; run < 8; ++run) {
        const ProbeRun outcome =
            SuperviseOne(probe, task, out, run == 0 ? stderrCopy : -1, continuations);
        task.settled.insert(outcome.done.begin(), outcome.done.end());
        finishing = outcome.finishing;
        if (outcome.finished)
            break;
        if (!outcome.failure)
            continue;
        // The part's facts came: a driver that fails taking down what gave
        // them costs no part, and is given no second tear-down to fail in.
        if (outcome.tearingDown) {
            WriteFrame(out, FrameType::TearDownFailed, outcome.failure->part,
                       EncodeFailure(*outcome.failure));
            task.tearsDown = false;
            continue;
        }
        if (outcome.said)
            WriteFrame(out, FrameType::Stopped, outcome.failure->part,
                       EncodeStopped(*outcome.failure, outcome.why));
        else
            WriteFrame(out, FrameType::Failed, outcome.failure->part,
                       EncodeFailure(*outcome.failure));
        // Without the context every other probe starts from, there is nothing left to ask.
        if (outcome.failure->part == ProbePart::Context)
            break;
        task.settled.insert(outcome.failure->part);
    }
    // The answers are complete: the program writes them while the last probe
    // process takes its driver down, and waits for this one to end.
    WriteFrame(out, FrameType::End, ProbePart::Context);
    if (finishing > 0)
        WaitFor(finishing);
    EndDescendants();
    ::_exit(0);
}

// The longest the program waits for the supervisor: the start and every
// probe after it, twice over.
std::chrono::seconds AnswersLimit() {
    return 2 * (kProbeStartLimit + int(ProbeTable().size() - 1) * kProbeLimit);
}

} // namespace

ProbeChannel::ProbeChannel(int fd, std::set<ProbePart> settled, bool tearsDown)
    : fd_(fd), settled_(std::move(settled)), tearsDown_(tearsDown) {}

void ProbeChannel::Answer(ProbePart part, const GLFacts& facts) {
    Done(part, facts);
    answered_.insert(part);
}

bool ProbeChannel::TearingDown(ProbePart part) {
    if (tearsDown_)
        WriteFrame(fd_, FrameType::TearDown, part);
    return tearsDown_;
}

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

void ProbeChannel::EndSaying(int status, std::string_view why) {
    WriteErrorLine(why);
    std::fflush(nullptr);
    const std::int32_t said = status;
    std::string payload(reinterpret_cast<const char*>(&said), sizeof said);
    payload.append(why);
    WriteFrame(fd_, FrameType::Stop, ProbePart::Context, payload);
    ::_exit(status);
}

IsolatedProbes::IsolatedProbes(std::function<void(ProbeChannel&)> probe)
    : continuations_(std::make_unique<Continuations>()) {
    int pipeFds[2];
    int chatterFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        startError_ = errno;
        return;
    }
    if (::pipe2(chatterFds, O_CLOEXEC) != 0) {
        startError_ = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return;
    }
    const pid_t program = ::getpid();
    supervisor_ = ::fork();
    startError_ = errno;
    if (supervisor_ == 0) {
        ::close(pipeFds[0]);
        ::close(chatterFds[0]);
        ::dup2(chatterFds[1], STDERR_FILENO);
        ::close(chatterFds[1]);
        Supervise(probe, pipeFds[1], program, *continuations_);
    }
    ::close(pipeFds[1]);
    ::close(chatterFds[1]);
    if (supervisor_ < 0) {
        ::close(pipeFds[0]);
        ::close(chatterFds[0]);
        return;
    }
    fd_ = pipeFds[0];
    chatter_ = chatterFds[0];
}

void IsolatedProbes::AwaitEnd() {
    if (supervisor_ > 0)
        WaitFor(supervisor_);
    supervisor_ = -1;
    WriteLastChatter();
}

void IsolatedProbes::WriteLastChatter() {
    if (chatter_ < 0)
        return;
    Chatter chatter(chatter_);
    chatter.ReadToEnd();
    chatter.WriteWith({});
    ::close(std::exchange(chatter_, -1));
}

namespace {

// Ends the supervising process and, through it, every probe process and
// what they started; a stopped one is woken to end.
int EndSupervisor(pid_t supervisor) {
    ::kill(supervisor, SIGTERM);
    ::kill(supervisor, SIGCONT);
    return WaitFor(supervisor);
}

// The signal that stopped the process, or 0 where it runs.
int StopSignal(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, id_t(pid), &info, WSTOPPED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != pid || info.si_code != CLD_STOPPED)
        return 0;
    return info.si_status;
}

// How the supervising process failed the program, as a part of its line.
std::string SupervisorTrouble(Got got, int status, int stopSignal) {
    if (stopSignal != 0)
        return TranslatedText("Probes", "was stopped (signal %1)", stopSignal);
    if (got == Got::TimedOut)
        return TranslatedText("Probes", "did not answer within %1 s",
                              int(AnswersLimit().count()));
    if (got == Got::Garbled)
        return TranslatedText("Probes", "sent a garbled report");
    if (WIFSIGNALED(status))
        return TranslatedText("Probes", "was ended by signal %1", WTERMSIG(status));
    return TranslatedText("Probes", "ended with status %1",
                          WIFEXITED(status) ? WEXITSTATUS(status) : status);
}

} // namespace

IsolatedProbes::~IsolatedProbes() {
    continuations_->Release();
    if (supervisor_ > 0)
        EndSupervisor(supervisor_);
    WriteLastChatter();
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<int> IsolatedProbes::AddTo(GLFacts& facts) {
    if (supervisor_ <= 0) {
        WriteErrorLine(CannotStartMessage(startError_));
        return 1;
    }
    bool pages = false;
    std::optional<int> ending;
    // The program's lines wait for the answers: stderr read slowly must not
    // keep the supervisor from passing them on.
    std::vector<std::string> lines;
    // Kept with the others, for an output that says how no facts came.
    const auto pagesFailed = [&](const ProbeFailure& failure) {
        facts.failedProbes.push_back(failure);
        lines.push_back(CompatibilityFailureMessage(failure));
        ending = 1;
    };
    const auto fail = [&](const ProbeFailure& failure) {
        if (failure.part == ProbePart::Context && !pages) {
            pagesFailed(failure);
            return;
        }
        facts.failedProbes.push_back(failure);
        lines.push_back(ProbeFailureMessage(failure));
    };
    // The supervisor's own trouble is named as such; what it had not passed
    // on is left out.
    const auto supervisorFailed = [&](Got got) {
        const int stopSignal = StopSignal(supervisor_);
        const int status = EndSupervisor(std::exchange(supervisor_, -1));
        lines.push_back(SupervisorFailureMessage(SupervisorTrouble(got, status, stopSignal), pages));
        if (!pages) {
            ending = 1;
            return;
        }
        ProbeFailure failure = got == Got::TimedOut ? TimedOut(ProbePart::Context, AnswersLimit())
                                                    : FailureOf(ProbePart::Context, status);
        if (got == Got::Garbled)
            failure = Garbled(ProbePart::Context);
        facts.failedProbes.push_back(failure);
    };
    FrameReader reader(fd_, *continuations_);
    Chatter chatter(chatter_);
    Deadline deadline(AnswersLimit());
    for (Frame frame;;) {
        const Got got = reader.Next(frame, deadline, -1, &chatter);
        if (got != Got::Frame) {
            supervisorFailed(got);
            break;
        }
        ProbeFailure failure;
        std::string why;
        if (frame.type == FrameType::Done) {
            if (DecodePart(frame.part, frame.payload, facts) && frame.part == ProbePart::Context)
                pages = true;
        } else if (frame.type == FrameType::Failed && DecodeFailure(frame.payload, failure)) {
            fail(failure);
        } else if (frame.type == FrameType::TearDownFailed &&
                   DecodeFailure(frame.payload, failure)) {
            lines.push_back(TearDownFailureMessage(failure));
        } else if (frame.type == FrameType::Stopped &&
                   DecodeStopped(frame.payload, failure, why)) {
            // The probe process said why: its line is in its chatter, or here
            // (from a process a driver runs in, so printed escaped).
            if (!why.empty())
                lines.push_back(Printable(QString::fromStdString(why)).toStdString());
            if (failure.part == ProbePart::Context && !pages)
                ending = failure.status != 0 ? failure.status : 1;
            else
                facts.failedProbes.push_back(failure);
        } else if (frame.type == FrameType::End) {
            // Every answer came: the supervisor ends by itself once its last
            // probe process is gone, and AwaitEnd waits for that.
            break;
        }
    }
    continuations_->Release();
    if (!pages && !ending)
        pagesFailed(Garbled(ProbePart::Context));
    chatter.WriteWith(lines);
    return ending;
}
