#pragma once
// Extension strings as GL, GLX and EGL give them: names separated by blanks.

#include <string>
#include <vector>

// Whether extensions names name as a whole name, not as the start of a longer
// one; false for no string at all.
bool HasExtension(const char* extensions, const char* name);

// The names in an extension string, in their order.
std::vector<std::string> ExtensionNames(const std::string& extensions);

// The same of a string a query gives, none where it gives no string at all.
std::vector<std::string> ExtensionNames(const char* extensions);
