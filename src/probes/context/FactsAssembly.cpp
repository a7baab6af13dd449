/*
 * Collects the facts of the current context and, given a channel, carries them through its parts
 * in order: context, core, ES, EGL layer. The context must still be current for the first query,
 * so binding.release, where set, is called only after it and before the core and ES work. Without
 * a channel only the first query's facts and the origin are returned.
 */
#include "FactsAssembly.h"

#include "Collection.h"
#include "EglLayer.h"
#include "GLDriver.h"
#include "GLVersion.h"
#include "LimitTable.h"
#include "Messages.h"
#include "PageQueries.h"

namespace {

// Runs before a channel is told anything, so a context without a version ends in a Failure and not
// in empty facts. The cause set by the environment is tested first, since the plain indirect case
// would cover it.
void CheckAnswered(const GLFacts& facts, const FactsBinding& binding) {
    if (facts.version.version && !facts.version.version->empty())
        return;
    if (binding.indirect && GLDriver::IndirectRenderingAsked())
        throw Failure("OpenGL",
                      "The OpenGL context gives no facts: it renders indirectly through the X "
                      "server (LIBGL_ALWAYS_INDIRECT is set), and the server's context answers "
                      "no OpenGL version");
    if (binding.indirect)
        throw Failure("OpenGL",
                      "The OpenGL context gives no facts: it renders indirectly through the X "
                      "server, and the server's context answers no OpenGL version");
    throw Failure("OpenGL", "The OpenGL context gives no facts: it answers no OpenGL version");
}

// Sends part's facts while its context is current yet, and says whether
// the context is to be deleted then.
bool Answer(ProbeChannel& channel, ProbePart part, const GLFacts& facts) {
    channel.Answer(part, facts);
    return channel.TearingDown(part);
}

} // namespace

GLFacts AssembleFacts(const FactsBinding& binding, ProbeChannel* channel) {
    GLFacts facts = QueryFacts();
    CheckAnswered(facts, binding);
    facts.origin = binding.origin();
    facts.origin.collection = CollectionNow();
    if (channel) {
        channel->Run(ProbePart::Context, facts, [] {});
        binding.identity(facts, *channel);
    }
    // Without a channel a release that is set is always called; with one, only when the channel
    // says the context part is being torn down.
    if (binding.release && (!channel || channel->TearingDown(ProbePart::Context)))
        binding.release();
    if (!channel)
        return facts;
    const std::optional<RendererQueryFacts>& query = facts.identity.rendererQuery;
    channel->Run(ProbePart::Core, facts, [&] {
        facts.core = CoreProfile(query ? GLVersionNumber(query->maxCoreVersion.value_or("")) : 0,
                                 binding.core, [&](const ProfileFacts& core) {
                                     // Stored before Answer, so that the facts sent already hold
                                     // the core profile while its context is still current.
                                     facts.core = core;
                                     return Answer(*channel, ProbePart::Core, facts);
                                 });
    });
    channel->Run(ProbePart::Es, facts, [&] {
        facts.es = EsProfile(query ? GLVersionNumber(query->maxGles2Version.value_or("")) : 0,
                             binding.es, [&](const EsFacts& es) {
                                 facts.es = es;
                                 return Answer(*channel, ProbePart::Es, facts);
                             });
    });
    channel->Run(ProbePart::Egl, facts, [&] { facts.egl = EglLayer(); });
    return facts;
}
