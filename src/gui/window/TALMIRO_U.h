#pragma once
// The main window: menu bar, 100 ms timer, the OpenGL client area and the
// handlers that set up, draw and tear down the GL frame.

#include "OpenGL12.h"
#include "PageCodes.h"

#include <GL/gl.h>
#include <QMainWindow>
#include <QWindow>
#include <cstdint>
#include <functional>

class QAction;
class QMenuBar;
class QTimer;

// The native window below the menu bar that the frames are rendered into.
class TClientArea : public QWindow {
  public:
    std::function<void()> OnPaint;

  protected:
    void exposeEvent(QExposeEvent* event) override;
};

class TForm1 : public QMainWindow {
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QTimer* Timer1;
    QMenuBar* MainMenu1;
    QAction* Fall1bis;
    QAction* Ende1;
    QAction* Fall11bis;
    QAction* Fall21bis;
    OpenGL12::HGLRC RC = nullptr;
    OpenGL12::HDC DC = nullptr;

    void FormCreate();
    void FormDestroy();
    void FormPaint();
    void Fall1bisClick();
    void Fall11bisClick();
    void Fall21bisClick();
    void Ende1Click();
    void Timer1Timer();

    // Opens maximised; on an X server without a window manager, where nobody
    // answers that request, the window is placed on the work area itself.
    void ShowMaximized();

    // Size of the client area in device pixels; 0 x 0 while it cannot be
    // seen (minimised or not yet shown).
    QSize ClientPixelSize() const;

  private:
    void DrawPage();
    void BuildGlyphSets(qreal devicePixelRatio);
    void FollowDevicePixelRatio();
    // Makes RC current for a frame; false when the frame is to be skipped.
    // The first frame skipped throws, so that the user is told once.
    bool MakeFrameCurrent();
    bool frameSkipTold_ = false;
    bool bindSurface_ = false; // the next frame binds the context to the surface anew
    QAction* AddMenuItem(const char* caption, void (TForm1::*handler)());
    TClientArea* clientArea_;
    qreal glyphRatio_ = 0; // the device pixel ratio the glyph sets were built for
};

extern TForm1* Form1;
extern std::uint8_t PageCode;
extern GLuint SmallFontBase;
extern GLuint LargeFontBase;
