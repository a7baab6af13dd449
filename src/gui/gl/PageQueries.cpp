/*
 * Reads strings, buffer sizes and limits of the context current on the calling thread into plain
 * structs. Without a current context there is nothing to ask, so callers make one current first.
 */
#include "PageQueries.h"

#include <GL/gl.h>

namespace {

std::optional<std::string> String(GLenum name) {
    const GLubyte* text = glGetString(name);
    // glGetString gives null on an error, as for GL_EXTENSIONS in a core profile; nullopt keeps
    // that apart from an empty string.
    if (!text)
        return std::nullopt;
    // Copied because the driver owns the text, while the facts may outlive the context.
    return std::string(reinterpret_cast<const char*>(text));
}

} // namespace

VersionFacts QueryVersionFacts() {
    VersionFacts facts;
    facts.vendor = String(GL_VENDOR);
    facts.renderer = String(GL_RENDERER);
    facts.version = String(GL_VERSION);
    facts.extensions = String(GL_EXTENSIONS);
    return facts;
}

BufferFacts QueryBufferFacts() {
    BufferFacts f;
    glGetIntegerv(GL_RED_BITS, &f.red);
    glGetIntegerv(GL_GREEN_BITS, &f.green);
    glGetIntegerv(GL_BLUE_BITS, &f.blue);
    glGetIntegerv(GL_ALPHA_BITS, &f.alpha);
    glGetIntegerv(GL_DEPTH_BITS, &f.depth);
    glGetIntegerv(GL_STENCIL_BITS, &f.stencil);
    glGetIntegerv(GL_ACCUM_RED_BITS, &f.accumRed);
    glGetIntegerv(GL_ACCUM_GREEN_BITS, &f.accumGreen);
    glGetIntegerv(GL_ACCUM_BLUE_BITS, &f.accumBlue);
    glGetIntegerv(GL_ACCUM_ALPHA_BITS, &f.accumAlpha);
    glGetIntegerv(GL_AUX_BUFFERS, &f.auxBuffers);
    return f;
}

MiscFacts QueryMiscFacts() {
    MiscFacts f;
    // Writes two floats, the smallest and the largest width, so the target needs room for both.
    glGetFloatv(GL_LINE_WIDTH_RANGE, f.lineWidthRange);
    glGetFloatv(GL_LINE_WIDTH_GRANULARITY, &f.lineWidthGranularity);
    glGetIntegerv(GL_MAX_LIGHTS, &f.maxLights);
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &f.maxModelviewStackDepth);
    glGetIntegerv(GL_MAX_PROJECTION_STACK_DEPTH, &f.maxProjectionStackDepth);
    glGetIntegerv(GL_AUX_BUFFERS, &f.auxBuffers);
    return f;
}

GLFacts QueryFacts() {
    // Braced initialisers run left to right, which keeps the pages' order of queries.
    return {QueryVersionFacts(), QueryBufferFacts(), QueryMiscFacts(), {}};
}

bool QueryDoubleBuffered() {
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    return doubleBuffered == GL_TRUE;
}
