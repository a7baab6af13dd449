#include "GLTools.h"

#include "GlyphRaster.h"
#include "StringBitmap.h"
#include "StringListCache.h"
#include "VisibleGlyphs.h"

#include <QOpenGLContext>
#include <climits>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

namespace {

// Composed strings a context keeps: a page's strings several times over, so
// that a few window widths (each cutting the long rows elsewhere) fit.
constexpr std::size_t kCachedStrings = 64;

// What BuildFontLists built on a glyph set, for drawing its strings.
struct GlyphSet {
    GlyphTable glyphs;
    std::optional<GlyphSetMetrics> metrics;
};

// The glyph sets and composed strings of one context: a child of the
// context, they go with it (its lists vanish with it, only the books remain).
class ContextText : public QObject {
  public:
    explicit ContextText(QOpenGLContext* context) : QObject(context) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxBitmapSize);
    }
    std::map<GLuint, GlyphSet> glyphSets;
    StringListCache strings{kCachedStrings};
    GLint maxBitmapSize = 0; // a composed bitmap becomes a texture of its size
};

// The current context's text; where it has none yet, a new one if create.
ContextText* CurrentContextText(bool create) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    for (QObject* child : context->children())
        if (auto* text = dynamic_cast<ContextText*>(child))
            return text;
    return create ? new ContextText(context) : nullptr;
}

const GlyphSet* FindGlyphSet(const ContextText& context, GLuint listBase) {
    const auto found = context.glyphSets.find(listBase);
    return found == context.glyphSets.end() ? nullptr : &found->second;
}

void DeleteLists(const std::vector<unsigned>& lists) {
    for (const unsigned list : lists)
        glDeleteLists(list, 1);
}

void CompileBitmap(GLuint list, const GlyphBitmap& glyph) {
    // Even a glyph without pixels needs a valid pointer, or the driver
    // records no glBitmap at all and the pen would not move on.
    static const GLubyte kNoBits = 0;
    glNewList(list, GL_COMPILE);
    if (glyph.present)
        glBitmap(glyph.width, glyph.rows, static_cast<GLfloat>(-glyph.left),
                 static_cast<GLfloat>(glyph.rows - glyph.top), static_cast<GLfloat>(glyph.advance),
                 0.0f, glyph.bits.empty() ? &kNoBits : glyph.bits.data());
    glEndList();
}

// glBitmap reads its bits with the unpack state in force while the list is
// compiled; the lists keep the unpacked bitmap.
template <typename Compile> void WithBitmapUnpacking(Compile compile) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    compile();
    glPopClientAttrib();
}

void RememberGlyphSet(GLuint listBase, const GlyphTable& glyphs) {
    ContextText* context = CurrentContextText(true);
    if (!context)
        return;
    context->glyphSets[listBase] = {glyphs, MeasureGlyphSet(glyphs)};
    DeleteLists(context->strings.RemoveGlyphSet(listBase));
}

// The list drawing text composed, built on first use; null when the
// composed bitmap is too large for the driver.
const CachedString* ComposedString(ContextText& context, GLuint listBase, const GlyphSet& set,
                                   std::string_view text) {
    if (const CachedString* cached = context.strings.Find(listBase, text))
        return cached;
    StringBitmap composed =
        ComposeString(set.glyphs, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (composed.bitmap.width > context.maxBitmapSize ||
        composed.bitmap.rows > context.maxBitmapSize)
        return nullptr;
    const GLuint list = glGenLists(1);
    if (list == 0)
        return nullptr;
    WithBitmapUnpacking([&] { CompileBitmap(list, composed.bitmap); });
    composed.bitmap.bits = {};
    DeleteLists(context.strings.Add(listBase, text, {list, std::move(composed)}));
    return context.strings.Find(listBase, text);
}

// The window column just right of the viewport (the frame's viewport covers
// the whole window; an empty one tells nothing about its width).
int ViewportRightEdge() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return viewport[2] > 0 ? viewport[0] + viewport[2] : INT_MAX;
}

// Draws text with one glCallLists, the raster position just set: the
// glyphs that can put a pixel into the viewport (none while the position is
// invalid), as one composed bitmap where that sets the very same pixels,
// else glyph by glyph. Glyph sets not built here get every glyph.
void CallTextLists(GLuint listBase, const unsigned char* text, size_t length) {
    GLint valid = GL_FALSE;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid) {
        glCallLists(0, GL_UNSIGNED_BYTE, text);
        return;
    }
    ContextText* context = CurrentContextText(false);
    const GlyphSet* glyphSet = context ? FindGlyphSet(*context, listBase) : nullptr;
    if (!glyphSet) {
        glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, text);
        return;
    }
    GLfloat raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    const size_t visible = glyphSet->metrics ? GlyphsBeforeEdge(*glyphSet->metrics, text, length,
                                                                raster[0], ViewportRightEdge())
                                             : length;
    const std::string_view bytes(reinterpret_cast<const char*>(text), visible);
    const CachedString* composed =
        visible > 0 ? ComposedString(*context, listBase, *glyphSet, bytes) : nullptr;
    if (composed && PlacesLikeItsGlyphs(composed->layout, raster[0], raster[1])) {
        // List names are offsets from the list base, which stays set.
        const GLuint offset = composed->list - listBase;
        glCallLists(1, GL_UNSIGNED_INT, &offset);
    } else {
        glCallLists(static_cast<GLsizei>(visible), GL_UNSIGNED_BYTE, text);
    }
}

} // namespace

void BuildFontLists(GLuint listBase, const std::string& faceName, int size) {
    BuildGlyphLists(listBase, RasterizeWindows1252(faceName, size));
}

void BuildGlyphLists(GLuint listBase, const GlyphTable& glyphs) {
    WithBitmapUnpacking([&] {
        for (GLuint code = 0; code < glyphs.size(); ++code)
            CompileBitmap(listBase + code, glyphs[code]);
    });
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
        CallTextLists(listBase, reinterpret_cast<const unsigned char*>(text), length);
    if (blending)
        glEnable(GL_BLEND);
    if (lighting)
        glEnable(GL_LIGHTING);
}
