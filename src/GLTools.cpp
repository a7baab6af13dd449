#include "GLTools.h"

#include "GlyphRaster.h"

#include <cstring>

namespace {

void CompileGlyph(GLuint list, const GlyphBitmap& glyph) {
    glNewList(list, GL_COMPILE);
    if (glyph.present)
        glBitmap(glyph.width, glyph.rows, static_cast<GLfloat>(-glyph.left),
                 static_cast<GLfloat>(glyph.rows - glyph.top), static_cast<GLfloat>(glyph.advance),
                 0.0f, glyph.bits.empty() ? nullptr : glyph.bits.data());
    glEndList();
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
        glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, text);
    if (blending)
        glEnable(GL_BLEND);
    if (lighting)
        glEnable(GL_LIGHTING);
}
