/*
 * Searches and splits blank-separated name lists; a null list has no names.
 */
#include "ExtensionString.h"

#include <cstring>
#include <sstream>

bool HasExtension(const char* extensions, const char* name) {
    if (!extensions || !*name)
        return false;
    const size_t length = std::strlen(name);
    // For "GL_EXT_texture" in "GL_EXT_texture3D GL_EXT_texture" the first hit is followed by '3',
    // so the search moves on one character and finds the whole name.
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

std::vector<std::string> ExtensionNames(const std::string& extensions) {
    std::istringstream stream(extensions);
    std::vector<std::string> names;
    for (std::string name; stream >> name;)
        names.push_back(name);
    return names;
}

std::vector<std::string> ExtensionNames(const char* extensions) {
    return extensions ? ExtensionNames(std::string(extensions)) : std::vector<std::string>{};
}
