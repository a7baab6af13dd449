/*
 * Captures what a function writes to descriptor 2 by pointing it at a temporary file meanwhile.
 */
#include "StandardOutput.h"

#include <QTemporaryFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// What the function writes on standard error.
template <typename Function> std::string StandardError(Function write) {
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    write();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The duplicated descriptor shares the file's offset, so rewind before reading.
    file.seek(0);
    return file.readAll().toStdString();
}

} // namespace
