#include "VisibleGlyphs.h"
#include "CaseName.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

GlyphTable EvenGlyphs(int advance, int left) {
    GlyphTable glyphs;
    for (GlyphBitmap& glyph : glyphs) {
        glyph.present = true;
        glyph.advance = advance;
        glyph.width = 3;
        glyph.rows = 3;
        glyph.left = left;
    }
    glyphs[' '].width = glyphs[' '].rows = 0;
    glyphs[' '].left = -50; // draws nothing, so its bearing cannot matter
    return glyphs;
}

struct EdgeCase {
    const char* what;
    int left;
    double penX;
    int rightEdge;
    size_t expected;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.what;
}

class GlyphsBeforeEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(GlyphsBeforeEdgeTest, KeepsEveryGlyphThatCanReachLeftOfTheEdge) {
    const EdgeCase& c = GetParam();
    const auto metrics = MeasureGlyphSet(EvenGlyphs(10, c.left));
    ASSERT_TRUE(metrics);
    const std::string text = "abcdefghij";
    EXPECT_EQ(GlyphsBeforeEdge(*metrics, reinterpret_cast<const unsigned char*>(text.data()),
                               text.size(), c.penX, c.rightEdge),
              c.expected)
        << c.what;
}

// Pens at 0, 10, 20, ...; a glyph is kept while pen + left < edge + 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphsBeforeEdgeTest,
    ::testing::Values(EdgeCase{"first column just left of the edge", 0, 0.5, 31, 4},
                      EdgeCase{"first column on the edge: a pixel of room for rounding", 0, 0, 30,
                               4},
                      EdgeCase{"first column a pixel past the edge", 0, 0, 29, 3},
                      EdgeCase{"well past the edge", 0, 0, 25, 3},
                      EdgeCase{"negative bearing reaches back", -3, 0, 27, 4},
                      EdgeCase{"positive bearing gives no shortcut", 2, 0, 27, 3},
                      EdgeCase{"whole text before the edge", 0, 0, 1000, 10},
                      EdgeCase{"pen already past the edge", 0, 40, 30, 0},
                      EdgeCase{"pen not a number", 0, NAN, 30, 0},
                      EdgeCase{"pen infinite", 0, -INFINITY, 30, 0}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST(MeasureGlyphSet, IgnoresBearingsOfGlyphsWithoutPixels) {
    EXPECT_EQ(MeasureGlyphSet(EvenGlyphs(10, -1))->minLeft, -1);
    EXPECT_EQ(MeasureGlyphSet(EvenGlyphs(10, 4))->minLeft, 0);
}

TEST(MeasureGlyphSet, RefusesASetWhoseGlyphsMoveThePenBack) {
    GlyphTable glyphs = EvenGlyphs(10, 0);
    glyphs['x'].advance = -1;
    EXPECT_FALSE(MeasureGlyphSet(glyphs));
}

} // namespace
