#pragma once
// Facts of two machines side by side. Only what the implementations offer
// decides whether they differ (versions, each profile's extensions, limits,
// acceleration, device and driver); how the facts were taken (platform,
// surface, framebuffer, when and where) is kept apart, and so is a value
// that one side cannot tell. Which of two limits is better comes from the
// limits table (LimitTable.h); a limit it does not know is compared for
// equality alone.

#include "FactWeighing.h"

#include <vector>

struct Difference {
    const FactKey* row; // as the key's fact has it
    QString key;        // the JSON path
    FactKind kind;
    std::optional<QJsonValue> a, b;  // nullopt: not in that file, or not told there
    Better better = Better::Neither; // limits by the table, versions by number

    // Where a comparison shows it.
    FactGroup group() const { return row->group; }
};

// The names of one extension list that only one side has, sorted by name.
struct ExtensionDifference {
    QString key; // "extensions", "profiles.core.extensions", ...
    QStringList onlyInA, onlyInB;
};

// Where a file's facts come from, for the lines that name A and B.
struct FactsSource {
    QString name; // as the user named it
    std::optional<QString> host, renderer, time;
};

struct Comparison {
    FactsSource a, b;
    std::vector<Difference> differences;         // what is offered: by group, then by key
    std::vector<ExtensionDifference> extensions; // by list, each with something in it
    std::vector<Difference> observed;            // how the facts were taken, by key
    std::vector<Difference> unknown;             // told on one side alone, by key

    // Whether the two offer the same: what is observed or unknown does not count.
    bool Same() const { return differences.empty() && extensions.empty(); }
    // Whether there is nothing at all to show.
    bool Empty() const { return Same() && observed.empty() && unknown.empty(); }
};

Comparison Compare(const FactsDocument& a, const FactsDocument& b);
