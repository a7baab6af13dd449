#pragma once
// One screen of the facts, in German like --dump: where they were taken,
// device and driver, whether rendering is accelerated, each profile's version,
// shading language and extension count, the probes that failed (one line,
// where any did), and the limits people look at first.

#include "Facts.h"

#include <string>

std::string SummaryText(const GLFacts& facts);

// The same subset as JSON, under the keys --json uses for them (data/facts
// .schema.json), each profile with the count of its extensions
// (extension_count) beside.
std::string SummaryJson(const GLFacts& facts);
