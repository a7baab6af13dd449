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
    file.seek(0);
    return file.readAll().toStdString();
}

// A long list goes out in batches: every line whole, in order, once.
TEST(ErrorLines, EveryLineOnceInOrderAcrossBatches) {
    std::string expected;
    const std::string written = StandardError([&] {
        ErrorLines lines;
        for (int i = 0; i < 5000; ++i) {
            const std::string message = "a.json: 'key_" + std::to_string(i) + "' is left aside";
            lines.Add(message);
            expected += "talmiro: " + message + "\n";
        }
        lines.Write();
        lines.Write(); // nothing left: nothing twice
        WriteErrorLine("the last");
    });
    EXPECT_GT(expected.size(), 3u * 64 * 1024) << "several batches";
    EXPECT_EQ(written, expected + "talmiro: the last\n");
}

} // namespace
