#pragma once
// What the program does from its command line: the window, the facts on
// stdout, help or version. Wrong use and failures end in one line on stderr.

// Returns the exit status: 0 on success, 1 when no display or no OpenGL
// context can be had, 2 for wrong use.
int RunTalmiro(int argc, char** argv);
