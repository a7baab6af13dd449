/*
 * Turns the plain numbers of a MiscValues, zero wherever a test sets nothing, into the LimitValues
 * of the misc page, each tied to what FindLimit gives for its key.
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
    const auto value = [](const char* key, std::initializer_list<double> values) {
        return LimitValue{FindLimit(key), values};
    };
    // Only line_width_range holds two values, in the array's order. The int fields need the cast,
    // as a braced list of double refuses an int variable as narrowing.
    return {value("line_width_range", {m.lineWidthRange[0], m.lineWidthRange[1]}),
            value("line_width_granularity", {m.lineWidthGranularity}),
            value("max_lights", {double(m.maxLights)}),
            value("max_modelview_stack_depth", {double(m.maxModelviewStackDepth)}),
            value("max_projection_stack_depth", {double(m.maxProjectionStackDepth)}),
            value("aux_buffers", {double(m.auxBuffers)})};
}
