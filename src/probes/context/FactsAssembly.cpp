#include "FactsAssembly.h"

#include "Collection.h"
#include "GLDriver.h"
#include "LimitTable.h"
#include "Messages.h"
#include "PageQueries.h"

namespace {

void CheckAnswered(const GLFacts& facts, const FactsBinding& binding) {
    if (facts.version.version && !facts.version.version->empty())
        return;
    if (binding.indirect && OpenGL12::IndirectRenderingAsked())
        throw Failure("OpenGL12",
                      "The OpenGL context gives no facts: it renders indirectly through the X "
                      "server (LIBGL_ALWAYS_INDIRECT is set), and the server's context answers "
                      "no OpenGL version");
    if (binding.indirect)
        throw Failure("OpenGL12",
                      "The OpenGL context gives no facts: it renders indirectly through the X "
                      "server, and the server's context answers no OpenGL version");
    throw Failure("OpenGL12", "The OpenGL context gives no facts: it answers no OpenGL version");
}

} // namespace

GLFacts AssembleFacts(const FactsBinding& binding, ProbeChannel* further) {
    GLFacts facts = QueryFacts();
    CheckAnswered(facts, binding);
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
