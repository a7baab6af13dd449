#include "MainWindow.h"

#include "Application.h"
#include "ChildExposureWatch.h"
#include "DestructionWatch.h"
#include "FontScale.h"
#include "GLBinding.h"
#include "GLTools.h"
#include "GLView.h"
#include "Messages.h"
#include "PageQueries.h"
#include "Pages.h"
#include "SizeWatch.h"
#include "StandardOutput.h"
#include "WindowManager.h"

#include <QMenuBar>
#include <QOpenGLContext>
#include <QScreen>
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr int kSmallGlyphSize = 15; // pixels at a device pixel ratio of 1
constexpr int kLargeGlyphSize = 20;
constexpr int kFrameInterval = 100; // ms

// The menu bar's page actions and the page each one shows.
const struct {
    const char* caption;
    std::uint8_t page;
} kPageActions[] = {
    {"Version-Daten  ||", kVersionPage},
    {"Buffer-Daten  ||", kBufferPage},
    {"Verschiedene Daten  ||", kMiscPage},
};

// The window's normal place and size, moved and cut into the screen's work
// area where they do not fit it: at a scale of 2, 656 x 461 is wider than a
// screen of 1280 pixels, and the program is not to make its own window larger
// than the screens (which SizeWatch takes for another client's doing).
QRect NormalGeometry(const QScreen* screen) {
    const QRect designed(212, 188, 656, 461);
    if (!screen)
        return designed;
    const QRect area = screen->availableGeometry();
    QRect fitted(designed.topLeft(), designed.size().boundedTo(area.size()));
    fitted.moveLeft(
        std::clamp(fitted.left(), area.left(), area.left() + area.width() - fitted.width()));
    fitted.moveTop(
        std::clamp(fitted.top(), area.top(), area.top() + area.height() - fitted.height()));
    return fitted;
}

} // namespace

void GLChildWindow::exposeEvent(QExposeEvent*) {
    // An expose event also tells that the window can no longer be seen: nothing to paint then.
    if (onExposed && isExposed())
        Guarded(onExposed);
}

