// PrintAt hands the driver only the glyphs that can reach the viewport, and
// those as one composed bitmap; the picture must be exactly what drawing
// every glyph gives.

#include "GLTestSupport.h"
#include "GLTools.h"
#include "PageQueries.h"
#include "Pages.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Every byte of the text through one glCallLists.
void PrintEveryGlyph(GLuint listBase, const std::string& text, double x, double y) {
    glListBase(listBase);
    glRasterPos2f(static_cast<GLfloat>(x), static_cast<GLfloat>(y));
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

Page PageContent(std::uint8_t code) {
    switch (code) {
    case kVersionPage:
        return VersionPage(QueryVersionFacts());
    case kBufferPage:
        return BufferPage(QueryBufferFacts());
    default:
        return MiscPage(QueryMiscLimits());
    }
}

// The frame FormPaint renders, read back from a drawable of the given size.
Image FrameAsDrawn(MainWindow& window, std::uint8_t code, QSize drawable) {
    window.SetPageCode(code);
    window.FormPaint();
    window.SetPageCode(kNoPage);
    return ReadClient(drawable);
}

Image FrameWithEveryGlyph(MainWindow& window, std::uint8_t code, QSize drawable) {
    return RenderInFrameView(
        window,
        [&window, code] {
            for (const TextItem& item : PrintOrder(PageContent(code)))
                PrintEveryGlyph(item.glyphs == GlyphSize::Large ? window.LargeFontBase()
                                                                : window.SmallFontBase(),
                                item.text, item.x, item.y);
        },
        drawable);
}

const std::uint8_t kPageCodes[] = {kVersionPage, kBufferPage, kMiscPage};

class PagesInClient : public ::testing::TestWithParam<QSize> {};

TEST_P(PagesInClient, LookExactlyAsWithEveryGlyphDrawn) {
    const QSize client = GetParam();
    auto window = ShowWindowWithClient(client);
    ASSERT_EQ(window->ClientPixelSize(), client);
    int darkPixels = 0;
    for (const std::uint8_t code : kPageCodes) {
        const Image expected = FrameWithEveryGlyph(*window, code, client);
        // The first frame builds the strings' lists, the second draws them again.
        for (const char* frame : {"first", "second"}) {
            const Image drawn = FrameAsDrawn(*window, code, client);
            EXPECT_EQ(drawn, expected) << "page " << int(code) << ", " << frame << " frame";
            darkPixels += drawn.CountDark();
        }
    }
    EXPECT_GT(darkPixels, 0); // in a wide client some pages lie wholly above the top
}

TEST_P(PagesInClient, DrawEachStringAsOneBitmap) {
    const QSize client = GetParam();
    auto window = ShowWindowWithClient(client);
    ASSERT_EQ(window->ClientPixelSize(), client);
    int strings = 0;
    for (const std::uint8_t code : kPageCodes)
        for (const TextItem& item : PrintOrder(PageContent(code))) {
            const GLuint base =
                item.glyphs == GlyphSize::Large ? window->LargeFontBase() : window->SmallFontBase();
            int drawn = 0;
            RenderInFrameView(*window, [&] {
                drawn = BitmapsDrawn([&] { PrintAt(base, item.text.c_str(), item.x, item.y); });
            });
            EXPECT_LE(drawn, 1) << item.text;
            strings += drawn;
        }
    EXPECT_GT(strings, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PagesInClient,
                         ::testing::Values(QSize(1280, 1000), QSize(1280, 300), QSize(1000, 800),
                                           QSize(240, 900), QSize(61, 47)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

TEST(HiddenClient, FramesLeaveTheSameBackBufferAsWithEveryGlyphDrawn) {
    auto window = ShowWindowWithClient({400, 300});
    window->hide();
    ASSERT_TRUE(WaitFor([&] { return window->ClientPixelSize() == QSize(0, 0); }));
    const QSize drawable =
        window->ChildWindow()->size() * window->ChildWindow()->devicePixelRatio();
    for (const std::uint8_t code : kPageCodes)
        EXPECT_EQ(FrameAsDrawn(*window, code, drawable),
                  FrameWithEveryGlyph(*window, code, drawable))
            << "page " << int(code);
}

class TextAtTheRightEdge : public SharedWindowTest<300, 200> {
  protected:
    static Image Draw(GLuint base, const std::string& text, double x, bool everyGlyph) {
        return RenderInFrameView(*window_, [&] {
            if (everyGlyph)
                PrintEveryGlyph(base, text, x, 0);
            else
                PrintAt(base, text.c_str(), x, 0);
        });
    }
};

TEST_F(TextAtTheRightEdge, IsCutExactlyAsTheDriverCutsIt) {
    // Glyphs reaching left of their pen (j, the florin sign 0x83), wide ones
    // and blanks, started at every quarter pixel over a few glyph widths.
    const std::string text = "Wj\x83 jW\x83.ij\x83W  j\x83WjW\x83jij\x83";
    const double worldPerPixel = 40.0 / kClient.width();
    for (const GLuint base : {SmallFontBase(), LargeFontBase()})
        for (int quarter = 0; quarter < 4 * 60; ++quarter) {
            const double x = 20.0 - worldPerPixel * (quarter / 4.0 + 30);
            ASSERT_EQ(Draw(base, text, x, false), Draw(base, text, x, true)) << x;
        }
}

class TextAtFractionalPositions : public SharedWindowTest<1280, 1000> {};

TEST_F(TextAtFractionalPositions, LooksExactlyAsWithEveryGlyphDrawn) {
    // Blanks, a code without a glyph, glyphs reaching left of their pen and
    // below the baseline, a long run that moves the pen across powers of two.
    const std::string texts[] = {"j\x83W \x81 .j", "Hallo Welt, \xFC\xDF  \x80",
                                 std::string(90, 'W') + "j"};
    // Just below and above whole pixels and the driver's epsilon, at pens of
    // every magnitude the window holds.
    const double fractions[] = {0,   1e-5, 5e-5,   9e-5,   1e-4,    1.1e-4,  0.25,
                                0.5, 0.7,  0.9998, 0.9999, 0.99991, 0.99995, 0.99999};
    const double wholes[] = {0, 1, 255, 511, 767, 1023, 1200};
    const QSize band(kClient.width(), 60);
    const double worldPerPixel = 40.0 / kClient.width();
    const double bottom = -20.0 * kClient.height() / kClient.width();
    int oneBitmap = 0, glyphByGlyph = 0;
    for (const std::string& text : texts)
        for (const GLuint base : {SmallFontBase(), LargeFontBase()})
            for (const double whole : wholes)
                for (const double fraction : fractions) {
                    const double x = -20 + (whole + fraction) * worldPerPixel;
                    const double y = bottom + (20 + fraction) * worldPerPixel;
                    std::pair<float, float> after, expectedAfter;
                    int bitmaps = 0;
                    const Image drawn = RenderInFrameView(
                        *window_,
                        [&] {
                            bitmaps = BitmapsDrawn([&] { PrintAt(base, text.c_str(), x, y); });
                            PrintAt(base, text.c_str(), x, y);
                            after = RasterPosition();
                        },
                        band);
                    const Image expected = RenderInFrameView(
                        *window_,
                        [&] {
                            PrintEveryGlyph(base, text, x, y);
                            expectedAfter = RasterPosition();
                        },
                        band);
                    ASSERT_EQ(drawn, expected) << text << " at pixel " << whole + fraction;
                    // Where every glyph is in view, the pen ends where the glyphs leave it.
                    if (expectedAfter.first < band.width() - 30) {
                        ASSERT_EQ(after, expectedAfter) << text << " at " << whole + fraction;
                    }
                    (bitmaps == 1 ? oneBitmap : glyphByGlyph)++;
                }
    EXPECT_GT(oneBitmap, 0);
    std::printf("strings drawn as one bitmap: %d, glyph by glyph: %d\n", oneBitmap, glyphByGlyph);
}

} // namespace
