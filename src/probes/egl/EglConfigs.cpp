/*
 * Lists the configurations a display offers and turns one into FramebufferBits. EglConfigBits lets
 * ReadConfigBits ask for each attribute by its neutral name, which EglName translates and
 * EglConfigAttribute reads. Refusals surface in two ways: as nullopt from the list, as a thrown
 * Failure from a single attribute.
 */
#include "EglConfigs.h"

#include "ConfigChoice.h"
#include "Messages.h"

namespace {

EGLint EglName(ConfigAttribute attribute) {
    switch (attribute) {
    case ConfigAttribute::Red:
        return EGL_RED_SIZE;
    case ConfigAttribute::Green:
        return EGL_GREEN_SIZE;
    case ConfigAttribute::Blue:
        return EGL_BLUE_SIZE;
    case ConfigAttribute::Alpha:
        return EGL_ALPHA_SIZE;
    case ConfigAttribute::Depth:
        return EGL_DEPTH_SIZE;
    case ConfigAttribute::Stencil:
        return EGL_STENCIL_SIZE;
    // EGL_NONE marks an attribute without an EGL counterpart; EglConfigBits then answers 0 without
    // asking EGL.
    default:
        return EGL_NONE;
    }
}

} // namespace

std::optional<std::vector<EGLConfig>> EglConfigs(EGLDisplay display, const EGLint* wanted) {
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count < 0)
        return std::nullopt;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (configs.empty())
        return configs;
    // The second call overwrites count with the number really written, which the resize below then
    // trusts over the first.
    if (!eglChooseConfig(display, wanted, configs.data(), count, &count))
        return std::nullopt;
    configs.resize(static_cast<size_t>(count));
    return configs;
}

EGLint EglConfigAttribute(EGLDisplay display, EGLConfig config, EGLint name) {
    EGLint value = 0;
    if (!eglGetConfigAttrib(display, config, name, &value))
        throw Failure("OpenGL", "%1 failed", "eglGetConfigAttrib");
    return value;
}

FramebufferBits EglConfigBits(EGLDisplay display, EGLConfig config, bool forWindows) {
    FramebufferBits bits = ReadConfigBits([&](ConfigAttribute attribute) {
        const EGLint name = EglName(attribute);
        return name == EGL_NONE ? 0 : EglConfigAttribute(display, config, name);
    });
    bits.doubleBuffered = forWindows;
    return bits;
}
