/*
 * Holds the table of forms the facts can be printed in, each with its name, its help text and the
 * functions that make its text from the facts or, where given, from a failed collection.
 */
#include "FactsOutputs.h"

#include "FactsReport.h"
#include "Metrics.h"
#include "Summary.h"

namespace {

std::string Metrics(const GLFacts& facts) {
    return MetricsText({facts, CollectedAt(facts), {}});
}

// The failures themselves are not used: the series carry no facts, and the present time in place
// of a collection time.
std::string FailedCollectionMetrics(const std::vector<ProbeFailure>&) {
    return MetricsText({std::nullopt, SecondsNow(), {}});
}

} // namespace

const std::vector<FactsOutput>& FactsOutputs() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The functions go by position, hence the nullptr where a form lacks one before another
    // it has.
    static const std::vector<FactsOutput> outputs{
        {"dump",
         "Print the three pages as UTF-8 text (the extension list complete, one name a line), "
         "then device, driver, profiles and limits, and exit.",
         DumpText},
        {"json", "Print the same facts as one JSON object and exit.", JsonText, nullptr,
         NotCollectedJson},
        {"summary",
         "Print one screen of the facts (platform, device, driver, profiles, extension "
         "counts, the first limits; with --json as JSON) and exit.",
         SummaryText, SummaryJson, nullptr, NotCollectedJson},
        {"metrics",
         "Print the facts as Prometheus series (the text exposition format that "
         "node_exporter's textfile collector reads) and exit; where no facts can be had, "
         "talmiro_collection_success 0 says so.",
         Metrics, nullptr, FailedCollectionMetrics},
    };
    return outputs;
}
