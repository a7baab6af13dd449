/*
 * Checks the glyph lists and PrintAt by comparing pixels drawn into one shared 1000x800 window.
 * Draw renders a string on a freshly cleared frame and returns the image, which is held against
 * the glyph table, against another string or against calling the glyph lists one by one. Some
 * tests also read the raster position or count bitmaps in feedback mode. GL state outlives a test
 * because the context is shared, so tests that change it or build their own lists tidy up at the
 * end.
 */
#include "GLTools.h"
#include "GLTestSupport.h"
#include "GlyphRaster.h"

#include <gtest/gtest.h>

namespace {

class GlyphSets : public SharedWindowTest<1000, 800> {
  protected:
    static Image Draw(GLuint base, const char* text, double x = 0, double y = 0) {
        return RenderText(*window_, base, text, x, y);
    }
};

TEST_F(GlyphSets, DrawBlackGlyphsForAsciiAndWindows1252Codes) {
    EXPECT_GT(Draw(SmallFontBase(), "W").CountDark(), 10);
    EXPECT_GT(Draw(SmallFontBase(), "\xFC").CountDark(), 10); // ü
    EXPECT_GT(Draw(SmallFontBase(), "\x80").CountDark(), 10); // €
    EXPECT_GT(Draw(LargeFontBase(), "\xFC").CountDark(), Draw(LargeFontBase(), "u").CountDark());
    EXPECT_GT(Draw(SmallFontBase(), "W").DarkBounds().width(),
              Draw(SmallFontBase(), "i").DarkBounds().width());
}

TEST_F(GlyphSets, LargeSetIsLargerThanSmallSet) {
    EXPECT_GT(Draw(LargeFontBase(), "H").DarkBounds().height(),
              Draw(SmallFontBase(), "H").DarkBounds().height());
}

TEST_F(GlyphSets, CodesWithoutGlyphDrawNothingAndDoNotAdvance) {
    EXPECT_EQ(Draw(SmallFontBase(), "\x81\x8D\x01").CountDark(), 0);
    // The images are equal only if H starts at the same pixel in both, which shows that the code
    // before it did not move the pen.
    EXPECT_EQ(Draw(SmallFontBase(), "\x81H"), Draw(SmallFontBase(), "H"));
}

TEST_F(GlyphSets, EachGlyphMovesTheRasterPositionByItsAdvance) {
    const GlyphTable glyphs = RasterizeWindows1252("Arial", 15);
    const int advance = glyphs['H'].advance;
    ASSERT_GT(advance, 0);
    const Image one = Draw(SmallFontBase(), "H");
    const Image two = Draw(SmallFontBase(), "HH");
    for (int y = 0; y < two.height; ++y)
        for (int x = 0; x < two.width; ++x) {
            // "HH" must be "H" united with a copy shifted right by the advance. With an advance of
            // 11, column 15 is dark if H is dark in column 15 or 4. The x >= advance test keeps
            // the lookup from running into the neighbouring row.
            const bool expected = one.IsDark(x, y) || (x >= advance && one.IsDark(x - advance, y));
            ASSERT_EQ(two.IsDark(x, y), expected) << x << "," << y;
        }
}

TEST_F(GlyphSets, AGlyphWithoutBitsMovesThePenByItsAdvance) {
    GlyphTable glyphs = RasterizeWindows1252("Arial", 15);
    // A glyph with no pixels and an advance of 7, put in place of the underscore so that its
    // effect on the pen can be told apart from drawing.
    glyphs['_'] = {true, 0, 0, 0, 0, 7, {}};
    const GLuint base = glGenLists(256);
    BuildGlyphLists(base, glyphs);
    const float start = static_cast<float>(WorldToPixelX(0, kClient));
    // Calls each character's list directly, as the reference for what PrintAt draws through Draw.
    const auto glyphByGlyph = [&](const std::string& text) {
        return RenderInFrameView(*window_, [&] {
            glListBase(base);
            glRasterPos2f(0, 0);
            glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
        });
    };
    EXPECT_EQ(glyphByGlyph("___").CountDark(), 0);
    // The raster position survives the read-back, so it still shows where the text ended: three
    // glyphs of 7 make 21 pixels.
    EXPECT_FLOAT_EQ(RasterPosition().first, start + 21);
    EXPECT_EQ(Draw(base, "___").CountDark(), 0);
    EXPECT_FLOAT_EQ(RasterPosition().first, start + 21);
    const Image spaced = Draw(base, "H__H");
    EXPECT_EQ(spaced, glyphByGlyph("H__H"));
    // The second H starts one H advance plus two blanks of 7 after the first, so its right edge
    // lies that much further right.
    EXPECT_EQ(spaced.DarkBounds().right(),
              Draw(base, "H").DarkBounds().right() + glyphs['H'].advance + 14);
    glDeleteLists(base, 256);
}

TEST_F(GlyphSets, EachStringIsHandedToTheDriverAsOneBitmap) {
    // The literal is split after \xDF because the following e is a hex digit and would be taken
    // into the escape.
    const char* const texts[] = {"H", "Hallo Welt",
                                 "Gr\xFC\xDF"
                                 "e  \x81\x80 j",
                                 "   "};
    for (const char* text : texts) {
        EXPECT_EQ(BitmapsDrawn([&] { PrintAt(SmallFontBase(), text, -10, 5); }), 1) << text;
        EXPECT_EQ(BitmapsDrawn([&] { PrintAt(LargeFontBase(), text, -10.3, 5.7); }), 1) << text;
    }
    EXPECT_EQ(BitmapsDrawn([] { PrintAt(SmallFontBase(), "Hallo", 0, 50); }), 0); // not in view
}

TEST_F(GlyphSets, ARebuiltGlyphSetDrawsItsNewGlyphs) {
    const GLuint base = glGenLists(256);
    BuildFontLists(base, "Arial", 15);
    const Image small = Draw(base, "Hallo");
    // Confirms that both sets start out alike, so the difference after rebuilding on the same base
    // comes from the new glyphs and not from the setup.
    ASSERT_EQ(small, Draw(SmallFontBase(), "Hallo"));
    BuildFontLists(base, "Arial", 30);
    const Image large = Draw(base, "Hallo");
    EXPECT_FALSE(large == small);
    EXPECT_EQ(large, RenderInFrameView(*window_, [base] {
                  glListBase(base);
                  glRasterPos2f(0, 0);
                  glCallLists(5, GL_UNSIGNED_BYTE, "Hallo");
              }));
    glDeleteLists(base, 256);
}

TEST_F(GlyphSets, TextStartsAtThePixelItsWorldPositionMapsTo) {
    const GlyphTable glyphs = RasterizeWindows1252("Arial", 15);
    const GlyphBitmap& h = glyphs['H'];
    const struct { double x, y; } positions[] = {{0, 0}, {-15, 10}, {5, -3}, {-19.5, -15}};
    for (const auto& p : positions) {
        const QRect bounds = Draw(SmallFontBase(), "H", p.x, p.y).DarkBounds();
        EXPECT_EQ(bounds.left(), static_cast<int>(WorldToPixelX(p.x, kClient)) + h.left) << p.x;
        // Rows count upwards, so top() of the bounds is the glyph's lowest row. With the baseline
        // at row 400, a top of 11 and 11 rows, that is 400 + 11 - 11 = 400.
        EXPECT_EQ(bounds.top(), static_cast<int>(WorldToPixelY(p.y, kClient)) + h.top - h.rows)
            << p.y;
        EXPECT_EQ(bounds.height(), h.rows);
    }
}

TEST_F(GlyphSets, TextWhoseStartLiesOutsideTheViewDrawsNothing) {
    // The glyphs would reach well into the client, but the raster position is invalid.
    EXPECT_EQ(Draw(SmallFontBase(), "WWWWWWWW", -20.3, 0).CountDark(), 0);
    EXPECT_EQ(Draw(SmallFontBase(), "WWWWWWWW", 0, 16.2).CountDark(), 0);
}

TEST_F(GlyphSets, TextRunsPastTheRightEdgeAndIsCutOff) {
    const Image image = Draw(SmallFontBase(), std::string(200, 'W').c_str(), 15, 0);
    EXPECT_EQ(image.DarkBounds().right(), image.width - 1);
}

TEST_F(GlyphSets, NullAndEmptyTextDrawNothing) {
    EXPECT_EQ(Draw(SmallFontBase(), nullptr).CountDark(), 0);
    EXPECT_EQ(Draw(SmallFontBase(), "").CountDark(), 0);
}

TEST_F(GlyphSets, PrintAtRestoresBlendingAndLightingAndLeavesItsListBase) {
    for (const bool blend : {false, true})
        for (const bool light : {false, true}) {
            blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            light ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
            // A base that differs from the font's, so the check below can tell that PrintAt set
            // its own.
            glListBase(7);
            PrintAt(LargeFontBase(), "Wo", 0, 0);
            EXPECT_EQ(glIsEnabled(GL_BLEND), blend);
            EXPECT_EQ(glIsEnabled(GL_LIGHTING), light);
            GLint listBase = 0;
            glGetIntegerv(GL_LIST_BASE, &listBase);
            EXPECT_EQ(static_cast<GLuint>(listBase), LargeFontBase());
        }
    // Later tests draw in the same context and expect both switched off.
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
}

TEST_F(GlyphSets, TextIsDrawnWithBlendingOffEvenWhenItWasOn) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE); // would keep the background wherever it applies
    const Image image = Draw(SmallFontBase(), "W");
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(image, Draw(SmallFontBase(), "W"));
    // Two empty images would be equal as well, so this makes sure the letter was drawn.
    EXPECT_GT(image.CountDark(), 10);
}

} // namespace
