// Projekt TALMIRO: what this machine's OpenGL implementation offers.

#include "Application.h"
#include "DisplayCheck.h"
#include "TALMIRO_U.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Asked before TApplication is constructed, because Qt aborts by itself when it reaches no
    // display.
    const std::string problem = DisplayProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "talmiro: %s; without a desktop, run it as: xvfb-run -a talmiro\n",
                     problem.c_str());
        return 1;
    }
    TApplication application(argc, argv);
    Form1 = new TForm1;
    Form1->ShowMaximized();
    const int status = application.exec();
    // The application is a local that lives until main returns, so the form is gone before it.
    delete Form1;
    Form1 = nullptr;
    return status;
}
