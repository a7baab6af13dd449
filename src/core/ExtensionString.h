#pragma once
// Extension strings as GL, GLX and EGL give them: names separated by blanks.

// Whether extensions names name as a whole name, not as the start of a longer
// one; false for no string at all.
bool HasExtension(const char* extensions, const char* name);
