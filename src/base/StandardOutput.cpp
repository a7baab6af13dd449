#include "StandardOutput.h"

#include "FileNames.h"
#include "Messages.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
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

[[noreturn]] void CannotWrite(int error) {
    throw Failure("StandardOutput", "cannot write the output: %1", std::strerror(error));
}

[[noreturn]] void CannotWriteFile(const QString& file, int error) {
    throw Failure("StandardOutput", "cannot write the output to %1: %2", Printable(file),
                  std::strerror(error));
}

// Where the descriptor is a regular file that is written at its end (> or
// >>), that end: the length to take the file back to. nullopt for pipes,
// terminals and a file written over in its middle (1<>), where what was
// there cannot be had back.
std::optional<off_t> EndOfRegularFile(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_APPEND))
        return status.st_size;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < status.st_size)
        return std::nullopt;
    return at;
}

void WriteToDescriptor(int fd, std::string_view text) {
    const std::optional<off_t> end = EndOfRegularFile(fd);
    const int error = WriteFully(fd, text);
    if (!error)
        return;
    if (end && ::ftruncate(fd, *end) == 0)
        ::lseek(fd, *end, SEEK_SET);
    CannotWrite(error);
}

// A file descriptor closed with its owner.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Descriptor() const { return fd_; }

  private:
    int fd_;
};

// The folder a file name lies in, as a path to open; "." for a bare name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes text into the new file made from the template and renames it to
// path; returns 0, or errno's value of what failed (the new file removed).
int WriteBeside(const std::string& path, std::string& temporary, std::string_view text) {
    const OpenFile file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Descriptor() < 0)
        return errno;
    int error = 0;
    if (::fchmod(file.Descriptor(), 0644) != 0)
        error = errno;
    if (!error)
        error = WriteFully(file.Descriptor(), text);
    if (!error && ::fsync(file.Descriptor()) != 0)
        error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error)
        ::unlink(temporary.c_str());
    return error;
}

void WriteToFile(const QString& file, std::string_view text) {
    const std::string path = BytesOfFileName(file).toStdString();
    const std::string folder = FolderOf(path);
    // Hidden, and without the name's own ending: a folder that others read
    // by ending (node_exporter's *.prom) never takes it for a file of theirs.
    std::string temporary = folder + "/.talmiro-XXXXXX";
    if (const int error = WriteBeside(path, temporary, text))
        CannotWriteFile(file, error);
    // The rename itself is made durable with the folder.
    const OpenFile directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Descriptor() >= 0)
        ::fsync(directory.Descriptor());
}

} // namespace

void WriteOutput(int fd, std::string_view text, const QString& file) {
    if (file.isEmpty())
        WriteToDescriptor(fd, text);
    else
        WriteToFile(file, text);
}

void WriteErrorLine(std::string_view message) {
    std::string line = "talmiro: ";
    line.append(message).push_back('\n');
    std::fflush(stderr);
    WriteFully(STDERR_FILENO, line);
}

int FailWith(int status, std::string_view message) {
    WriteErrorLine(message);
    return status;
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

OwnStandardOutput::OwnStandardOutput() : stdout_(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3)) {
    if (stdout_ < 0)
        throw Failure("StandardOutput", "cannot keep standard output: %1", std::strerror(errno));
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

OwnStandardOutput::~OwnStandardOutput() {
    std::fflush(stdout); // what libraries left in stdio's buffer belongs to stderr too
    dup2(stdout_, STDOUT_FILENO);
    close(stdout_);
}

void OwnStandardOutput::Write(std::string_view text, const QString& file) const {
    WriteOutput(stdout_, text, file);
}
