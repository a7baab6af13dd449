/*
 * Turns a plain struct of numbers into the list of limits, finding each by its key. A field the
 * test leaves alone is still listed, with the value 0.
 */
#pragma once
// The misc page's six limits, as a context would answer them.

#include "Facts.h"

#include <initializer_list>

struct MiscValues {
    float lineWidthRange[2] = {0.0f, 0.0f};
    float lineWidthGranularity = 0.0f;
    int maxLights = 0;
    int maxModelviewStackDepth = 0;
    int maxProjectionStackDepth = 0;
    int auxBuffers = 0;
};

inline LimitValues MiscLimits(const MiscValues& m) {
    const auto value = [](const char* key, std::initializer_list<LimitNumber> values) {
        return LimitValue{FindLimit(key), values};
    };
    // Floats go in as double and ints as long long, which keeps whole numbers whole: maxLights = 8
    // is passed as the integer 8, not as 8.0.
    return {value("line_width_range", {double(m.lineWidthRange[0]), double(m.lineWidthRange[1])}),
            value("line_width_granularity", {double(m.lineWidthGranularity)}),
            value("max_lights", {(long long)m.maxLights}),
            value("max_modelview_stack_depth", {(long long)m.maxModelviewStackDepth}),
            value("max_projection_stack_depth", {(long long)m.maxProjectionStackDepth}),
            value("aux_buffers", {(long long)m.auxBuffers})};
}
