#pragma once
// A machine's facts against what a baseline needs.

#include "FactWeighing.h"

#include <string>

// What the machine lacks of what the baseline names: one line each, in the
// locale's language. Only what is offered is judged: extensions (those of
// the top-level list in any desktop profile, a profile's own list in that
// profile), limits, versions (by major.minor) and accelerated: true. A key
// the machine's platform cannot tell (renderer_query.* without a display,
// say) is named as such and counts as lacking.
QStringList Shortfalls(const FactsDocument& baseline, const FactsDocument& machine);

// What Shortfalls checks of a baseline: how many extensions, limits and
// versions it names, and whether it asks for accelerated rendering.
struct BaselineScope {
    int extensions = 0, limits = 0, versions = 0;
    bool accelerated = false;
};

BaselineScope ScopeOf(const FactsDocument& baseline);

// The line that says a baseline was checked and met: what it named.
QString MetLine(const FactsDocument& baseline);

// The verdict as one JSON object (data/require.schema.json): the baseline,
// met, what was checked and the shortfalls.
std::string VerdictJson(const FactsDocument& baseline, const QStringList& shortfalls);

// The keys of the baseline that Shortfalls does not check because this
// program does not know them ("extension" for "extensions", say).
QStringList UncheckedKeys(const FactsDocument& baseline);
