#include "Facts.h"

#include <algorithm>

const LimitValue* FindValue(const LimitValues& limits, std::string_view key) {
    const auto value = std::find_if(limits.begin(), limits.end(), [key](const LimitValue& v) {
        return v.row && v.row->key == key;
    });
    return value == limits.end() ? nullptr : &*value;
}
