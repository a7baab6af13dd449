#pragma once
// An OpenGL context without any display server: EGL on Mesa's surfaceless
// platform, or on the device platform where that is missing, with a small
// pbuffer as its surface.

#include "ConfigChoice.h"
#include "Facts.h"

#include <EGL/egl.h>
#include <vector>

enum class HeadlessPlatform { Surfaceless, Device };

// The name scripts see: "surfaceless" or "device".
const char* PlatformName(HeadlessPlatform platform);

// A desktop OpenGL (compatibility) context made current on a pbuffer from the
// configuration closest to request; released and deleted at the end of its
// scope. Tries the platforms in order and throws EOpenGLException, saying
// what each one answered, when none gives a context.
class HeadlessContext {
  public:
    explicit HeadlessContext(const FramebufferBits& request,
                             const std::vector<HeadlessPlatform>& platforms = {
                                 HeadlessPlatform::Surfaceless, HeadlessPlatform::Device});
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    HeadlessPlatform Platform() const { return platform_; }
    EGLint ConfigId() const { return configId_; }
    EGLDisplay Display() const { return display_; }

  private:
    void Open(HeadlessPlatform platform, const FramebufferBits& request);
    void OpenOn(EGLDisplay display, const FramebufferBits& request);
    void Close() noexcept;

    HeadlessPlatform platform_ = HeadlessPlatform::Surfaceless;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLint configId_ = 0;
};

// The pages' facts, and their origin, from a headless context with the main
// window's framebuffer request, on the given platforms in order.
GLFacts ProbeHeadlessFacts(const std::vector<HeadlessPlatform>& platforms);