MainWindow::MainWindow(std::uint8_t pageCode, QWidget* parent)
    : QMainWindow(parent), pageCode_(pageCode), childWindow_(new GLChildWindow) {
    setWindowTitle("Projekt TALMIRO");
    setGeometry(NormalGeometry(screen()));
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);
    AddMenuItems();

    childWindow_->onExposed = [this] {
        // On Wayland the surface behind the child window can be new after it was
        // (re)shown, and the context must be bound to that one before it draws.
        bindSurface_ = true;
        FormPaint();
    };
    QWidget* container = QWidget::createWindowContainer(childWindow_, this);
    new ChildExposureWatch(container, childWindow_);
    // Destroyed by another client: the run ends as after a close.
    new DestructionWatch(this, [] { QCoreApplication::exit(0); });
    new SizeWatch(this, [this](int width, int height) { TellBeyondScreens(width, height); });
    setCentralWidget(container);

    if (qEnvironmentVariableIsSet("TALMIRO_TEST_FRAMES"))
        frameCountProperty_ = FrameCountProperty();
    frameTimer_.setInterval(kFrameInterval);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { Guarded([this] { FormPaint(); }); });
    frameTimer_.start();

    Guarded([this] { SetUpRenderingContext(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::AddMenuItems() {
    QMenuBar* menu = menuBar();
    menu->setNativeMenuBar(false);
    for (const auto& item : kPageActions) {
        const std::uint8_t page = item.page;
        connect(menu->addAction(QString::fromUtf8(item.caption)), &QAction::triggered, this,
                [this, page] { SetPageCode(page); });
    }
    menu->addAction(QString());
    connect(menu->addAction("Ende"), &QAction::triggered, this, &QWidget::close);
}

void MainWindow::OpenMaximized() {
    showMaximized();
    // Resizing the native window keeps the maximised state and the normal
    // geometry, where QWidget::setGeometry would drop both.
    if (!WindowManagerCanMaximize())
        windowHandle()->setGeometry(screen()->availableGeometry());
}

QSize MainWindow::ClientPixelSize() const {
    if (!childWindow_->isExposed())
        return {0, 0};
    const qreal ratio = childWindow_->devicePixelRatio();
    return {qRound(childWindow_->width() * ratio), qRound(childWindow_->height() * ratio)};
}

void MainWindow::SetUpRenderingContext() {
    GLDriver::InitOpenGL();
    context_ = GLBinding::CreateRenderingContext(*childWindow_, kWindowFramebuffer);
    if (!GLBinding::MakeCurrent(childWindow_, context_.get()))
        throw GLBinding::CannotMakeCurrent();
    glyphSets_[int(GlyphSize::Small)] = {glGenLists(256), kSmallGlyphSize};
    glyphSets_[int(GlyphSize::Large)] = {glGenLists(256), kLargeGlyphSize};
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    FollowDevicePixelRatio();
}

// The glyph sets are for one device pixel ratio: where the child window
// moved to a screen of another scale, they are built anew for that one when
// next needed.
void MainWindow::FollowDevicePixelRatio() {
    const qreal ratio = childWindow_->devicePixelRatio();
    if (ratio == glyphRatio_)
        return;
    glyphRatio_ = ratio;
    glyphScale_ = ratio;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (!SensibleGlyphScale(kLargeGlyphSize, glyphScale_, largest)) {
        WriteErrorLine(TranslatedText(
            "MainWindow",
            "the screen's scale %1 gives no sensible glyph size; the text is drawn at "
            "scale 1",
            ratio));
        glyphScale_ = 1;
    }
    for (GlyphSet& set : glyphSets_)
        set.built = false;
    glyphBuildFailed_ = false;
}

GLuint MainWindow::GlyphSetBase(GlyphSize size) {
    GlyphSet& set = glyphSets_[int(size)];
    if (!set.built && !glyphBuildFailed_ && context_) {
        glyphBuildFailed_ = true; // unless the build comes back
        BuildFontLists(set.base, "Arial", ScaledFontSize(set.size, glyphScale_));
        glyphBuildFailed_ = false;
        set.built = true;
    }
    return set.base;
}

bool MainWindow::GlyphSetsBuilt() const {
    return std::all_of(std::begin(glyphSets_), std::end(glyphSets_),
                       [](const GlyphSet& set) { return set.built; });
}

// The sets that the frame just shown did not need are built once the event
// loop is idle: the first frame does not wait for them, and a page chosen
// later finds them there.
void MainWindow::BuildGlyphSetsLater() {
    if (GlyphSetsBuilt() || glyphBuildFailed_ || std::exchange(glyphBuildPending_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        glyphBuildPending_ = false;
        Guarded([this] { BuildMissingGlyphSets(); });
    });
}

void MainWindow::BuildMissingGlyphSets() {
    // Where the context cannot be made current now (a hidden window on
    // Wayland), the frame that needs a set builds it.
    if (QOpenGLContext::currentContext() != context_.get() &&
        !GLBinding::MakeCurrent(childWindow_, context_.get()))
        return;
    for (const GlyphSize size : {GlyphSize::Small, GlyphSize::Large})
        GlyphSetBase(size);
}

void MainWindow::FormPaint() {
    ++frameCount_;
    if (frameCountProperty_)
        PublishFrameCount(windowHandle(), frameCountProperty_, frameCount_);
    if (ClientBeyondScreens()) {
        FitOnScreens();
        return;
    }
    // Without a context there is no GL to call.
    if (!context_ || !MakeFrameCurrent())
        return;
    FollowDevicePixelRatio();
    glClearColor(1.0f, 1.0f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const QSize client = ClientPixelSize();
    SetUpView(client.width(), client.height());
    DrawPage();
    GLBinding::SwapBuffers(childWindow_);
    BuildGlyphSetsLater();
}

bool MainWindow::ClientBeyondScreens() const {
    const QScreen* shown = screen();
    if (!shown)
        return false;
    const QSize screens = ScreensInPixels(*shown);
    const qreal ratio = childWindow_->devicePixelRatio();
    const qint64 width = qRound64(childWindow_->width() * ratio);
    const qint64 height = qRound64(childWindow_->height() * ratio);
    return width > screens.width() || height > screens.height();
}

void MainWindow::FitOnScreens() {
    const qreal ratio = childWindow_->devicePixelRatio();
    TellBeyondScreens(qRound64(width() * ratio), qRound64(height() * ratio));
    resize(screen()->availableVirtualSize());
}

void MainWindow::TellBeyondScreens(qint64 width, qint64 height) {
    if (std::exchange(beyondScreensTold_, true))
        return;
    const QSize screens = ScreensInPixels(*screen());
    WriteErrorLine(TranslatedText(
        "MainWindow",
        "the window was made %1 x %2 pixels, larger than the screens (%3 x %4): no frame is "
        "drawn at that size, and the window is made to fit them again",
        width, height, screens.width(), screens.height()));
}

bool MainWindow::MakeFrameCurrent() {
    // Another context may have been made current since the last frame.
    if (!std::exchange(bindSurface_, false) && QOpenGLContext::currentContext() == context_.get())
        return true;
    if (GLBinding::MakeCurrent(childWindow_, context_.get()))
        return true;
    // A window that cannot be seen (closing, or hidden on Wayland, where its
    // surface is gone) has nothing to show: its frame goes on in the context
    // still current, or is skipped, without a word.
    if (!childWindow_->isExposed())
        return QOpenGLContext::currentContext() == context_.get();
    if (std::exchange(frameSkipTold_, true))
        return false; // said once
    throw GLBinding::CannotMakeCurrent();
}

void MainWindow::DrawPage() {
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    Page page;
    switch (pageCode_) {
    case kVersionPage:
        page = VersionPage(QueryVersionFacts());
        break;
    case kBufferPage:
        page = BufferPage(QueryBufferFacts());
        break;
    case kMiscPage:
        page = MiscPage(QueryMiscLimits());
        break;
    default:
        return;
    }
    for (const TextItem& item : PrintOrder(page))
        PrintAt(GlyphSetBase(item.glyphs), item.text.c_str(), item.x, item.y);
}
