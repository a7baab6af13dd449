/*
 * Puts a real MainWindow at an exact client size, draws into its current GL context and turns the
 * pixels read back into an Image that tests count and compare. RenderText goes through
 * RenderInFrameView, which ends in ReadClient, and nothing on that path swaps buffers. The GL
 * helpers act on whatever context is current, so a window has to exist first. Waiting runs through
 * WaitFor, which keeps Qt's events flowing. The two catchers collect message boxes and log
 * messages during their lifetime.
 */
#include "GLTestSupport.h"

#include "GLTools.h"
#include "GLView.h"
#include "ViewBounds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <gtest/gtest.h>

// All three channels must be dark: black text counts, but pure red or the frame's pale background
// does not. Neither this nor At checks the coordinates, so callers must stay inside the image.
bool Image::IsDark(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] < 128 && p[1] < 128 && p[2] < 128;
}

int Image::CountDarkInRows(int y0, int y1) const {
    int count = 0;
    for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
        for (int x = 0; x < width; ++x)
            count += IsDark(x, y);
    return count;
}

// Uniting with the null rectangle yields the other one, so the first dark pixel sets the bounds.
// Image rows count upwards, hence top() is the lowest dark row on screen; right() is the last dark
// column itself.
QRect Image::DarkBounds() const {
    QRect bounds;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (IsDark(x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith("wayland");
}

// A sanitized build is about three times slower, as the e2e tests have it.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kBuildSlowdown = "3";
#else
constexpr const char* kBuildSlowdown = "1";
#endif

int Scaled(int ms) {
    // The default applies only when the variable is unset. "2.5" turns 3000 ms into 7500; text
    // that is no number reads as 0 and is lifted to 1, so waits never get shorter.
    const double slowdown = qEnvironmentVariable("TALMIRO_SLOWDOWN", kBuildSlowdown).toDouble();
    return qRound(ms * std::max(slowdown, 1.0));
}

bool WaitForFrames(const MainWindow& window, unsigned count) {
    const unsigned target = window.FrameCount() + count;
    // A tick each 100 ms; ten times that leaves room for a busy machine.
    return WaitFor([&] { return window.FrameCount() >= target; }, int(count) * 1000);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    const int timeout = Scaled(timeoutMs);
    while (!condition()) {
        if (clock.elapsed() > timeout)
            return false;
        // Runs the event loop for 10 ms; a plain sleep would hold back the very resize, expose and
        // timer events being waited for.
        QTest::qWait(10);
    }
    return true;
}

std::unique_ptr<MainWindow> ShowWindowWithClient(QSize clientSize,
                                                 std::unique_ptr<MainWindow> window) {
    // Stopped before showing, so that no tick repaints between a test's drawing and its read-back.
    window->FrameTimer().stop();
    window->show();
    const bool shown = WaitFor(
        [&] {
            // Qt sizes windows in device-independent pixels.
            const QSize wanted = clientSize / window->ChildWindow()->devicePixelRatio();
            const QSize client = window->ChildWindow()->size();
            // The window also holds the menu bar, so only the difference is added: a 600x420
            // window with a 600x400 client, wanted at 1000x800, becomes 1000x820. Each poll tries
            // again until the size fits.
            if (client != wanted)
                window->resize(window->size() + wanted - client);
            return window->ClientPixelSize() == clientSize;
        },
        10000);
    EXPECT_TRUE(shown) << "client " << window->ClientPixelSize().width() << "x"
                       << window->ClientPixelSize().height() << " instead of " << clientSize.width()
                       << "x" << clientSize.height();
    return window;
}

QAction* MenuItem(const MainWindow& window, const char* caption) {
    for (QAction* item : window.menuBar()->actions())
        if (item->text() == QString::fromUtf8(caption))
            return item;
    ADD_FAILURE() << "no menu item " << caption;
    return nullptr;
}

Image ReadClient(QSize clientSize) {
    Image image;
    image.width = clientSize.width();
    image.height = clientSize.height();
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    // Rows are padded to four bytes by default. A width of 401 gives 1203 bytes, padded to 1204,
    // which would shift each row against At() and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    return image;
}

Image RenderInFrameView(const MainWindow& window, const std::function<void()>& draw,
                        std::optional<QSize> readSize) {
    const QSize client = window.ClientPixelSize();
    glClearColor(1.0f, 1.0f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetUpView(client.width(), client.height());
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    draw();
    return ReadClient(readSize.value_or(client));
}

Image RenderText(const MainWindow& window, GLuint listBase, const char* text, double x, double y) {
    return RenderInFrameView(window, [&] { PrintAt(listBase, text, x, y); });
}

int BitmapsDrawn(const std::function<void()>& draw) {
    std::vector<GLfloat> feedback(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_2D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns how many values were written, or a negative number on
    // overflow; the loop is then skipped and the result is 0.
    const GLint values = glRenderMode(GL_RENDER);
    EXPECT_GE(values, 0) << "feedback buffer too small";
    int bitmaps = 0;
    for (GLint i = 0; i < values; i += 3) { // a token, then x and y
        EXPECT_EQ(feedback[i], static_cast<GLfloat>(GL_BITMAP_TOKEN));
        ++bitmaps;
    }
    return bitmaps;
}

std::pair<float, float> RasterPosition() {
    GLfloat raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    return {raster[0], raster[1]};
}

double WorldToPixelX(double x, QSize clientSize) {
    const ViewBounds view = ComputeViewBounds(clientSize.width(), clientSize.height());
    return (x - view.left) / (view.right - view.left) * clientSize.width();
}

double WorldToPixelY(double y, QSize clientSize) {
    const ViewBounds view = ComputeViewBounds(clientSize.width(), clientSize.height());
    return (y - view.bottom) / (view.top - view.bottom) * clientSize.height();
}

struct MessageBoxCatcher::Impl {
    QTimer poll;
};

MessageBoxCatcher::MessageBoxCatcher() : impl_(std::make_unique<Impl>()) {
    impl_->poll.setInterval(20);
    // A modal box blocks its caller in a nested event loop, where this timer still fires and can
    // close it.
    QObject::connect(&impl_->poll, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts_.push_back(box->text());
            box->done(QMessageBox::Ok);
        }
    });
    impl_->poll.start();
}

MessageBoxCatcher::~MessageBoxCatcher() = default;

WarningCatcher::WarningCatcher() : previous_(qInstallMessageHandler(&Collect)) {
    // Qt's handler is a plain function without an object, so Collect finds the catcher through
    // this static pointer. That allows one live catcher at a time.
    active_ = this;
}

WarningCatcher::~WarningCatcher() {
    qInstallMessageHandler(previous_);
    active_ = nullptr;
}

void WarningCatcher::Collect(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (active_)
        active_->texts_.push_back(message);
}
