/*
 * Searches a blank-separated list for a whole name, stepping past matches inside longer names:
 * GL_EXT_foo is not found in "GL_EXT_foobar".
 */
#include "ExtensionString.h"

#include <cstring>

bool HasExtension(const char* extensions, const char* name) {
    if (!extensions || !*name)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}
