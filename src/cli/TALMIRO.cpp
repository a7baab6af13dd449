// Projekt TALMIRO: what this machine's OpenGL implementation offers.

#include "Startup.h"

int main(int argc, char** argv) {
    return RunTalmiro(argc, argv);
}
