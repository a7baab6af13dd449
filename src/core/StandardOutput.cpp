#include "StandardOutput.h"

#include "Messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Writes as much of text as the descriptor takes; returns errno's value on failure, else 0.
int WriteFully(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

} // namespace

void WriteOutput(int fd, std::string_view text) {
    if (const int error = WriteFully(fd, text))
        throw std::runtime_error(TranslatedText("StandardOutput", "cannot write the output: ") +
                                 std::strerror(error));
}

void WriteErrorLine(std::string_view message) {
    std::fflush(stderr);
    WriteFully(STDERR_FILENO, "talmiro: " + std::string(message) + '\n');
}

OwnStandardOutput::OwnStandardOutput() : stdout_(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3)) {
    if (stdout_ < 0)
        throw std::runtime_error(std::string("cannot keep standard output: ") +
                                 std::strerror(errno));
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
