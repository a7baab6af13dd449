/*
 * Turns raw driver answers into owned values: a null string becomes nullopt, a mask the names of
 * its set bits.
 */
#include "DriverAnswers.h"

std::optional<std::string> TextOf(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

std::vector<std::string> BitNames(int mask,
                                  std::initializer_list<std::pair<int, const char*>> bits) {
    std::vector<std::string> names;
    for (const auto& [bit, name] : bits)
        if (mask & bit)
            names.emplace_back(name);
    return names;
}
