/*
 * Drives a real TForm1 through its menu, timer, window states and closing, and checks the result
 * in widget geometry, PageCode and pixels read back from GL. The pixel tests share one path:
 * ShowFormWithClient gives a form with a known client size, FormPaint draws, and ReadClient
 * fetches the frame. PageCode lives outside the form and outlasts it, so tests set it or choose a
 * page before relying on it. Tests tied to X11 or Wayland skip themselves on the other platform.
 * The last tests cover exceptions, from event handlers and from the GL binding.
 */
#include "Application.h"
#include "GLTestSupport.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace {

TEST(Form, CaptionMenuAndTimerAsDesigned) {
    TForm1 form;
    EXPECT_EQ(form.windowTitle(), "Projekt TALMIRO");
    EXPECT_EQ(form.geometry(), QRect(212, 188, 656, 461));
    const QList<QAction*> items = form.MainMenu1->actions();
    ASSERT_EQ(items.size(), 5);
    const char* captions[] = {"Version-Daten  ||", "Buffer-Daten  ||", "Verschiedene Daten  ||", "",
                              "Ende"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i]->text(), QString::fromUtf8(captions[i]));
        // No submenu may hang on an item: each one is a plain action that fires when clicked.
        EXPECT_EQ(items[i]->menu(), nullptr);
    }
    EXPECT_EQ(items[0], form.Fall1bis);
    EXPECT_EQ(items[1], form.Fall11bis);
    EXPECT_EQ(items[2], form.Fall21bis);
    EXPECT_EQ(items[4], form.Ende1);
    EXPECT_EQ(form.Timer1->interval(), 100);
    EXPECT_TRUE(form.Timer1->isActive());
}

TEST(Form, OpensMaximisedOnTheWorkAreaWithoutAWindowManager) {
    if (OnWayland())
        GTEST_SKIP() << "X11 only: a Wayland compositor always answers the request to maximise";
    TForm1 form;
    form.ShowMaximized();
    const QRect workArea = form.screen()->availableGeometry();
    // The window system answers a request to maximise through events, so the geometry is polled
    // rather than read once. The normal geometry checked below must survive, as it is what
    // restoring the window returns to.
    EXPECT_TRUE(WaitFor([&] { return form.frameGeometry() == workArea; }))
        << form.frameGeometry().width();
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.normalGeometry(), QRect(212, 188, 656, 461));
    EXPECT_TRUE(WaitFor([&] { return form.DC->isExposed(); }));
    // The client area is what lies below the menu bar.
    EXPECT_EQ(form.ClientPixelSize().width(), workArea.width());
    EXPECT_EQ(form.ClientPixelSize().height(), workArea.height() - form.MainMenu1->height());
}

TEST(Form, ShownAtItsNormalSizeTheClientAreaIsExposed) {
    TForm1 form;
    form.show();
    EXPECT_TRUE(WaitFor([&] { return form.DC->isExposed(); }));
    // The menu bar comes out of the form's 461 rows: a bar 21 high would leave a client of 656 x
    // 440.
    EXPECT_EQ(form.ClientPixelSize(), QSize(656, 461 - form.MainMenu1->height()));
}

TEST(Form, OpensMaximisedAsTheCompositorSizesIt) {
    if (!OnWayland())
        GTEST_SKIP() << "Wayland only: X11 is covered by the work-area test";
    TForm1 form;
    form.ShowMaximized();
    // The maximised state and the exposure can arrive in separate events, so both have to hold
    // before any size is read.
    EXPECT_TRUE(WaitFor([&] { return form.isMaximized() && form.DC->isExposed(); }));
    // weston fills the width of its output; Qt cannot know the compositor's
    // panels, so the height is the compositor's to choose.
    EXPECT_EQ(form.frameGeometry().width(), form.screen()->geometry().width());
    EXPECT_GT(form.height(), 461);
    EXPECT_EQ(form.normalGeometry().size(), QSize(656, 461));
    EXPECT_EQ(form.ClientPixelSize(),
              QSize(form.width(), form.height() - form.MainMenu1->height()));
}

TEST(Form, MinimisedItRendersZeroSizedFramesQuietly) {
    if (!OnWayland())
        GTEST_SKIP() << "Wayland only: without a window manager X11 does not minimise";
    TForm1 form;
    form.ShowMaximized();
    ASSERT_TRUE(WaitFor([&] { return form.DC->isExposed(); }));
    form.showMinimized();
    // Minimising takes effect only once events are handled. Waiting for the zero size before the
    // catcher is installed keeps messages from the transition out of the count.
    ASSERT_TRUE(WaitFor([&] { return form.ClientPixelSize() == QSize(0, 0); }));
    WarningCatcher warnings;
    // std::clock counts processor time, not elapsed time, so idle waiting adds next to nothing.
    // The figure is printed for information and not checked.
    const std::clock_t cpuBefore = std::clock();
    QTest::qWait(1000); // ten timer ticks
    const double cpuMs = 1000.0 * (std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    std::printf("minimised: %.0f ms CPU in 1 s\n", cpuMs);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.Texts().empty()) << warnings.Texts().front().toStdString();
    EXPECT_EQ(form.ClientPixelSize(), QSize(0, 0));
}

