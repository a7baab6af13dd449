// Projekt TALMIRO: what this machine's OpenGL implementation offers.

#include "Application.h"
#include "TALMIRO_U.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt aborts when it cannot reach a display; say it plainly instead.
bool DisplayAvailable() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fputs("talmiro: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "without a desktop, run it as: xvfb-run -a talmiro\n",
                   stderr);
        return 1;
    }
    TApplication application(argc, argv);
    Form1 = new TForm1;
    Form1->ShowMaximized();
    const int status = application.exec();
    delete Form1;
    Form1 = nullptr;
    return status;
}
