#include "TALMIRO_U.h"

#include "Application.h"
#include "ChildExposureWatch.h"
#include "FontScale.h"
#include "GLTools.h"
#include "GLView.h"
#include "Messages.h"
#include "PageQueries.h"
#include "Pages.h"
#include "StandardOutput.h"
#include "WindowManager.h"

#include <QMenuBar>
#include <QOpenGLContext>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace {
constexpr int kSmallGlyphSize = 15; // pixels at a device pixel ratio of 1
constexpr int kLargeGlyphSize = 20;
} // namespace

TForm1* Form1 = nullptr;
std::uint8_t PageCode = kNoPage;
GLuint SmallFontBase = 0;
GLuint LargeFontBase = 0;

void TClientArea::exposeEvent(QExposeEvent*) {
    // An expose event also tells that the window can no longer be seen: nothing to paint then.
    if (OnPaint && isExposed())
        Application->Guarded(OnPaint);
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), clientArea_(new TClientArea) {
    setWindowTitle("Projekt TALMIRO");
    setGeometry(212, 188, 656, 461);
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);

    MainMenu1 = menuBar();
    MainMenu1->setNativeMenuBar(false);
    Fall1bis = AddMenuItem("Version-Daten  ||", &TForm1::Fall1bisClick);
    Fall11bis = AddMenuItem("Buffer-Daten  ||", &TForm1::Fall11bisClick);
    Fall21bis = AddMenuItem("Verschiedene Daten  ||", &TForm1::Fall21bisClick);
    AddMenuItem("", nullptr);
    Ende1 = AddMenuItem("Ende", &TForm1::Ende1Click);

    clientArea_->OnPaint = [this] {
        // On Wayland the surface behind the client area can be new after it was
        // (re)shown, and the context must be bound to that one before it draws.
        bindSurface_ = true;
        FormPaint();
    };
    QWidget* container = QWidget::createWindowContainer(clientArea_, this);
    new ChildExposureWatch(container, clientArea_);
    setCentralWidget(container);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this,
            [this] { Application->Guarded([this] { Timer1Timer(); }); });
    Timer1->start();

    Application->Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
    Application->Guarded([this] { FormDestroy(); });
}

QAction* TForm1::AddMenuItem(const char* caption, void (TForm1::*handler)()) {
    QAction* item = MainMenu1->addAction(QString::fromUtf8(caption));
    if (handler)
        connect(item, &QAction::triggered, this,
                [this, handler] { Application->Guarded([this, handler] { (this->*handler)(); }); });
    return item;
}

void TForm1::ShowMaximized() {
    showMaximized();
    // Resizing the native window keeps the maximised state and the normal
    // geometry, where QWidget::setGeometry would drop both.
    if (!WindowManagerCanMaximize())
        windowHandle()->setGeometry(screen()->availableGeometry());
}

QSize TForm1::ClientPixelSize() const {
    if (!DC || !DC->isExposed())
        return {0, 0};
    const qreal ratio = DC->devicePixelRatio();
    return {qRound(DC->width() * ratio), qRound(DC->height() * ratio)};
}

void TForm1::FormCreate() {
    OpenGL12::InitOpenGL();
    DC = clientArea_;
    RC = OpenGL12::CreateRenderingContext(DC, OpenGL12::kWindowFramebuffer);
    if (!OpenGL12::MakeCurrent(DC, RC))
        throw OpenGL12::CannotMakeCurrent();
    SmallFontBase = glGenLists(256);
    LargeFontBase = glGenLists(256);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    BuildGlyphSets(DC->devicePixelRatio()); // last: without a font the frames go on
}

// Built once for each ratio, also where that fails: a missing font is told
// once, and the frames go on without text.
void TForm1::BuildGlyphSets(qreal devicePixelRatio) {
    glyphRatio_ = devicePixelRatio;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    qreal ratio = devicePixelRatio;
    if (!SensibleGlyphScale(kLargeGlyphSize, ratio, largest)) {
        WriteErrorLine(TranslatedText(
            "TForm1",
            "the screen's scale %1 gives no sensible glyph size; the text is drawn at "
            "scale 1",
            ratio));
        ratio = 1;
    }
    BuildFontLists(SmallFontBase, "Arial", ScaledFontSize(kSmallGlyphSize, ratio));
    BuildFontLists(LargeFontBase, "Arial", ScaledFontSize(kLargeGlyphSize, ratio));
}

// The client area moved to a screen of another scale: its frames get glyph
// sets built for that scale before they draw text.
void TForm1::FollowDevicePixelRatio() {
    const qreal ratio = DC->devicePixelRatio();
    if (ratio != glyphRatio_)
        BuildGlyphSets(ratio);
}

void TForm1::FormDestroy() {
    // Without a context (its creation failed) there is nothing to delete.
    if (!RC)
        return;
    OpenGL12::HGLRC context = RC;
    RC = nullptr;
    OpenGL12::DestroyRenderingContext(context);
}

void TForm1::FormPaint() {
    // Without a context there is no GL to call.
    if (!RC || !MakeFrameCurrent())
        return;
    FollowDevicePixelRatio();
    glClearColor(1.0f, 1.0f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const QSize client = ClientPixelSize();
    SetUpView(client.width(), client.height());
    DrawPage();
    OpenGL12::SwapBuffers(DC);
}

bool TForm1::MakeFrameCurrent() {
    // Another context may have been made current since the last frame.
    if (!std::exchange(bindSurface_, false) && QOpenGLContext::currentContext() == RC)
        return true;
    if (OpenGL12::MakeCurrent(DC, RC))
        return true;
    // A window that cannot be seen (closing, or hidden on Wayland, where its
    // surface is gone) has nothing to show: its frame goes on in the context
    // still current, or is skipped, without a word.
    if (!DC->isExposed())
        return QOpenGLContext::currentContext() == RC;
    if (std::exchange(frameSkipTold_, true))
        return false; // said once
    throw OpenGL12::CannotMakeCurrent();
}

void TForm1::DrawPage() {
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    Page page;
    switch (PageCode) {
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
        PrintAt(item.glyphs == GlyphSize::Large ? LargeFontBase : SmallFontBase, item.text.c_str(),
                item.x, item.y);
}

void TForm1::Fall1bisClick() {
    PageCode = kVersionPage;
}
void TForm1::Fall11bisClick() {
    PageCode = kBufferPage;
}
void TForm1::Fall21bisClick() {
    PageCode = kMiscPage;
}
void TForm1::Ende1Click() {
    close();
}
void TForm1::Timer1Timer() {
    FormPaint();
}
