// The page text on a screen of any scale: the glyph sets are built at their
// size times the client area's device pixel ratio. ctest runs these at ratio
// 1 with the rest of the suite, where nothing may change, and again under
// QT_SCALE_FACTOR=2 and on a weston output of scale 2, telling the ratio
// they must find in TALMIRO_TEST_RATIO (or QT_SCALE_FACTOR).

#include "GLTestSupport.h"
#include "GLTools.h"
#include "PageQueries.h"
#include "Pages.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class HiDpi : public SharedWindowTest<1200, 900> {
  protected:
    static qreal Ratio() { return window_->ChildWindow()->devicePixelRatio(); }

    // The text drawn with a glyph set built at the size it has at ratio 1.
    static QRect BoundsAtRatioOne(int size, const std::string& text, double x, double y) {
        const GLuint reference = glGenLists(256);
        BuildFontLists(reference, "Arial", size);
        const QRect bounds = RenderText(*window_, reference, text.c_str(), x, y).DarkBounds();
        glDeleteLists(reference, 256);
        return bounds;
    }
};

// The dark pixels of the image at or above world height y.
QRect BoundsAbove(Image image, double y, QSize client) {
    const int split = static_cast<int>(WorldToPixelY(y, client));
    std::fill(image.rgb.begin(), image.rgb.begin() + static_cast<long>(split) * image.width * 3,
              255);
    return image.DarkBounds();
}

// Within 2 % of the ratio-1 width times the ratio, and within two pixels of
// the height: the font is hinted anew at each size, so glyphs do not scale
// exactly.
void ExpectScaled(const QRect& scaled, const QRect& atOne, qreal ratio) {
    ASSERT_FALSE(atOne.isEmpty());
    EXPECT_NEAR(scaled.width(), atOne.width() * ratio, 0.02 * atOne.width() * ratio)
        << "at ratio 1: " << atOne.width() << " pixels wide";
    EXPECT_NEAR(scaled.height(), atOne.height() * ratio, 2 * ratio)
        << "at ratio 1: " << atOne.height() << " pixels high";
}

TEST_F(HiDpi, RunsAtTheRatioItWasStartedFor) {
    QByteArray expected = qgetenv("TALMIRO_TEST_RATIO");
    if (expected.isEmpty())
        expected = qgetenv("QT_SCALE_FACTOR");
    EXPECT_EQ(Ratio(), expected.isEmpty() ? 1.0 : expected.toDouble());
}

TEST_F(HiDpi, BufferPageHeadlineKeepsItsSizeRelativeToTheWindow) {
    window_->SetPageCode(kBufferPage);
    window_->FormPaint();
    window_->SetPageCode(kNoPage);
    const Page page = BufferPage(QueryBufferFacts());
    const double betweenHeadlineAndFirstRow = (kHeadlineY + page.rows.front().y) / 2;
    const QRect headline = BoundsAbove(ReadClient(kClient), betweenHeadlineAndFirstRow, kClient);
    ExpectScaled(headline, BoundsAtRatioOne(20, page.headline, kHeadlineX, kHeadlineY), Ratio());
}

TEST_F(HiDpi, BothGlyphSetsFollowTheRatio) {
    const std::string label = BufferPage({}).rows.front().label;
    const struct {
        GLuint base;
        int size;
    } sets[] = {{SmallFontBase(), 15}, {LargeFontBase(), 20}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.size);
        const QRect scaled = RenderText(*window_, set.base, label.c_str(), kLabelX, 0).DarkBounds();
        ExpectScaled(scaled, BoundsAtRatioOne(set.size, label, kLabelX, 0), Ratio());
    }
}

} // namespace
