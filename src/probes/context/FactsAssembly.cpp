#include "FactsAssembly.h"

#include "Collection.h"
#include "LimitTable.h"
#include "PageQueries.h"

GLFacts AssembleFacts(const FactsBinding& binding, ProbeChannel* further) {
    GLFacts facts = QueryFacts();
    facts.origin = binding.origin();
    facts.origin.collection = CollectionNow();
    if (further) {
        further->Run(ProbePart::Context, facts, [] {});
        binding.identity(facts, *further);
    }
    if (binding.release)
        binding.release();
    if (!further)
        return facts;
    const std::optional<RendererQueryFacts>& query = facts.identity.rendererQuery;
    further->Run(ProbePart::Core, facts, [&] {
        facts.core = CoreProfile(query ? GLVersionNumber(query->maxCoreVersion.value_or("")) : 0,
                                 binding.core);
    });
    further->Run(ProbePart::Es, facts, [&] {
        facts.es =
            EsProfile(query ? GLVersionNumber(query->maxGles2Version.value_or("")) : 0, binding.es);
    });
    return facts;
}
