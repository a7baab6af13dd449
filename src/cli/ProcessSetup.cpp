#include "ProcessSetup.h"

#include "Messages.h"

#include <QDir>
#include <QFile>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The descriptors that a display connection, the GL driver and Qt's event
// loop take: about 10 here; below this, each fails in its own way (GLib
// traps, the X connection is taken for refused, plugins do not load).
constexpr rlim_t kOpenFilesNeeded = 16;

// The address space the window's libraries, Qt's connection to the display,
// fontconfig and the GL driver take before its first frame: about 250 MiB
// here. Below this, each fails in its own way, and some never end (fontconfig
// crashes in its parser, Qt's xcb connection waits for its event thread).
constexpr rlim_t kWindowAddressSpaceKiB = 256 * 1024;

} // namespace

void CheckOpenFilesLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kOpenFilesNeeded)
        return;
    throw Failure("Startup",
                  "at most %1 files may be open at once here (ulimit -n); the display and the GL "
                  "driver need %2",
                  static_cast<qulonglong>(limit.rlim_cur),
                  static_cast<qulonglong>(kOpenFilesNeeded));
}

void CheckWindowAddressSpace() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur / 1024 >= kWindowAddressSpaceKiB)
        return;
    throw Failure("Startup",
                  "the address space is limited to %1 KiB here (ulimit -v); the window needs at "
                  "least %2 KiB",
                  static_cast<qulonglong>(limit.rlim_cur / 1024),
                  static_cast<qulonglong>(kWindowAddressSpaceKiB));
}

void ChooseRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const passwd* user = getpwuid(geteuid());
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir::tempPath() + "/runtime-" + name));
}
