#pragma once
// The facts as Prometheus' text exposition format, for node_exporter's
// textfile collector: a talmiro_ prefix, base units, the strings as labels of
// one _info series, a series per profile for versions and extension counts,
// one series per limit value (its key as a label), and whether each probe
// failed, and how. No series per extension: a fleet's cardinality stays low.

#include "Facts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A baseline weighed against this machine: where it was read from, whether
// it could gate, and how many of its points the machine falls short of
// (0: met).
struct BaselineVerdict {
    std::string source;
    int shortfalls = 0;
    bool usable = true; // false: it could not be read, or names nothing it can check
};

// One run's series. facts nullopt: no facts could be collected, and only
// talmiro_collection_success 0, the time and the verdicts are written.
// collectedAt: seconds since the epoch.
struct MetricsRun {
    std::optional<GLFacts> facts;
    std::int64_t collectedAt = 0;
    std::vector<BaselineVerdict> baselines;
};

std::string MetricsText(const MetricsRun& run);

// When the facts were collected (their collection time, as --json has it), in
// seconds since the epoch; now where they do not tell.
std::int64_t CollectedAt(const GLFacts& facts);

// Now, in seconds since the epoch: the time of a run that collected nothing.
std::int64_t SecondsNow();

// A label value as the exposition format writes it between its quotes:
// backslash, double quote and line feed escaped.
std::string EscapedLabelValue(const std::string& value);
