#include "Modules.h"

#include "IsolatedProbes.h"
#include "Messages.h"
#include "ModuleEntries.h"
#include "StandardOutput.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kFailure = 1;

// A module's file and its entry's name.
struct Module {
    const char* file;
    const char* entry;
};
constexpr Module kProbeModule{"talmiro-probe.so", "TalmiroProbeModule"};
constexpr Module kWindowModule{"talmiro-window.so", "TalmiroWindowModule"};

// The folder the program's own file is in, symbolic links resolved. Plain
// strings: the probe process takes this path first, and what it touches of
// Qt stays in its memory.
std::filesystem::path ProgramFolder() {
    const std::unique_ptr<char, decltype(&std::free)> program(realpath("/proc/self/exe", nullptr),
                                                              &std::free);
    if (!program)
        throw Failure("Modules", "the program cannot find its own file (/proc/self/exe): %1",
                      std::strerror(errno));
    return std::filesystem::path(program.get()).parent_path();
}

// The module's absolute path: in the folder that lies, from the program's,
// where the build and the install put the modules.
std::string ModulePath(const Module& module) {
    return (ProgramFolder() / TALMIRO_MODULE_FOLDER / module.file).lexically_normal();
}

[[noreturn]] void CannotLoad(const std::string& path) {
    throw Failure("Modules", "the module %1 cannot be loaded: %2",
                  Printable(QFile::decodeName(path.c_str())),
                  Printable(FromLocaleText(dlerror())));
}

// The module's entry, of the type of its declaration. The module stays loaded
// until the process ends; its libraries are global, as if the program linked
// them, so that a preloaded library that finds the GL functions after itself
// (RTLD_NEXT, as tracing and overlay tools do) finds them there.
template <typename Entry> Entry LoadEntry(const Module& module) {
    const std::string path = ModulePath(module);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        CannotLoad(path);
    void* entry = dlsym(handle, module.entry);
    if (!entry)
        CannotLoad(path);
    return reinterpret_cast<Entry>(entry);
}

} // namespace

void RunProbeModule(const Session& session, ProbeChannel& channel) {
    try {
        LoadEntry<decltype(&TalmiroProbeModule)>(kProbeModule)(&session, &channel);
    } catch (const Failure& e) {
        channel.EndSaying(kFailure, e.what());
    }
}

int RunWindowModule(const Session& session, ProbeChannel* channel, DisplayCheck* display) {
    return LoadEntry<decltype(&TalmiroWindowModule)>(kWindowModule)(&session, channel, display);
}
