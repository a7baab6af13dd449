#pragma once
// Helpers for tests against a real window and GL context.

#include "MainWindow.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Pixels read back from the client area; (0, 0) is the bottom-left pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
    bool IsDark(int x, int y) const;
    // Dark pixels in the rows y0..y1 (inclusive, clipped to the image).
    int CountDarkInRows(int y0, int y1) const;
    int CountDark() const { return CountDarkInRows(0, height - 1); }
    // The smallest rectangle holding every dark pixel; empty if there is none.
    QRect DarkBounds() const;
    bool operator==(const Image& other) const {
        return width == other.width && height == other.height && rgb == other.rgb;
    }
};

// A main window shown (without its timer; by default a new one, no page
// chosen) with a client area of exactly clientSize device pixels.
std::unique_ptr<MainWindow>
ShowWindowWithClient(QSize clientSize,
                     std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>());

// The menu bar's item with that caption, as the user finds it.
QAction* MenuItem(const MainWindow& window, const char* caption);

// A test suite whose tests share one main window shown with a client area of
// Width x Height pixels.
template <int Width, int Height> class SharedWindowTest : public ::testing::Test {
  protected:
    static constexpr QSize kClient{Width, Height};
    static void SetUpTestSuite() { window_ = ShowWindowWithClient(kClient).release(); }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    static GLuint SmallFontBase() { return window_->SmallFontBase(); }
    static GLuint LargeFontBase() { return window_->LargeFontBase(); }
    static inline MainWindow* window_ = nullptr;
};

// The frame just rendered into the back buffer of the current context.
Image ReadClient(QSize clientSize);

// Clears to the frame's colour, sets the frame's view for the window's client
// and black, runs draw and reads back readSize pixels (default: the client).
Image RenderInFrameView(const MainWindow& window, const std::function<void()>& draw,
                        std::optional<QSize> readSize = std::nullopt);

// Clears to the frame's colour, sets the frame's view and draws one string.
Image RenderText(const MainWindow& window, GLuint listBase, const char* text, double x, double y);

// How many bitmaps draw hands the driver (glBitmap calls at a valid raster
// position, counted in feedback mode; draw must draw bitmaps only).
int BitmapsDrawn(const std::function<void()>& draw);

// The current raster position's window x and y.
std::pair<float, float> RasterPosition();

// Pixel column and row that a world position maps to in a client of that size.
double WorldToPixelX(double x, QSize clientSize);
double WorldToPixelY(double y, QSize clientSize);

// True when the tests run on Qt's Wayland platform, false on X11.
bool OnWayland();

// A time to wait, in ms, times TALMIRO_SLOWDOWN (by default 3 in a sanitized
// build, which runs so much slower, else 1).
int Scaled(int ms);

// Processes events until condition holds or Scaled(timeoutMs) passes.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000);

// Processes events until the window has been asked for count more frames:
// its own timer's ticks, not the clock's.
bool WaitForFrames(const MainWindow& window, unsigned count);

// Records every message Qt logs while it lives (warnings about swapping a
// hidden window, say) instead of printing it.
class WarningCatcher {
  public:
    WarningCatcher();
    ~WarningCatcher();
    const std::vector<QString>& Texts() const { return texts_; }

  private:
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& message);
    static inline WarningCatcher* active_ = nullptr;
    QtMessageHandler previous_;
    std::vector<QString> texts_;
};

// Closes every modal message box that shows up while it lives, recording their texts.
class MessageBoxCatcher {
  public:
    MessageBoxCatcher();
    ~MessageBoxCatcher();
    const std::vector<QString>& Texts() const { return texts_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<QString> texts_;
};
