/*
 * Everything written here ends in one write loop, and the callers differ in what they do on
 * failure: WriteOutput throws, while the error lines ignore the result.
 * OccupyClosedStandardDescriptors has to run before an OwnStandardOutput is made, whose
 * constructor throws when descriptor 1 is closed. That object then holds the real standard output
 * under another number until its destructor puts it back.
 */
#include "StandardOutput.h"

#include "Messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Writes as much of text as the descriptor takes; returns errno's value on failure, else 0.
int WriteFully(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            // A signal came before any byte was written: the same rest is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write() may take fewer bytes than offered, so the loop goes on with the rest.
        text.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

} // namespace

void WriteOutput(int fd, std::string_view text) {
    if (const int error = WriteFully(fd, text))
        throw Failure("StandardOutput", "cannot write the output: %1", std::strerror(error));
}

void WriteErrorLine(std::string_view message) {
    ErrorLines line;
    line.Add(message);
    line.Write();
}

void ErrorLines::Add(std::string_view message) {
    constexpr size_t kBatchBytes = 64 * 1024;
    text_.append("talmiro: ").append(message).push_back('\n');
    if (text_.size() >= kBatchBytes)
        Write();
}

void ErrorLines::Write() {
    // What stdio still holds for stderr goes out first, so that the text keeps its order.
    std::fflush(stderr);
    WriteFully(STDERR_FILENO, text_);
    text_.clear();
}

void OccupyClosedStandardDescriptors() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // open() returns the lowest free number: fd itself, as the ones below are taken.
        const int opened = open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// The copy gets a number from 3 up, clear of the standard ones, and is not inherited across exec.
OwnStandardOutput::OwnStandardOutput() : stdout_(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3)) {
    if (stdout_ < 0)
        throw Failure("StandardOutput", "cannot keep standard output: %1", std::strerror(errno));
    // Text already buffered belongs to the real standard output, so it must leave before
    // descriptor 1 changes its target.
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

OwnStandardOutput::~OwnStandardOutput() {
    std::fflush(stdout); // what libraries left in stdio's buffer belongs to stderr too
    dup2(stdout_, STDOUT_FILENO);
    close(stdout_);
}

void OwnStandardOutput::Write(std::string_view text) const {
    WriteOutput(stdout_, text);
}
