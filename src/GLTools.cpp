#include "GLTools.h"

#include "GlyphRaster.h"
#include "VisibleGlyphs.h"

#include <QOpenGLContext>
#include <climits>
#include <cstring>
#include <map>
#include <utility>

namespace {

void CompileGlyph(GLuint list, const GlyphBitmap& glyph) {
    glNewList(list, GL_COMPILE);
    if (glyph.present)
        glBitmap(glyph.width, glyph.rows, static_cast<GLfloat>(-glyph.left),
                 static_cast<GLfloat>(glyph.rows - glyph.top), static_cast<GLfloat>(glyph.advance),
                 0.0f, glyph.bits.empty() ? nullptr : glyph.bits.data());
    glEndList();
}

// The metrics of the glyph sets that BuildFontLists built, by context and
// list base. A context's entries go with it.
using GlyphSetKey = std::pair<const QOpenGLContext*, GLuint>;
std::map<GlyphSetKey, GlyphSetMetrics>& GlyphSets() {
    static std::map<GlyphSetKey, GlyphSetMetrics> sets;
    return sets;
}

void ForgetGlyphSetsOf(const QOpenGLContext* context) {
    auto& sets = GlyphSets();
    sets.erase(sets.lower_bound({context, 0}), sets.upper_bound({context, ~GLuint{0}}));
}

void RememberGlyphSet(GLuint listBase, const GlyphTable& glyphs) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return;
    auto& sets = GlyphSets();
    const auto firstOfContext = sets.lower_bound({context, 0});
    if (firstOfContext == sets.end() || firstOfContext->first.first != context)
        QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed,
                         [context] { ForgetGlyphSetsOf(context); });
    const std::optional<GlyphSetMetrics> metrics = MeasureGlyphSet(glyphs);
    if (metrics)
        sets[{context, listBase}] = *metrics;
    else
        sets.erase({context, listBase});
}

const GlyphSetMetrics* FindGlyphSet(GLuint listBase) {
    const auto& sets = GlyphSets();
    const auto found = sets.find({QOpenGLContext::currentContext(), listBase});
    return found == sets.end() ? nullptr : &found->second;
}

// How many leading bytes of text can put a pixel into the viewport, with the
// raster position just set: none while it is invalid, and none of those that
// the glyph set's metrics place wholly right of the viewport (the frame's
// viewport covers the whole window; an empty one tells nothing about its
// width). Glyph sets not built here keep all.
size_t GlyphsThatCanShow(GLuint listBase, const char* text, size_t length) {
    GLint valid = GL_FALSE;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid)
        return 0;
    const GlyphSetMetrics* metrics = FindGlyphSet(listBase);
    if (!metrics)
        return length;
    GLfloat raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int rightEdge = viewport[2] > 0 ? viewport[0] + viewport[2] : INT_MAX;
    return GlyphsBeforeEdge(*metrics, reinterpret_cast<const unsigned char*>(text), length,
                            raster[0], rightEdge);
}

} // namespace

void BuildFontLists(GLuint listBase, const std::string& faceName, int size) {
    const GlyphTable glyphs = RasterizeWindows1252(faceName, size);
    // glBitmap reads its bits with the unpack state in force while the list is
    // compiled; the lists keep the unpacked bitmap.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    for (GLuint code = 0; code < glyphs.size(); ++code)
        CompileGlyph(listBase + code, glyphs[code]);
    glPopClientAttrib();
    RememberGlyphSet(listBase, glyphs);
}

void PrintAt(GLuint listBase, const char* text, double x, double y) {
    const GLboolean blending = glIsEnabled(GL_BLEND);
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    if (blending)
        glDisable(GL_BLEND);
    if (lighting)
        glDisable(GL_LIGHTING);
    glListBase(listBase);
    glRasterPos2f(static_cast<GLfloat>(x), static_cast<GLfloat>(y));
    const size_t length = text ? std::strlen(text) : 0;
    if (length > 0)
        glCallLists(static_cast<GLsizei>(GlyphsThatCanShow(listBase, text, length)),
                    GL_UNSIGNED_BYTE, text);
    if (blending)
        glEnable(GL_BLEND);
    if (lighting)
        glEnable(GL_LIGHTING);
}
