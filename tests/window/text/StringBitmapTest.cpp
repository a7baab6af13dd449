#include "StringBitmap.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

GlyphBitmap Glyph(int width, int rows, int left, int top, int advance,
                  std::vector<unsigned char> bits) {
    return {true, width, rows, left, top, advance, std::move(bits)};
}

// A few glyphs with the traits that matter: a bearing left of the pen and a
// descender (j), pixels beyond the advance (W), a blank, a code without any
// glyph, and a wide glyph for long pen moves.
GlyphTable TestGlyphs() {
    GlyphTable glyphs;
    glyphs['j'] = Glyph(3, 4, -1, 2, 2, {0b11000000, 0b00100000, 0b00100000, 0b00100000});
    glyphs['W'] = Glyph(9, 2, 0, 2, 7, {0b10001000, 0b10000000, 0b01010101, 0b00000000});
    glyphs['.'] = Glyph(1, 1, 1, 1, 3, {0b10000000});
    glyphs[' '] = Glyph(0, 0, 0, 0, 4, {});
    glyphs['M'] = Glyph(12, 3, 2, 3, 500, {0xFF, 0xF0, 0x80, 0x10, 0xFF, 0xF0});
    return glyphs;
}

bool Bit(const GlyphBitmap& glyph, int column, int row) {
    const int rowBytes = (glyph.width + 7) / 8;
    return glyph.bits[row * rowBytes + column / 8] & (0x80 >> (column % 8));
}

// The window pixels a bitmap sets when the driver draws it at raster (x, y).
void Draw(const GlyphBitmap& glyph, float x, float y, Pixels& pixels) {
    if (glyph.width == 0 || glyph.rows == 0)
        return;
    const int left = BitmapCorner(x, static_cast<float>(-glyph.left));
    const int bottom = BitmapCorner(y, static_cast<float>(glyph.rows - glyph.top));
    for (int row = 0; row < glyph.rows; ++row)
        for (int column = 0; column < glyph.width; ++column)
            if (Bit(glyph, column, row))
                pixels.insert({left + column, bottom + row});
}

struct Drawn {
    Pixels pixels;
    float penAfter;
};

Drawn GlyphByGlyph(const GlyphTable& glyphs, const std::string& text, float x, float y) {
    Drawn drawn{{}, x};
    for (const unsigned char code : text) {
        Draw(glyphs[code], drawn.penAfter, y, drawn.pixels);
        drawn.penAfter += static_cast<float>(glyphs[code].advance);
    }
    return drawn;
}

Drawn AsOneBitmap(const GlyphBitmap& bitmap, float x, float y) {
    Drawn drawn{{}, x + static_cast<float>(bitmap.advance)};
    Draw(bitmap, x, y, drawn.pixels);
    return drawn;
}

StringBitmap Compose(const GlyphTable& glyphs, const std::string& text) {
    return ComposeString(glyphs, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TEST(BitmapCorner, FloorsThePositionPlusATenThousandthLessTheOrigin) {
    EXPECT_EQ(BitmapCorner(10.0f, 0.0f), 10);
    EXPECT_EQ(BitmapCorner(10.7f, 0.0f), 10);
    EXPECT_EQ(BitmapCorner(10.99995f, 0.0f), 11);
    EXPECT_EQ(BitmapCorner(10.5f, 2.0f), 8);
    EXPECT_EQ(BitmapCorner(10.5f, -1.0f), 11);
    EXPECT_EQ(BitmapCorner(-0.5f, 0.0f), -1);
}

TEST(ComposeString, SpansEveryGlyphFromTheFirstPenPosition) {
    const StringBitmap composed = Compose(TestGlyphs(), "jW.");
    // j from column -1, W from 2 to 11, '.' at 2 + 7 + 1; j's descender 2 below.
    EXPECT_EQ(composed.bitmap.left, -1);
    EXPECT_EQ(composed.bitmap.width, 12);
    EXPECT_EQ(composed.bitmap.top, 2);
    EXPECT_EQ(composed.bitmap.rows, 4);
    EXPECT_EQ(composed.bitmap.advance, 12);
    EXPECT_EQ(composed.bitmap.bits.size(), 2u * 4u);
    ASSERT_EQ(composed.glyphs.size(), 3u);
}

TEST(ComposeString, BlanksAndMissingGlyphsOnlyMoveThePen) {
    const GlyphTable glyphs = TestGlyphs();
    const StringBitmap blanks = Compose(glyphs, "  \x81 ");
    EXPECT_EQ(blanks.bitmap.width, 0);
    EXPECT_EQ(blanks.bitmap.rows, 0);
    EXPECT_TRUE(blanks.bitmap.bits.empty());
    EXPECT_EQ(blanks.bitmap.advance, 12);
    EXPECT_EQ(Compose(glyphs, " W").bitmap.left, 4);
    EXPECT_EQ(Compose(glyphs, "\x81W").bitmap.left, 0);
}

// At any raster position where the composed bitmap is taken to place like its
// glyphs, it sets the same pixels and leaves the pen at the same place; at a
// position where it would not, it is not taken.
TEST(ComposeString, IsTakenExactlyWhereItDrawsLikeItsGlyphs) {
    const GlyphTable glyphs = TestGlyphs();
    const std::string texts[] = {"jW. j", "W  .jW", "MjMjM.M W", "\x81j \x81"};
    const float fractions[] = {0.0f,     0.25f,     0.5f,  0.9999f, 0.99990004f, 0.99991f, 0.99995f,
                               0.99999f, 0.999999f, 1e-5f, 1e-4f,   0.12345678f, 0.7f};
    int taken = 0, refused = 0;
    for (const std::string& text : texts) {
        const StringBitmap composed = Compose(glyphs, text);
        for (const float whole : {0.0f, 3.0f, 255.0f, 511.0f, 1023.0f, 1500.0f, 2047.0f, 4095.0f})
            for (const float fraction : fractions)
                for (const float y : {100.0f, 767.9999f}) {
                    const float x = whole + fraction;
                    const Drawn expected = GlyphByGlyph(glyphs, text, x, y);
                    const Drawn actual = AsOneBitmap(composed.bitmap, x, y);
                    const bool same =
                        expected.pixels == actual.pixels && expected.penAfter == actual.penAfter;
                    const bool placesAlike = PlacesLikeItsGlyphs(composed, x, y);
                    ASSERT_EQ(placesAlike, same) << text << " at " << x << "," << y;
                    (placesAlike ? taken : refused)++;
                }
    }
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0); // the pen's rounding does matter somewhere
}

TEST(ComposeString, IsAlwaysTakenAtWholeAndQuarterPixels) {
    const GlyphTable glyphs = TestGlyphs();
    const StringBitmap composed = Compose(glyphs, "jW. jMW\x81j.");
    for (int quarter = 0; quarter < 4 * 2000; quarter += 3)
        ASSERT_TRUE(PlacesLikeItsGlyphs(composed, quarter / 4.0f, 500.25f)) << quarter / 4.0;
}

TEST(ComposeString, IsNotTakenAtAPositionThatIsNotANumber) {
    const StringBitmap composed = Compose(TestGlyphs(), "jW");
    EXPECT_FALSE(PlacesLikeItsGlyphs(composed, NAN, 10.0f));
    EXPECT_FALSE(PlacesLikeItsGlyphs(composed, 10.0f, INFINITY));
}

} // namespace
