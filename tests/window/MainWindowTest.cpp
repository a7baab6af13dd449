/*
 * Drives MainWindow as a user and the window system would: opening, maximising, minimising,
 * choosing menu items and closing. Tests that look at pixels get their window from
 * ShowWindowWithClient, which stops the frame timer, and then paint with FormPaint or restart the
 * timer on purpose. Tests that differ by platform skip themselves according to OnWayland. Closing
 * is tested inside a running event loop with a time limit. The last test sends exceptions through
 * event delivery and Guarded and expects them in message boxes.
 */
#include "Application.h"
#include "GLTestSupport.h"
#include "Messages.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace {

TEST(MainWindow, CaptionMenuAndTimerAsDesigned) {
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), "Projekt TALMIRO");
    EXPECT_EQ(window.geometry(), QRect(212, 188, 656, 461));
    const QList<QAction*> items = window.menuBar()->actions();
    ASSERT_EQ(items.size(), 5);
    const char* captions[] = {"Version-Daten  ||", "Buffer-Daten  ||", "Verschiedene Daten  ||", "",
                              "Ende"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i]->text(), QString::fromUtf8(captions[i]));
        // No submenu hangs on an item, so triggering it acts at once.
        EXPECT_EQ(items[i]->menu(), nullptr);
    }
    EXPECT_EQ(window.FrameTimer().interval(), 100);
    EXPECT_TRUE(window.FrameTimer().isActive());
}

TEST(MainWindow, OpensMaximisedOnTheWorkAreaWithoutAWindowManager) {
    if (OnWayland())
        GTEST_SKIP() << "X11 only: a Wayland compositor always answers the request to maximise";
    MainWindow window;
    window.OpenMaximized();
    const QRect workArea = window.screen()->availableGeometry();
    // The window system answers asynchronously, so the geometry is polled rather than read once
    // after the call.
    EXPECT_TRUE(WaitFor([&] { return window.frameGeometry() == workArea; }))
        << window.frameGeometry().width();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.normalGeometry(), QRect(212, 188, 656, 461));
    EXPECT_TRUE(WaitFor([&] { return window.ChildWindow()->isExposed(); }));
    // The client area is what lies below the menu bar.
    EXPECT_EQ(window.ClientPixelSize().width(), workArea.width());
    // A work area 1024 high with a menu bar of 22 leaves 1002. Client sizes are in device pixels
    // and the others in Qt's units, so the comparison holds at a pixel ratio of 1.
    EXPECT_EQ(window.ClientPixelSize().height(), workArea.height() - window.menuBar()->height());
}

TEST(MainWindow, ShownAtItsNormalSizeTheClientAreaIsExposed) {
    MainWindow window;
    window.show();
    EXPECT_TRUE(WaitFor([&] { return window.ChildWindow()->isExposed(); }));
    EXPECT_EQ(window.ClientPixelSize(), QSize(656, 461 - window.menuBar()->height()));
}

TEST(MainWindow, OpensMaximisedAsTheCompositorSizesIt) {
    if (!OnWayland())
        GTEST_SKIP() << "Wayland only: X11 is covered by the work-area test";
    MainWindow window;
    window.OpenMaximized();
    EXPECT_TRUE(WaitFor([&] { return window.isMaximized() && window.ChildWindow()->isExposed(); }));
    // weston fills the width of its output; Qt cannot know the compositor's
    // panels, so the height is the compositor's to choose.
    EXPECT_EQ(window.frameGeometry().width(), window.screen()->geometry().width());
    EXPECT_GT(window.height(), 461);
    EXPECT_EQ(window.normalGeometry().size(), QSize(656, 461));
    EXPECT_EQ(window.ClientPixelSize(),
              QSize(window.width(), window.height() - window.menuBar()->height()));
}

TEST(MainWindow, MinimisedItRendersZeroSizedFramesQuietly) {
    if (!OnWayland())
        GTEST_SKIP() << "Wayland only: without a window manager X11 does not minimise";
    MainWindow window;
    window.OpenMaximized();
    ASSERT_TRUE(WaitFor([&] { return window.ChildWindow()->isExposed(); }));
    window.showMinimized();
    ASSERT_TRUE(WaitFor([&] { return window.ClientPixelSize() == QSize(0, 0); }));
    // Created only once the window is minimised, so that messages logged on the way there do not
    // count.
    WarningCatcher warnings;
    EXPECT_TRUE(WaitForFrames(window, 10));
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(warnings.Texts().empty()) << warnings.Texts().front().toStdString();
    EXPECT_EQ(window.ClientPixelSize(), QSize(0, 0));
}

