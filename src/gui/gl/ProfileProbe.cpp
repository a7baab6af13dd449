#include "ProfileProbe.h"

#include "EglExtensions.h"
#include "PageQueries.h"

#include <EGL/eglext.h>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Desktop core versions from the newest on, as version numbers.
const std::vector<int> kCoreVersions{46, 45, 44, 43, 42, 41, 40, 33, 32};
const std::vector<int> kEsVersions{32, 31, 30, 20};

std::vector<int> From(const std::vector<int>& versions, int newest) {
    std::vector<int> asked;
    for (int version : versions)
        if (newest == 0 || version <= newest)
            asked.push_back(version);
    return asked;
}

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
template <typename Ask>
bool WithEglContext(EGLDisplay display, EGLenum api, EGLint renderable,
                    const std::vector<EGLint>& attributes, Ask ask) {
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
    if (current)
        ask();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    return current;
}

// A Qt context of format made current on an off-screen surface, asked if it
// is what format asks for; false otherwise. The context current before is
// made current again.
template <typename Granted, typename Ask>
bool WithQtContext(const QSurfaceFormat& format, Granted granted, Ask ask) {
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    bool asked = false;
    {
        QOffscreenSurface surface;
        surface.setFormat(format);
        surface.create();
        QOpenGLContext context;
        context.setFormat(format);
        if (surface.isValid() && context.create() && granted(context.format()) &&
            context.makeCurrent(&surface)) {
            ask();
            context.doneCurrent();
            asked = true;
        }
    }
    if (previous && previousSurface)
        (void)previous->makeCurrent(previousSurface);
    return asked;
}

// A driver may answer a core request with a compatibility context (Mesa does
// under MESA_GL_VERSION_OVERRIDE=...COMPAT): that is no core profile.
bool IsCoreProfile(const std::optional<ProfileFacts>& facts) {
    return facts && std::find(facts->profileMask.begin(), facts->profileMask.end(), "core") !=
                        facts->profileMask.end();
}

QSurfaceFormat Format(QSurfaceFormat::RenderableType type, int version) {
    QSurfaceFormat format;
    format.setRenderableType(type);
    format.setVersion(version / 10, version % 10);
    if (type == QSurfaceFormat::OpenGL) {
        format.setProfile(QSurfaceFormat::CoreProfile);
        // Qt asks for a forward-compatible core context otherwise; the usual
        // tools' core context, and EGL's here, has no flags.
        format.setOption(QSurfaceFormat::DeprecatedFunctions);
    }
    return format;
}

// The facts of the newest of versions whose context can be made and asked:
// answer(version) gives them, or nullopt where that version's cannot.
template <typename Facts, typename Answer>
std::optional<Facts> Newest(const std::vector<int>& versions, Answer answer) {
    for (int version : versions)
        if (std::optional<Facts> facts = answer(version))
            return facts;
    return std::nullopt;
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

bool GrantedCore(const QSurfaceFormat& f) {
    return f.renderableType() == QSurfaceFormat::OpenGL &&
           f.profile() == QSurfaceFormat::CoreProfile;
}

bool GrantedEs(const QSurfaceFormat& f) {
    return f.renderableType() == QSurfaceFormat::OpenGLES;
}

// A core profile's facts where asked is a core profile, else nullopt.
std::optional<ProfileFacts> CoreOnly(bool asked, std::optional<ProfileFacts> facts) {
    return asked && IsCoreProfile(facts) ? facts : std::nullopt;
}

} // namespace

std::optional<ProfileFacts> EglCoreProfile(EGLDisplay display) {
    return Newest<ProfileFacts>(kCoreVersions, [display](int version) {
        std::optional<ProfileFacts> facts;
        const bool asked = WithEglContext(display, EGL_OPENGL_API, EGL_OPENGL_BIT,
                                          EglVersionAttributes(version, true),
                                          [&] { facts = QueryProfileFacts(); });
        return CoreOnly(asked, std::move(facts));
    });
}

std::optional<EsFacts> EglEsProfile(EGLDisplay display) {
    return Newest<EsFacts>(kEsVersions, [display](int version) {
        std::optional<EsFacts> facts;
        const EGLint renderable = version >= 30 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT;
        WithEglContext(display, EGL_OPENGL_ES_API, renderable, EglVersionAttributes(version, false),
                       [&] { facts = QueryEsFacts(); });
        return facts;
    });
}

std::optional<ProfileFacts> QtCoreProfile(int newestCore) {
    return Newest<ProfileFacts>(From(kCoreVersions, newestCore), [](int version) {
        std::optional<ProfileFacts> facts;
        const bool asked = WithQtContext(Format(QSurfaceFormat::OpenGL, version), GrantedCore,
                                         [&] { facts = QueryProfileFacts(); });
        return CoreOnly(asked, std::move(facts));
    });
}

std::optional<EsFacts> QtEsProfile(int newestEs) {
    return Newest<EsFacts>(From(kEsVersions, newestEs), [](int version) {
        std::optional<EsFacts> facts;
        WithQtContext(Format(QSurfaceFormat::OpenGLES, version), GrantedEs,
                      [&] { facts = QueryEsFacts(); });
        return facts;
    });
}
