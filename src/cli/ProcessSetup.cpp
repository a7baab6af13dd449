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

void ChooseRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const passwd* user = getpwuid(geteuid());
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir::tempPath() + "/runtime-" + name));
}
