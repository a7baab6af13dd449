#pragma once
// The program's own text on standard output and its complaints on standard
// error, each written through one checked path.

#include <QString>
#include <string>
#include <string_view>

// Writes all of text, a run's whole output, to the file descriptor, or where
// file is named (--output) to that file instead; throws Failure ("cannot
// write the output: <reason>") when it cannot. A run's output is never left
// half written: where the descriptor is a regular file written at its end, a
// failed write takes back what it wrote; the named file is written beside
// itself, made durable and renamed over the old one (mode 0644), so that it
// is either the old file or the whole new one.
void WriteOutput(int fd, std::string_view text, const QString& file = {});

// Writes "talmiro: <message>" as one line on standard error. Where that
// fails there is nobody left to tell, so it never throws.
void WriteErrorLine(std::string_view message);

// Writes message as WriteErrorLine does and returns status: how a handler
// that fails ends, return FailWith(kFailure, message).
int FailWith(int status, std::string_view message);

// Gives each closed standard descriptor (0, 1, 2) /dev/null opened for
// reading, so that no pipe or file opened later gets its number (output
// meant for stderr would end up there). Writing to it still fails, as
// writing to a closed descriptor does: with stdout closed, the output
// cannot be written and the program says so in its status.
void OccupyClosedStandardDescriptors();

// For its life, whatever the process writes to file descriptor 1 (drivers
// print warnings and help texts there) goes to standard error, and Write
// puts the program's own text on the real standard output (or file, as
// WriteOutput does).
class OwnStandardOutput {
  public:
    OwnStandardOutput();
    ~OwnStandardOutput();
    OwnStandardOutput(const OwnStandardOutput&) = delete;
    OwnStandardOutput& operator=(const OwnStandardOutput&) = delete;

    void Write(std::string_view text, const QString& file) const;

  private:
    int stdout_;
};
