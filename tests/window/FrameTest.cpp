#include "GLTestSupport.h"

#include "Application.h"
#include "GLBinding.h"
#include "ViewBounds.h"

#include <QOpenGLContext>
#include <QWindow>
#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(Frame, ClearsTheWholeClientToPaleYellow) {
    const QSize client(1000, 800);
    auto window = ShowWindowWithClient(client);
    ASSERT_NE(window->Context(), nullptr);
    window->FormPaint();
    const Image image = ReadClient(client);
    int off = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = image.At(x, y);
            off += std::abs(p[0] - 255) > 1 || std::abs(p[1] - 255) > 1 || std::abs(p[2] - 230) > 1;
        }
    EXPECT_EQ(off, 0);
}

TEST(Frame, ContextHasTheRequestedFramebufferAndALegacyProfile) {
    auto window = ShowWindowWithClient({400, 300});
    ASSERT_NE(window->Context(), nullptr);
    EXPECT_NE(window->Context()->format().profile(), QSurfaceFormat::CoreProfile);
    GLboolean doubleBuffered = GL_FALSE; // asked of GL: Qt leaves it open for EGL contexts
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_TRUE(doubleBuffered);
    GLint bits[4] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
    for (GLint b : bits)
        EXPECT_EQ(b, 8);
    GLint depth = 0, stencil = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(stencil, 0);
    // Fixed-function state is there, as a legacy context has it.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Frame, ResizeShowsInTheNextFrameWithoutStretchingGlyphs) {
    auto window = ShowWindowWithClient({1000, 800});
    const Image wide = RenderText(*window, window->LargeFontBase(), "W", 0, 0);
    window->resize(window->size() - QSize(400, 300));
    ASSERT_TRUE(WaitFor([&] { return window->ClientPixelSize() == QSize(600, 500); }));
    const Image narrow = RenderText(*window, window->LargeFontBase(), "W", 0, 0);
    EXPECT_EQ(narrow.width, 600);
    EXPECT_EQ(wide.DarkBounds().size(), narrow.DarkBounds().size());
}

TEST(Frame, HiddenClientRendersAZeroSizedFrameWithoutErrors) {
    auto window = ShowWindowWithClient({400, 300});
    window->hide();
    ASSERT_TRUE(WaitFor([&] { return window->ClientPixelSize() == QSize(0, 0); }));
    window->SetPageCode(kVersionPage);
    window->FormPaint();
    window->SetPageCode(kNoPage);
    window->show();
    EXPECT_TRUE(WaitFor([&] { return window->ClientPixelSize() == QSize(400, 300); }));
    window->FormPaint();
    EXPECT_EQ(ReadClient({400, 300}).CountDark(), 0);
}

TEST(Frame, DrawsWithItsOwnContextWhateverContextIsCurrent) {
    const QSize client(400, 300);
    auto window = ShowWindowWithClient(client);
    ASSERT_NE(window->Context(), nullptr);
    QOpenGLContext other;
    ASSERT_TRUE(other.create());
    QWindow otherWindow;
    otherWindow.setSurfaceType(QSurface::OpenGLSurface);
    otherWindow.resize(64, 64);
    otherWindow.create();
    ASSERT_TRUE(other.makeCurrent(&otherWindow));
    window->SetPageCode(kVersionPage);
    window->FormPaint();
    window->SetPageCode(kNoPage);
    EXPECT_EQ(QOpenGLContext::currentContext(), window->Context());
    EXPECT_GT(ReadClient(client).CountDark(), 100) << "the page went to the other context";
}

// A window shown without a frame yet: its exposures paint nothing until it
// is shown, so that the test has it draw the very first frame.
std::unique_ptr<MainWindow> ShowWithoutFrames(QSize client, std::uint8_t page = kNoPage) {
    auto window = std::make_unique<MainWindow>(page);
    auto paint = std::exchange(window->ChildWindow()->onExposed, nullptr);
    window = ShowWindowWithClient(client, std::move(window));
    window->ChildWindow()->onExposed = std::move(paint);
    return window;
}

// The frame an exposure paints.
void PaintExposed(MainWindow& window) {
    window.ChildWindow()->onExposed();
}

TEST(Frame, TheFirstEmptyFrameLeavesTheGlyphSetsUntilAfterIt) {
    auto window = ShowWithoutFrames({400, 300});
    ASSERT_NE(window->Context(), nullptr);
    EXPECT_FALSE(window->GlyphSetsBuilt());
    PaintExposed(*window);
    EXPECT_FALSE(window->GlyphSetsBuilt()) << "the first frame waited for the glyph sets";
    EXPECT_TRUE(WaitFor([&] { return window->GlyphSetsBuilt(); }, 2000));
}

// Each page in the first frames, drawn with glyph sets built for them on the
// spot (no event is handled in between), against the same page chosen after
// the sets were built behind an empty first frame. The frame just after the
// first is read: the first one's back buffer is gone with its swap.
TEST(Frame, APageInTheFirstFramesLooksAsAfterTheGlyphSetsWereBuilt) {
    const QSize client(1000, 800);
    auto later = ShowWindowWithClient(client);
    ASSERT_TRUE(WaitFor([&] { return later->GlyphSetsBuilt(); }, 2000));
    for (const std::uint8_t page : {kVersionPage, kBufferPage, kMiscPage}) {
        SCOPED_TRACE(int(page));
        auto first = ShowWithoutFrames(client, page);
        ASSERT_FALSE(first->GlyphSetsBuilt());
        PaintExposed(*first);
        first->FormPaint();
        const Image firstFrames = ReadClient(client);
        EXPECT_GT(firstFrames.CountDark(), 500);
        later->SetPageCode(page);
        later->FormPaint();
        later->FormPaint();
        EXPECT_TRUE(firstFrames == ReadClient(client));
    }
}

TEST(Frame, AFrameWhoseContextCannotBeMadeCurrentIsSkippedAndSaysSoOnce) {
    auto window = ShowWindowWithClient({400, 300});
    ASSERT_NE(window->Context(), nullptr);
    // The child window, still shown, turned into one that GL cannot draw to.
    QOpenGLContext::currentContext()->doneCurrent();
    window->ChildWindow()->setSurfaceType(QSurface::RasterSurface);
    MessageBoxCatcher boxes;
    {
        WarningCatcher qtWarnings;
        for (int frame = 0; frame < 3; ++frame)
            Guarded([&] { window->FormPaint(); });
    }
    window->ChildWindow()->setSurfaceType(QSurface::OpenGLSurface);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr) << "a skipped frame draws nothing";
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(boxes.Texts()[0].startsWith("QOpenGLContext::makeCurrent failed"))
        << boxes.Texts()[0].toStdString();
}

// Restores the floating-point environment (flags and traps) at the end of its scope.
class FloatingPointScope {
  public:
    FloatingPointScope() { fegetenv(&saved_); }
    ~FloatingPointScope() { fesetenv(&saved_); }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

  private:
    std::fenv_t saved_;
};

TEST(ViewBounds, ZeroSizedClientGivesNonFiniteBoundsWithoutATrap) {
    FloatingPointScope restored;
    // Even with traps switched on and an x87 "invalid" flag pending (as after
    // formatting a NaN), initialising the GL binding masks them.
    volatile long double zero = 0.0L;
    volatile long double invalid = zero / zero;
    (void)invalid;
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    GLDriver::InitOpenGL();
    const ViewBounds view = ComputeViewBounds(0, 0);
    EXPECT_TRUE(std::isnan(view.bottom));
    EXPECT_TRUE(std::isnan(view.top));
    EXPECT_EQ(view.left, -20.0);
}

} // namespace