// Pairs a menu action with the page code it must set. The action is a pointer to member, so a row
// names no particular form and is applied to one with ->*.
struct MenuCase {
    QAction* TForm1::*item;
    std::uint8_t code;
};

TEST(Form, MenuItemsSetThePageCodeAndTheNextFrameShowsIt) {
    const QSize client(1000, 800);
    auto form = ShowFormWithClient(client);
    // A compositor may expose the window at any moment, and exposing paints;
    // held off here, so that only the click could repaint.
    auto* area = static_cast<TClientArea*>(form->DC);
    const std::function<void()> paint = std::exchange(area->OnPaint, nullptr);
    for (const MenuCase& c :
         {MenuCase{&TForm1::Fall1bis, kVersionPage}, MenuCase{&TForm1::Fall11bis, kBufferPage},
          MenuCase{&TForm1::Fall21bis, kMiscPage}}) {
        // Each round starts from a painted blank frame, so dark pixels left by the previous page
        // cannot pass for the new one. The count must then stay 0 after the click and rise only
        // after FormPaint.
        PageCode = kNoPage;
        form->FormPaint();
        (form.get()->*c.item)->trigger();
        // Gives a repaint that the click might have posted the chance to run, so the check below
        // would notice it.
        QCoreApplication::processEvents();
        EXPECT_EQ(PageCode, c.code);
        EXPECT_EQ(ReadClient(client).CountDark(), 0) << "the click itself must not repaint";
        form->FormPaint();
        EXPECT_GT(ReadClient(client).CountDark(), 100);
    }
    area->OnPaint = paint;
}

TEST(Form, BlankItemAndRepeatedChoiceChangeNothing) {
    const QSize client(1000, 800);
    auto form = ShowFormWithClient(client);
    form->Fall11bis->trigger();
    form->FormPaint();
    const Image before = ReadClient(client);
    // Index 3 is the blank item. Neither it nor choosing the same page again may alter the code,
    // and the next frame must match the earlier one byte for byte.
    form->MainMenu1->actions().at(3)->trigger();
    form->Fall11bis->trigger();
    EXPECT_EQ(PageCode, kBufferPage);
    form->FormPaint();
    EXPECT_EQ(ReadClient(client), before);
}

TEST(Form, TimerRendersAFrameOnEveryTick) {
    const QSize client(600, 400);
    auto form = ShowFormWithClient(client);
    PageCode = kNoPage;
    form->FormPaint();
    PageCode = kMiscPage; // as a click would, without any repaint
    form->Timer1->start();
    // FormPaint is not called after the code changes, so the page has to arrive through an event
    // handled inside WaitFor. At 100 ms a tick, the limit leaves room for about ten.
    EXPECT_TRUE(WaitFor([&] { return ReadClient(client).CountDark() > 100; }, 1000));
}

// Runs action inside a fresh event loop and returns the loop's exit code. The zero-delay timer
// matters because a quit requested before exec() has no effect. If nothing ends the loop, the
// second timer does so after 5 s with 99, so a hang shows up as a failed comparison with 0.
int RunUntilQuit(const std::function<void()>& action) {
    QTimer::singleShot(0, action);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    return QCoreApplication::exec();
}

TEST(Form, EndeClosesTheWindowAndEndsTheEventLoop) {
    auto form = ShowFormWithClient({400, 300});
    EXPECT_EQ(RunUntilQuit([&] { form->Ende1->trigger(); }), 0);
    EXPECT_FALSE(form->isVisible());
}

TEST(Form, CloseButtonBehavesLikeEnde) {
    auto form = ShowFormWithClient({400, 300});
    EXPECT_EQ(RunUntilQuit([&] {
                  QCloseEvent close; // what the window system sends for the close button
                  QCoreApplication::sendEvent(form->windowHandle(), &close);
              }),
              0);
    EXPECT_FALSE(form->isVisible());
}

// Throws from event() itself, so delivering whatever event to it raises an exception in the middle
// of Qt's dispatch.
class ThrowingObject : public QObject {
  public:
    bool event(QEvent*) override { throw std::runtime_error("Fehler im Ereignis"); }
};

TEST(Application, ExceptionFromAHandlerReachesTheErrorBoxAndTheProgramCarriesOn) {
    // Has to exist before the first throw: the error box is modal and would otherwise wait for a
    // click.
    MessageBoxCatcher boxes;
    ThrowingObject thrower;
    QEvent event(QEvent::User);
    // Getting a result at all shows that the exception was stopped on its way out of the dispatch;
    // false means the event counts as not handled.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
    Application->Guarded([] { throw EOpenGLException("wglDeleteContext failed"); });
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0], "Fehler im Ereignis");
    EXPECT_EQ(boxes.Texts()[1], "wglDeleteContext failed");
    // The event loop still runs and the windows still draw.
    auto form = ShowFormWithClient({400, 300});
    form->FormPaint();
    EXPECT_EQ(ReadClient({400, 300}).CountDark(), 0);
}

TEST(Binding, DeletingAContextThatDoesNotExistFails) {
    try {
        OpenGL12::DestroyRenderingContext(nullptr);
        // Reached only if the call returns normally. An exception of another type passes the catch
        // below and is reported by GoogleTest as a failure.
        FAIL() << "no exception";
    } catch (const EOpenGLException& e) {
        EXPECT_STREQ(e.what(), "wglDeleteContext failed");
    }
}

} // namespace
