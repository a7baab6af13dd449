#include "ModuleEntries.h"

#include "ContextOrigin.h"
#include "DisplayStart.h"
#include "FactsProbe.h"
#include "FontConfigurationLoad.h"
#include "HeadlessProbe.h"
#include "MainWindow.h"
#include "Messages.h"
#include "ProbeWays.h"
#include "ProcessSetup.h"
#include "StandardOutput.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFailure = 1;
constexpr int kWrongUse = 2;

// The line for a window that ran out of memory, made before it is needed:
// then there may be none to make it.
const std::string& LackOfMemoryLine() {
    static const std::string line =
        "talmiro: " + TranslatedText("Startup", "too little memory to show the window") + '\n';
    return line;
}

// Out of memory, the window ends at once with its line: unwinding through
// Qt's xcb connection would wait forever for an event thread that may never
// hear its close event.
[[noreturn]] void EndForLackOfMemory() {
    const std::string& line = LackOfMemoryLine();
    (void)!::write(STDERR_FILENO, line.data(), line.size());
    std::_Exit(kFailure);
}

void EndWindowOnLackOfMemory() {
    LackOfMemoryLine();
    std::set_new_handler(&EndForLackOfMemory);
}

// The variables that set the screen's scale, as they are set
// ("QT_SCREEN_SCALE_FACTORS=1e9"), or the screen's own scale where none is.
QString ScaleSources() {
    QStringList set;
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        if (qEnvironmentVariableIsSet(name))
            set << QString::fromLatin1(name) + '=' + Printable(qEnvironmentVariable(name));
    return set.isEmpty() ? Translated("Startup", "the screen's own") : set.join(", ");
}

// Why the screen's scale (QT_SCALE_FACTOR times the screen's own) leaves the
// window no room to be drawn: a ratio that is not finite and positive, or a
// screen of less than a pixel in Qt's units. Empty where it is usable.
QString ScaleProblem() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const qreal ratio = screen->devicePixelRatio();
    if (!std::isfinite(ratio) || ratio <= 0)
        return Translated("Startup",
                          "the screen's scale %1 (%2) is not a positive number; choose a scale "
                          "such as 1 or 2",
                          ratio, ScaleSources());
    // At huge scales the edges lie at the ends of int's range, where Qt's own
    // width and height overflow: the size is taken from the edges here.
    const QRect area = screen->geometry();
    const qint64 width = qint64(area.right()) - area.left() + 1;
    const qint64 height = qint64(area.bottom()) - area.top() + 1;
    if (width > 0 && height > 0)
        return {};
    return Translated("Startup",
                      "the screen's scale %1 (%2) gives a screen of %3 x %4 pixels, where no "
                      "window can be drawn; choose a scale such as 1 or 2",
                      ratio, ScaleSources(), width, height);
}

// Why the screen at its scale, in Qt's units, cannot hold the window's menu
// bar and a client area below it (QT_SCALE_FACTOR=64 on a 1280 x 1024
// screen leaves 20 x 16): Qt's layout then gives the client area a size
// beyond the screen's edges, tens of thousands of pixels, which the driver
// and Qt's X11 layer cannot take. Asked before the window is made, which at
// such a scale takes a gigabyte. Empty where the window fits.
QString RoomProblem() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    QMenuBar menuBar; // a menu bar's height, as the window's has it
    menuBar.addAction(QStringLiteral("Ende"));
    const int menuHeight = menuBar.sizeHint().height();
    const QRect area = screen->availableGeometry();
    if (area.height() > menuHeight)
        return {};
    return Translated("Startup",
                      "the screen's scale %1 (%2) leaves a screen of %3 x %4 in Qt's units, "
                      "too small for the window's menu bar (%5 high); choose a scale such as 1 "
                      "or 2",
                      screen->devicePixelRatio(), ScaleSources(), area.width(), area.height(),
                      menuHeight);
}

// The window runs on when its context could not be created or its font not
// be found (the user has seen why), but the exit status then tells a failure.
int RunWindow(Application& application, std::uint8_t page) {
    if (!WindowSystem())
        return FailWith(kFailure,
                        TranslatedText("Startup",
                                       "the window needs Qt's platform xcb or wayland; '%1' "
                                       "shows no window on a display",
                                       QGuiApplication::platformName()));
    if (const QString problem = ScaleProblem(); !problem.isEmpty())
        return FailWith(kWrongUse, MessageText(problem));
    if (const QString problem = RoomProblem(); !problem.isEmpty())
        return FailWith(kWrongUse, MessageText(problem));
    std::optional<FontConfigurationLoad> fontConfiguration(std::in_place);
    MainWindow window(page);
    fontConfiguration.reset(); // the window's menu bar is laid out next
    // Nobody could see the window or why it stays empty; the reason is on stderr.
    if (!window.Context() && !application.CanShowBoxes())
        return kFailure;
    window.OpenMaximized();
    const int status = application.exec();
    const bool hadContext = window.Context() != nullptr;
    return status != 0 || (hadContext && !application.HadFailure()) ? status : kFailure;
}

// The window on the display the session points to; says why on stderr and
// returns a failure status where none can be reached.
int ShowWindow(const Session& session) {
    CheckOpenFilesLimit();
    CheckWindowLimits();
    ChooseRuntimeFolder();
    DisplayCheck display = CheckChosenDisplay(session, DisplayUse::Window);
    if (!display.problem.empty())
        return FailWith(kFailure, display.problem);
    EndWindowOnLackOfMemory();
    const std::unique_ptr<Application> application = OpenApplication(session, display);
    try {
        return RunWindow(*application, session.invocation.page);
    } catch (const std::bad_alloc&) {
        EndForLackOfMemory(); // what Qt's containers throw, with the application still whole
    }
}

// The facts through Qt's platform on display: from a hidden window, or
// through EGL where the platform has no windows of a display (offscreen, say).
// Standard output is kept for the program's own text; what a driver prints
// there goes to stderr. Ends the probe process once every part is reported.
[[noreturn]] void ProbeThroughQt(const Session& session, ProbeChannel* channel,
                                 DisplayCheck& display) {
    const OwnStandardOutput output;
    const std::unique_ptr<Application> application = OpenApplication(session, display, channel);
    if (!WindowSystem())
        ProbeHeadlessFacts(HeadlessPlatforms(), channel);
    else
        FactsOfDisplay(
            session.invocation, [channel] { return ProbeFacts(channel); }, channel);
    // Every part is reported: the probe process ends here, leaving Qt's
    // application and the display to the process's end.
    channel->FinishAndExit();
}

} // namespace

int TalmiroWindowModule(const Session* session, ProbeChannel* channel,
                        DisplayCheck* display) noexcept {
    try {
        if (channel)
            ProbeThroughQt(*session, channel, *display);
        return ShowWindow(*session);
    } catch (const std::exception& e) {
        if (channel)
            channel->EndSaying(kFailure, e.what());
        return FailWith(kFailure, e.what());
    }
}
