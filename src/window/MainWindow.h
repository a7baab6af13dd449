#pragma once
// The main window: the menu bar with its page actions, the 100 ms frame
// timer and the GL child window below the menu bar that the frames are
// rendered into. It owns the rendering context, the glyph sets and the code
// of the page the frames show.

#include "PageCodes.h"
#include "Pages.h"

#include <GL/gl.h>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <memory>

class QOpenGLContext;

// The native window below the menu bar that the frames are rendered into.
class GLChildWindow : public QWindow {
  public:
    // Paints a frame each time the window is exposed.
    std::function<void()> onExposed;

  protected:
    void exposeEvent(QExposeEvent* event) override;
};

class MainWindow : public QMainWindow {
  public:
    explicit MainWindow(std::uint8_t pageCode = kNoPage, QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The page the frames show; the menu's page actions set it, and the next
    // frame shows it.
    std::uint8_t PageCode() const { return pageCode_; }
    void SetPageCode(std::uint8_t code) { pageCode_ = code; }

    // Clears the client area, sets up the view, draws the page and presents it.
    void FormPaint();

    // How many frames were asked for so far (by the timer and by exposures),
    // drawn or skipped. Where TALMIRO_TEST_FRAMES is set, the window also
    // publishes the count as its X property _TALMIRO_FRAMES: tests from
    // outside wait for frames instead of for time.
    unsigned FrameCount() const { return frameCount_; }

    // Opens maximised; on an X server without a window manager, where nobody
    // answers that request, the window is placed on the work area itself.
    void OpenMaximized();

    // Size of the client area in device pixels; 0 x 0 while it cannot be
    // seen (minimised or not yet shown).
    QSize ClientPixelSize() const;

    // The rendering context; null where none could be created.
    QOpenGLContext* Context() const { return context_.get(); }
    GLChildWindow* ChildWindow() const { return childWindow_; }
    QTimer& FrameTimer() { return frameTimer_; }
    // The bases of the two glyph sets the pages are drawn with. A frame
    // builds the sets it needs; those it did not need are built once the
    // event loop is idle after it, so that the first frame waits for none it
    // does not draw with. These build the set first where that has not
    // happened yet: the window's context must be current then.
    GLuint SmallFontBase() { return GlyphSetBase(GlyphSize::Small); }
    GLuint LargeFontBase() { return GlyphSetBase(GlyphSize::Large); }
    GLuint GlyphSetBase(GlyphSize size);
    // Whether both sets are built for the current device pixel ratio.
    bool GlyphSetsBuilt() const;

  private:
    void AddMenuItems();
    void SetUpRenderingContext();
    void DrawPage();
    void FollowDevicePixelRatio();
    void BuildGlyphSetsLater();
    void BuildMissingGlyphSets();
    // Makes the context current for a frame; false when the frame is to be
    // skipped. The first frame skipped throws, so that the user is told once.
    bool MakeFrameCurrent();
    // Whether the client area is larger than the screens together, in device
    // pixels: a frame for it would take the driver gigabytes, and Qt's X11
    // layer cannot send one of 32767 x 32767 pixels (another program may size
    // the window so: xdotool windowsize). Such a frame is skipped, and
    // FitOnScreens sizes the window to the screens again, saying so once.
    bool ClientBeyondScreens() const;
    void FitOnScreens();
    void TellBeyondScreens(qint64 width, qint64 height); // once


    std::uint8_t pageCode_;
    GLChildWindow* childWindow_; // owned by its container, a child widget
    std::unique_ptr<QOpenGLContext> context_;
    QTimer frameTimer_;
    struct GlyphSet {
        GLuint base = 0;
        int size = 0; // pixels at a device pixel ratio of 1
        bool built = false;
    };
    GlyphSet glyphSets_[2]; // by GlyphSize
    qreal glyphRatio_ = 0;  // the device pixel ratio the glyph sets are for
    qreal glyphScale_ = 1;  // the scale their sizes are multiplied by
    // A build for this ratio failed: the others are not tried, so that a
    // missing font is told once, and the frames go on without text.
    bool glyphBuildFailed_ = false;
    bool glyphBuildPending_ = false;
    bool frameSkipTold_ = false;
    bool beyondScreensTold_ = false;
    bool bindSurface_ = false; // the next frame binds the context to the surface anew
    unsigned frameCount_ = 0;
    std::uint32_t frameCountProperty_ = 0; // where the frames are published (tests only)
};
