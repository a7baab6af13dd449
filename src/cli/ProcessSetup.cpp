#include "ProcessSetup.h"

#include "Messages.h"

#include <QDir>
#include <QFile>
#include <pthread.h>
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

// The main thread's stack that Qt's text layout (the menu bar's, through
// HarfBuzz and FreeType) takes: over 64 KiB, under 128 KiB here.
constexpr rlim_t kWindowStackKiB = 256;

// The stack of each thread where the limit is the usual one. Threads that
// Qt, fontconfig and the GL driver start (llvmpipe's, fontconfig's parser
// in the window's loader thread) overflow 64 KiB.
constexpr rlim_t kThreadStackBytes = 8 << 20;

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

void KeepThreadStacks() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= kThreadStackBytes)
        return;
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0)
        return;
    if (pthread_attr_setstacksize(&attributes, kThreadStackBytes) == 0)
        pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

void CheckWindowLimits() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur / 1024 < kWindowAddressSpaceKiB)
        throw Failure("Startup",
                      "the address space is limited to %1 KiB here (ulimit -v); the window needs "
                      "at least %2 KiB",
                      static_cast<qulonglong>(limit.rlim_cur / 1024),
                      static_cast<qulonglong>(kWindowAddressSpaceKiB));
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur / 1024 < kWindowStackKiB)
        throw Failure("Startup",
                      "the stack is limited to %1 KiB here (ulimit -s); the window needs at least "
                      "%2 KiB",
                      static_cast<qulonglong>(limit.rlim_cur / 1024),
                      static_cast<qulonglong>(kWindowStackKiB));
}

void ChooseRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const passwd* user = getpwuid(geteuid());
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir::tempPath() + "/runtime-" + name));
}
