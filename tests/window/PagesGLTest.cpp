/*
 * Renders whole pages in a real window and checks both where their text lands and whether the
 * values shown are true. Layout tests paint through RenderPage, turn each row's world height into
 * a band of pixel rows and look for dark pixels inside and outside these bands. Value tests
 * compare the facts queried from GL with independent sources: Qt's surface format, glxinfo on X11
 * and EGL on Wayland. The limit queries are also run with errors provoked on purpose. The queries
 * read the current context, which the shared window provides.
 */
#include "GLTestSupport.h"
#include "GLVersion.h"
#include "PageQueries.h"
#include "Pages.h"

#include <EGL/egl.h>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>
// After Qt's headers.
#include <GL/gl.h>

namespace {

constexpr QSize kClient{1000, 800};

// Rows (in world y) a glyph of the small or large set at baseline y can blacken.
struct Band {
    // Both ends are inclusive, and rows count upwards from the bottom of the image.
    int bottom, top;
};
Band BandOf(double y, QSize client, bool large) {
    const int baseline = static_cast<int>(WorldToPixelY(y, client));
    // A baseline in pixel row 400 gives 395 to 415 for the small set and 394 to 420 for the large
    // one, leaving room for descenders below. The band may reach past the image, so users of it
    // must clip.
    return large ? Band{baseline - 6, baseline + 20} : Band{baseline - 5, baseline + 15};
}

Image RenderPage(MainWindow& window, std::uint8_t code) {
    window.SetPageCode(code);
    window.FormPaint();
    // The window is shared, so the code is reset to keep this page out of later frames. The frame
    // just painted stays in the buffer and can still be read.
    window.SetPageCode(kNoPage);
    return ReadClient(window.ClientPixelSize());
}

// Works in two passes: each row's band must hold more than 20 dark pixels, then every pixel row
// outside all bands must hold none. The first height is taken as the headline in the large set, so
// the order of the list matters. Overlapping bands do no harm, since rows are only marked.
void ExpectTextOnlyInRows(const Image& image, const std::vector<double>& rows, QSize client) {
    std::vector<bool> inBand(image.height, false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Band band = BandOf(rows[i], client, i == 0);
        EXPECT_GT(image.CountDarkInRows(band.bottom, band.top), 20) << "row y = " << rows[i];
        for (int y = std::max(0, band.bottom); y <= std::min(image.height - 1, band.top); ++y)
            inBand[y] = true;
    }
    for (int y = 0; y < image.height; ++y) {
        if (!inBand[y]) {
            // ASSERT ends the check at the first stray row, so that one misplaced line does not
            // report a failure for each of its pixel rows.
            ASSERT_EQ(image.CountDarkInRows(y, y), 0) << "stray text in pixel row " << y;
        }
    }
}

// The headline's height, then each row's.
std::vector<double> RowHeights(const Page& page) {
    // The headline has to come first, because ExpectTextOnlyInRows gives the large band to index
    // 0.
    std::vector<double> heights{kHeadlineY};
    for (const PageRow& row : page.rows)
        heights.push_back(row.y);
    return heights;
}

class PagesOnScreen : public SharedWindowTest<1000, 800> {};

TEST_F(PagesOnScreen, EachPageDrawsItsRowsInTheirBandsAndNothingElse) {
    // The page built from empty facts supplies only the row heights; the text on screen comes from
    // the window's real values. Both must therefore have the same rows at the same heights.
    ExpectTextOnlyInRows(RenderPage(*window_, kVersionPage), RowHeights(VersionPage({})), kClient);
    ExpectTextOnlyInRows(RenderPage(*window_, kBufferPage), RowHeights(BufferPage({})), kClient);
    ExpectTextOnlyInRows(RenderPage(*window_, kMiscPage), RowHeights(MiscPage({})), kClient);
}

TEST_F(PagesOnScreen, UnknownCodesShowAnEmptyFrame) {
    for (std::uint8_t code : {0, 2, 10, 12, 20, 22, 255})
        EXPECT_EQ(RenderPage(*window_, code).CountDark(), 0) << int(code);
}

TEST_F(PagesOnScreen, ExtensionStringRunsOnToTheRightEdge) {
    const Image image = RenderPage(*window_, kVersionPage);
    // Looks only at the last 30 columns, 970 to 999, of the row at height 5: dark pixels there
    // mean the string was long enough to reach the edge.
    const Band extensions = BandOf(5, kClient, false);
    int darkAtEdge = 0;
    for (int y = extensions.bottom; y <= extensions.top; ++y)
        for (int x = image.width - 30; x < image.width; ++x)
            darkAtEdge += image.IsDark(x, y);
    EXPECT_GT(darkAtEdge, 0);
}

TEST_F(PagesOnScreen, BufferPageShowsTheGrantedFramebuffer) {
    const BufferFacts facts = QueryBufferFacts();
    // A created context reports the format it was given, which may differ from the one requested.
    const QSurfaceFormat granted = window_->Context()->format();
    EXPECT_EQ(facts.red, granted.redBufferSize());
    EXPECT_EQ(facts.green, granted.greenBufferSize());
    EXPECT_EQ(facts.blue, granted.blueBufferSize());
    EXPECT_EQ(facts.alpha, granted.alphaBufferSize());
    EXPECT_EQ(facts.depth, granted.depthBufferSize());
    EXPECT_EQ(facts.stencil, granted.stencilBufferSize());
    EXPECT_EQ(facts.accumRed + facts.accumGreen + facts.accumBlue + facts.accumAlpha, 0)
        << "no accumulation buffer asked for";
}

// The X visual of a native window; 0 when not on X11.
unsigned VisualOf(const QWindow& window) {
    // Qt returns null here when the application runs on another platform, and callers take the
    // resulting 0 as a sign to skip.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return 0;
    const auto cookie = xcb_get_window_attributes(x11->connection(), window.winId());
    // xcb allocates the reply with malloc and leaves it to the caller, hence free as the deleter.
    // A failed request gives a null reply and also ends in 0.
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> reply(
        xcb_get_window_attributes_reply(x11->connection(), cookie, nullptr), &free);
    return reply ? reply->visual : 0;
}

// glxinfo's description of one visual, e.g. "redSize=8 ... depthSize=32 stencilSize=0".
QString GlxinfoVisual(unsigned visual) {
    QProcess glxinfo;
    glxinfo.start("glxinfo", {"-v"});
    // Also false when glxinfo is not installed. The empty result makes the caller's assertion fail
    // rather than skip the test.
    if (!glxinfo.waitForFinished(Scaled(20000)))
        return {};
    const QString out = QString::fromLocal8Bit(glxinfo.readAllStandardOutput());
    // The ID is written in hex without padding. The blank after it matters: for visual 0x21 the
    // text "Visual ID: 21 " does not match an entry 21c.
    const QString header = QString("Visual ID: %1 ").arg(visual, 0, 16);
    const qsizetype start = out.indexOf(header);
    if (start < 0)
        return {};
    // The block ends where the next visual begins, so that a value missing here is not picked up
    // from a neighbour.
    return out.mid(start, out.indexOf("Visual ID:", start + header.size()) - start);
}

// Names such as redSize occur under both "rgba:" and "accum:", so the search starts at the
// section's heading and takes the first match after it. A missing key gives -1, which cannot be
// mistaken for a real size of 0.
int GlxinfoValue(const QString& block, const QString& section, const QString& key) {
    const qsizetype from = section.isEmpty() ? 0 : block.indexOf(section);
    const QRegularExpression pattern("\\b" + key + "=(\\d+)");
    const auto match = pattern.match(block, from);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST_F(PagesOnScreen, BufferPageAgreesWithGlxinfoOnOurWindowsVisual) {
    const unsigned visual = VisualOf(*window_->ChildWindow());
    if (visual == 0)
        GTEST_SKIP() << "not on X11";
    const QString block = GlxinfoVisual(visual);
    ASSERT_FALSE(block.isEmpty()) << "glxinfo -v does not list visual " << visual;
    const BufferFacts f = QueryBufferFacts();
    const struct {
        const char* section;
        const char* key;
        int value;
    } rows[] = {{"rgba:", "redSize", f.red},         {"rgba:", "greenSize", f.green},
                {"rgba:", "blueSize", f.blue},       {"rgba:", "alphaSize", f.alpha},
                {"", "depthSize", f.depth},          {"", "stencilSize", f.stencil},
                {"accum:", "redSize", f.accumRed},   {"accum:", "greenSize", f.accumGreen},
                {"accum:", "blueSize", f.accumBlue}, {"accum:", "alphaSize", f.accumAlpha},
                {"", "auxBuffers", f.auxBuffers}};
    for (const auto& row : rows)
        EXPECT_EQ(GlxinfoValue(block, row.section, row.key), row.value) << row.section << row.key;
}

// EGL's own description of the configuration the window surface was made
// with: a cross-check that does not go through Qt or GL.
TEST_F(PagesOnScreen, BufferPageShowsTheEGLConfigOnWayland) {
    auto* egl = window_->Context()->nativeInterface<QNativeInterface::QEGLContext>();
    // Both conditions are needed: the interface is null without an EGL context, and an X11 context
    // may use EGL too.
    if (!OnWayland() || !egl)
        GTEST_SKIP() << "Wayland only: on X11 the context comes from GLX";
    const auto attribute = [egl](EGLint name) {
        // A failed query leaves this -1 in place, which then shows up as a mismatch instead of
        // passing as a size.
        EGLint value = -1;
        eglGetConfigAttrib(egl->display(), egl->config(), name, &value);
        return value;
    };
    const BufferFacts facts = QueryBufferFacts();
    EXPECT_EQ(facts.red, attribute(EGL_RED_SIZE));
    EXPECT_EQ(facts.green, attribute(EGL_GREEN_SIZE));
    EXPECT_EQ(facts.blue, attribute(EGL_BLUE_SIZE));
    EXPECT_EQ(facts.alpha, attribute(EGL_ALPHA_SIZE));
    EXPECT_EQ(facts.depth, attribute(EGL_DEPTH_SIZE));
    EXPECT_EQ(facts.stencil, attribute(EGL_STENCIL_SIZE));
    std::printf("EGL config %d: R%d G%d B%d A%d depth %d stencil %d\n", attribute(EGL_CONFIG_ID),
                facts.red, facts.green, facts.blue, facts.alpha, facts.depth, facts.stencil);
}

TEST_F(PagesOnScreen, MiscPageAuxiliaryRowEqualsTheBufferPageRow) {
    const Page misc = MiscPage(QueryMiscLimits());
    const Page buffer = BufferPage(QueryBufferFacts());
    // Makes sure that index 3 is still the auxiliary row before its value is compared; at() throws
    // if the page has fewer rows.
    ASSERT_NE(buffer.rows.at(3).label.find("Auxiliary"), std::string::npos);
    EXPECT_EQ(misc.rows.back().value, buffer.rows.at(3).value);
}

// A row the context does not know is left out; neither its error nor one
// pending before costs another row or stays behind for the next query.
TEST_F(PagesOnScreen, LimitQueriesLeaveNoErrorBehindAndLoseNoRow) {
    // A row whose enum the context does not know, so querying it raises a GL error.
    const LimitRow unknown{"unknown", "GL_UNKNOWN",       0xFFFF, 1, LimitType::Integer, 10, "",
                           false,     LimitBetter::Higher};
    const LimitRow* textureSize = FindLimit("max_texture_size");
    glEnable(0xFFFF); // leaves GL_INVALID_ENUM pending
    const LimitRow* viewport = FindLimit("max_viewport_dims");
    // The unknown row stands once between two good ones and once at the end. This shows that its
    // error neither spoils the row after it nor remains once the query returns.
    const LimitValues limits = QueryLimits({textureSize, &unknown, viewport, &unknown});
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Only the two known rows come back, in the order asked for and pointing at the same table
    // entries.
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_EQ(limits[0].row, textureSize);
    EXPECT_GE(std::get<long long>(limits[0].values.at(0)), 1024);
    EXPECT_EQ(limits[1].row, viewport);
    EXPECT_EQ(limits[1].values.size(), 2u);

    glEnable(0xFFFF);
    const LimitValues supported = QuerySupportedLimits();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Every row the context's version and extensions make valid is answered
    // (the assembly programs' too, where the context offers them).
    const LimitContext context = QueryLimitContext();
    // Counts the table rows that should apply to this context, so the expected number follows the
    // driver instead of being fixed.
    const auto valid =
        std::count_if(LimitTable().begin(), LimitTable().end(),
                      [&](const LimitRow& row) { return LimitApplies(row, context); });
    EXPECT_EQ(supported.size(), size_t(valid));
    // The version is compared as a whole number, so 45 stands for 4.5; an unknown version is
    // passed on as an empty string.
    if (GLVersionNumber(QueryVersionFacts().version.value_or("")) >= 45) {
        EXPECT_GE(supported.size(), size_t(150));
    }
    const LimitValue* workGroups = FindValue(supported, "max_compute_work_group_count");
    ASSERT_NE(workGroups, nullptr);
    for (const LimitNumber& count : workGroups->values)
        EXPECT_GE(std::get<long long>(count), 65535);
}

TEST(PagesWide, HeadlineAboveTheTopEdgeIsGoneWhileTheFirstRowStays) {
    const QSize wide(1200, 500); // wider than 2:1: y runs only to 8.33
    // Needs a window of its own, because the shared one has a fixed size and shape. The bands must
    // be computed with this size too, since the visible world range depends on it.
    auto window = ShowWindowWithClient(wide);
    const Image image = RenderPage(*window, kBufferPage);
    const Band firstRow = BandOf(8, wide, false);
    EXPECT_GT(image.CountDarkInRows(firstRow.bottom, firstRow.top), 20);
    EXPECT_EQ(image.CountDarkInRows(firstRow.top + 1, image.height - 1), 0);
}

} // namespace
