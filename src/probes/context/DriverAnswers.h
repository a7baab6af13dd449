#pragma once
// What a driver answers as the facts hold it: a string it may withhold, the
// bits it sets in a mask (context flags, a configuration's surface types).

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The string; none where the driver answers nullptr.
std::optional<std::string> TextOf(const char* text);

// The names of the bits set in mask, in the order given.
std::vector<std::string> BitNames(int mask,
                                  std::initializer_list<std::pair<int, const char*>> bits);