TEST(MainWindow, MenuItemsSetThePageCodeAndTheNextFrameShowsIt) {
    const QSize client(1000, 800);
    auto window = ShowWindowWithClient(client);
    // A compositor may expose the window at any moment, and exposing paints;
    // held off here, so that only the click could repaint.
    GLChildWindow* area = window->ChildWindow();
    // Takes the handler out and leaves the area without one; it is put back after the loop.
    const std::function<void()> paint = std::exchange(area->onExposed, nullptr);
    const struct {
        const char* caption;
        std::uint8_t code;
    } cases[] = {{"Version-Daten  ||", kVersionPage},
                 {"Buffer-Daten  ||", kBufferPage},
                 {"Verschiedene Daten  ||", kMiscPage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Starts each case from a frame without a page; otherwise text of the previous case would
        // still be in the buffer and look like a repaint by the click.
        window->SetPageCode(kNoPage);
        window->FormPaint();
        MenuItem(*window, c.caption)->trigger();
        // Lets any repaint that the click may have queued happen now, before the buffer is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(window->PageCode(), c.code);
        EXPECT_EQ(ReadClient(client).CountDark(), 0) << "the click itself must not repaint";
        // weston may take the surface away for a moment when its late answers
        // to the window's first requests come in; a frame then draws nothing.
        ASSERT_TRUE(
            WaitFor([&] { return area->isExposed() && window->ClientPixelSize() == client; }));
        window->FormPaint();
        EXPECT_GT(ReadClient(client).CountDark(), 100);
    }
    area->onExposed = paint;
}

TEST(MainWindow, BlankItemAndRepeatedChoiceChangeNothing) {
    const QSize client(1000, 800);
    auto window = ShowWindowWithClient(client);
    MenuItem(*window, "Buffer-Daten  ||")->trigger();
    window->FormPaint();
    const Image before = ReadClient(client);
    // The blank item comes between two choices of the same page, so a change by either would show
    // in the page code or in the second frame.
    MenuItem(*window, "")->trigger();
    MenuItem(*window, "Buffer-Daten  ||")->trigger();
    EXPECT_EQ(window->PageCode(), kBufferPage);
    window->FormPaint();
    EXPECT_EQ(ReadClient(client), before);
}

TEST(MainWindow, TimerRendersAFrameOnEveryTick) {
    const QSize client(600, 400);
    auto window = ShowWindowWithClient(client);
    // Fills the buffer with a frame drawn before the page is chosen, so dark pixels found later
    // must come from a timer tick. The wait of 1000 ms covers about ten ticks of 100 ms.
    window->FormPaint();
    window->SetPageCode(kMiscPage); // as a click would, without any repaint
    window->FrameTimer().start();
    EXPECT_TRUE(WaitFor([&] { return ReadClient(client).CountDark() > 100; }, 1000));
}

// The action is queued rather than called, because a quit requested before exec() starts would
// have no effect. If nothing ends the loop in time, the second timer does so with 99, which
// callers tell apart from the normal 0.
int RunUntilQuit(const std::function<void()>& action) {
    QTimer::singleShot(0, action);
    QTimer::singleShot(Scaled(5000), [] { QCoreApplication::exit(99); });
    return QCoreApplication::exec();
}

TEST(MainWindow, EndeClosesTheWindowAndEndsTheEventLoop) {
    auto window = ShowWindowWithClient({400, 300});
    EXPECT_EQ(RunUntilQuit([&] { MenuItem(*window, "Ende")->trigger(); }), 0);
    EXPECT_FALSE(window->isVisible());
}

TEST(MainWindow, CloseButtonBehavesLikeEnde) {
    auto window = ShowWindowWithClient({400, 300});
    EXPECT_EQ(RunUntilQuit([&] {
                  QCloseEvent close; // what the window system sends for the close button
                  // Sent to the QWindow and not to the widget, so the event takes the route of a
                  // real close request. The handle exists because the window has already been
                  // shown.
                  QCoreApplication::sendEvent(window->windowHandle(), &close);
              }),
              0);
    EXPECT_FALSE(window->isVisible());
}

// Throws on every event delivered to it, whatever its type.
class ThrowingObject : public QObject {
  public:
    bool event(QEvent*) override { throw std::runtime_error("Fehler im Ereignis"); }
};

TEST(Application, ExceptionFromAHandlerReachesTheErrorBoxAndTheProgramCarriesOn) {
    // Must exist before the first exception: the box is modal, and without the catcher's timer
    // nobody would close it.
    MessageBoxCatcher boxes;
    ThrowingObject thrower;
    QEvent event(QEvent::User);
    // The exception must not come out of sendEvent; the event counts as not handled instead. The
    // next line takes the other route, a handler run by Guarded.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
    Guarded([] { throw Failure(QStringLiteral("Fehler im Handler")); });
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0], "Fehler im Ereignis");
    EXPECT_EQ(boxes.Texts()[1], "Fehler im Handler");
    // The event loop still runs and the windows still draw.
    auto window = ShowWindowWithClient({400, 300});
    window->FormPaint();
    // No page is chosen in this window, so a correctly drawn frame has no dark pixel.
    EXPECT_EQ(ReadClient({400, 300}).CountDark(), 0);
}

} // namespace
