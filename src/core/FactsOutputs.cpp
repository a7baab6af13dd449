/*
 * Holds the table of output formats behind the command line, text through DumpText and JSON
 * through JsonText, built once on the first call.
 */
#include "FactsOutputs.h"

#include "FactsReport.h"

const std::vector<FactsOutput>& FactsOutputs() {
    static const std::vector<FactsOutput> outputs{
        {"dump",
         "Print the three pages as UTF-8 text (the extension list complete, one name a line), "
         "then device, driver, profiles and limits, and exit.",
         DumpText},
        {"json", "Print the same facts as one JSON object and exit.", JsonText},
    };
    return outputs;
}
