/*
 * Holds the fixed table of GL limits and looks rows up by key with a linear scan. The table is
 * never changed after it is built, so the references and row pointers handed out stay valid while
 * the program runs. It is built during static initialisation, so static initialisers in other
 * files must not call in here.
 */
#include "LimitTable.h"

#include <algorithm>

namespace {

using T = LimitType;
using B = LimitBetter;

// clang-format off
const std::vector<LimitRow> kRows = {
    // key                          GL name                          enum    n  type        since ext  compat  better
    {"line_width_range",            "GL_LINE_WIDTH_RANGE",           0x0B22, 2, T::Float,   10,   "",  false,  B::Wider},
    {"line_width_granularity",      "GL_LINE_WIDTH_GRANULARITY",     0x0B23, 1, T::Float,   10,   "",  false,  B::Lower},
    {"max_lights",                  "GL_MAX_LIGHTS",                 0x0D31, 1, T::Integer, 10,   "",  true,   B::Higher},
    {"max_modelview_stack_depth",   "GL_MAX_MODELVIEW_STACK_DEPTH",  0x0D36, 1, T::Integer, 10,   "",  true,   B::Higher},
    {"max_projection_stack_depth",  "GL_MAX_PROJECTION_STACK_DEPTH", 0x0D38, 1, T::Integer, 10,   "",  true,   B::Higher},
    {"aux_buffers",                 "GL_AUX_BUFFERS",                0x0C00, 1, T::Integer, 10,   "",  true,   B::Higher},
};
// clang-format on

} // namespace

const std::vector<LimitRow>& LimitTable() {
    return kRows;
}

// An unknown key gives nullptr, which callers have to check for.
const LimitRow* FindLimit(std::string_view key) {
    const auto row = std::find_if(kRows.begin(), kRows.end(),
                                  [key](const LimitRow& r) { return r.key == key; });
    return row == kRows.end() ? nullptr : &*row;
}
