#pragma once
// The main window: the menu bar with its page actions, the 100 ms frame
// timer and the GL child window below the menu bar that the frames are
// rendered into. It owns the rendering context, the glyph sets and the code
// of the page the frames show.

#include "PageCodes.h"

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
    // The bases of the two glyph sets the pages are drawn with.
    GLuint SmallFontBase() const { return smallFontBase_; }
    GLuint LargeFontBase() const { return largeFontBase_; }

  private:
    void AddMenuItems();
    void SetUpRenderingContext();
    void DrawPage();
    void BuildGlyphSets(qreal devicePixelRatio);
    void FollowDevicePixelRatio();
    // Makes the context current for a frame; false when the frame is to be
    // skipped. The first frame skipped throws, so that the user is told once.
    bool MakeFrameCurrent();

    std::uint8_t pageCode_;
    GLChildWindow* childWindow_; // owned by its container, a child widget
    std::unique_ptr<QOpenGLContext> context_;
    QTimer frameTimer_;
    GLuint smallFontBase_ = 0;
    GLuint largeFontBase_ = 0;
    qreal glyphRatio_ = 0; // the device pixel ratio the glyph sets were built for
    bool frameSkipTold_ = false;
    bool bindSurface_ = false; // the next frame binds the context to the surface anew
    unsigned frameCount_ = 0;
    std::uint32_t frameCountProperty_ = 0; // where the frames are published (tests only)
};
