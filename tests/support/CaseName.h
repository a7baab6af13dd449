#pragma once
// Names of parameterised test cases that say what the case is, in the
// letters, digits and underscores gtest allows.

#include <cctype>
#include <string>
#include <string_view>

// text with each run of other characters written as one underscore, none at
// either end: "first column on the edge" gives first_column_on_the_edge.
inline std::string CaseName(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !name.empty())
                name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "empty" : name;
}
