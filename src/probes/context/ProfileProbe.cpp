#include "ProfileProbe.h"

#include "EglExtensions.h"
#include "PageQueries.h"

#include <EGL/eglext.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Desktop core versions from the newest on, as version numbers.
const std::vector<int> kCoreVersions{46, 45, 44, 43, 42, 41, 40, 33, 32};
const std::vector<int> kEsVersions{32, 31, 30, 20};

// What is current on this thread through EGL, put back at the end of the scope.
class EglBindingKept {
  public:
    EglBindingKept()
        : api_(eglQueryAPI()), display_(eglGetCurrentDisplay()),
          draw_(eglGetCurrentSurface(EGL_DRAW)), read_(eglGetCurrentSurface(EGL_READ)),
          context_(eglGetCurrentContext()) {}
    ~EglBindingKept() {
        eglBindAPI(api_);
        if (display_ != EGL_NO_DISPLAY)
            eglMakeCurrent(display_, draw_, read_, context_);
    }
    EglBindingKept(const EglBindingKept&) = delete;
    EglBindingKept& operator=(const EglBindingKept&) = delete;

  private:
    EGLenum api_;
    EGLDisplay display_;
    EGLSurface draw_, read_;
    EGLContext context_;
};

// Makes a context of api with attributes current without a surface and asks
// it; false where it cannot be made.
bool WithEglContext(EGLDisplay display, EGLenum api, EGLint renderable,
                    const std::vector<EGLint>& attributes, const std::function<bool()>& ask) {
    if (!HasDisplayExtension(display, "EGL_KHR_surfaceless_context"))
        return false;
    const EglBindingKept kept;
    if (!eglBindAPI(api))
        return false;
    // No surface will be made: any surface type will do.
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, renderable, EGL_SURFACE_TYPE, EGL_DONT_CARE,
                             EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1)
        return false;
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes.data());
    if (context == EGL_NO_CONTEXT)
        return false;
    const bool current = eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    // Released only where it was made current: else the context current
    // before would be.
    if (current) {
        if (!ask())
            return true;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display, context);
    return current;
}

// A driver may answer a core request with a compatibility context (Mesa does
// under MESA_GL_VERSION_OVERRIDE=...COMPAT): that is no core profile.
bool IsCoreProfile(const ProfileFacts& facts) {
    return std::find(facts.profileMask.begin(), facts.profileMask.end(), "core") !=
           facts.profileMask.end();
}

std::vector<EGLint> EglVersionAttributes(int version, bool core) {
    std::vector<EGLint> attributes{EGL_CONTEXT_MAJOR_VERSION, version / 10,
                                   EGL_CONTEXT_MINOR_VERSION, version % 10};
    if (core)
        attributes.insert(attributes.end(),
                          {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT});
    attributes.push_back(EGL_NONE);
    return attributes;
}

// The facts query gives of the newest of versions, from newest down, whose
// context make can make and that accept takes; answered has them before
// their context goes.
template <typename Facts, typename Query, typename Accept>
std::optional<Facts> Newest(const std::vector<int>& versions, int newest, const ContextMaker& make,
                            Query query, Accept accept, const Answered<Facts>& answered) {
    for (int version : versions) {
        if (newest != 0 && version > newest)
            continue;
        std::optional<Facts> facts;
        const auto ask = [&] {
            facts = query();
            if (!accept(*facts))
                facts.reset();
            return !facts || !answered || answered(*facts);
        };
        if (make(version, ask) && facts)
            return facts;
    }
    return std::nullopt;
}

} // namespace

std::optional<ProfileFacts> CoreProfile(int newest, const ContextMaker& make,
                                        const Answered<ProfileFacts>& answered) {
    return Newest<ProfileFacts>(kCoreVersions, newest, make, QueryProfileFacts, IsCoreProfile,
                                answered);
}

std::optional<EsFacts> EsProfile(int newest, const ContextMaker& make,
                                 const Answered<EsFacts>& answered) {
    return Newest<EsFacts>(
        kEsVersions, newest, make, QueryEsFacts, [](const EsFacts&) { return true; }, answered);
}

ContextMaker EglCoreContexts(EGLDisplay display) {
    return [display](int version, const std::function<bool()>& ask) {
        return WithEglContext(display, EGL_OPENGL_API, EGL_OPENGL_BIT,
                              EglVersionAttributes(version, true), ask);
    };
}

ContextMaker EglEsContexts(EGLDisplay display) {
    return [display](int version, const std::function<bool()>& ask) {
        const EGLint renderable = version >= 30 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT;
        return WithEglContext(display, EGL_OPENGL_ES_API, renderable,
                              EglVersionAttributes(version, false), ask);
    };
}
