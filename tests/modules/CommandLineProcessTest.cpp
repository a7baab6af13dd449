// The built program run as a process: its facts against those of a shown
// window's context, and its answers to wrong use.

#include "CodePage.h"
#include "ContextOrigin.h"
#include "FactsProbe.h"
#include "FactsReport.h"
#include "FramebufferRequest.h"
#include "GLTestSupport.h"
#include "PageQueries.h"
#include "Pages.h"
#include "Version.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOpenGLContext>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

// What a run leaves behind. The status is the exit code after a normal exit and -1 after a crash,
// so a crash cannot pass for one of the program's own codes 0, 1 and 2.
struct ProcessResult {
    bool finished = false;
    int status = -1;
    std::string out, err;
};

// Runs the program with arguments, environment variables set (value) or removed (empty
// value), and its standard output captured or, given outputFile, sent there.
ProcessResult RunProgram(const QStringList& arguments,
                         const std::map<QString, QString>& environment = {},
                         const QString& outputFile = {}) {
    // Starting from the tests' own environment keeps the display and library paths, so a case
    // names just what it changes.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        value.isEmpty() ? env.remove(name) : env.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(env);
    // With the output sent to a file there is nothing to capture, and out stays empty.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(TALMIRO_EXECUTABLE, arguments);
    ProcessResult run;
    // The limit keeps a hanging program from stalling the whole suite. Callers look at finished to
    // tell this from a wrong answer.
    run.finished = process.waitForFinished(Scaled(30000));
    if (!run.finished)
        process.kill();
    // QProcess gives a meaningful exit code only after a normal exit.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Empty lines inside the text are kept, and callers use them to find the end of a section. A line
// break at the very end adds no extra entry, so a message of one line counts as 1.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Every row of the page as drawn (label and value) is a line of the dump: the
// label, blanks, then the value (and, on the buffer page, the request beside it).
void ExpectRowsInDump(const Page& page, const std::vector<std::string>& dump) {
    for (const PageRow& row : page.rows) {
        // Pages hold their text in Windows-1252 while the dump is UTF-8; without the conversion a
        // label with an umlaut would never match.
        const std::string label = CodePage::Windows1252ToUtf8(row.label);
        const std::string value = CodePage::Windows1252ToUtf8(row.value);
        // A row may match anywhere in the dump, so neither the order of rows nor the section they
        // stand in is checked here.
        const bool found = std::any_of(dump.begin(), dump.end(), [&](const std::string& line) {
            if (line.rfind(label, 0) != 0)
                return false;
            // Skips the blanks that align the values. A line with nothing after its label yields
            // npos, which is treated as an empty value.
            const size_t start = line.find_first_not_of(' ', label.size());
            const std::string rest = start == std::string::npos ? "" : line.substr(start);
            // The value must fill the rest of the line or be followed by three blanks, which set
            // off the request on the buffer page. So "8" is found in "8" and in "8   8", but not
            // in "80" or "8 bits". A row without a value needs its label alone.
            return value.empty() ||
                   (rest.rfind(value, 0) == 0 &&
                    (rest.size() == value.size() || rest.compare(value.size(), 3, "   ") == 0));
        });
        EXPECT_TRUE(found) << "row '" << label << "' with value '" << value << "'";
    }
}

// Declared early because a test above its definition uses it.
QJsonObject RequestedJson();

// Keeps a window and its context in the test process. The expected facts are queried there and
// compared with what the separately started program reports.
class FactsOfTheProgram : public SharedWindowTest<640, 480> {};

TEST_F(FactsOfTheProgram, DumpShowsWhatTheWindowsPagesShowWithEveryExtension) {
    const ProcessResult run = RunProgram({"--dump"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    GLFacts facts = QueryFacts();
    // The origin tells which window and configuration the facts come from; it is filled in before
    // DumpText so that both texts can be equal.
    facts.origin = WindowOrigin(window_->Context());
    // The pages, up to the sections that the window's context alone does not tell.
    const auto pages = [](const std::string& dump) {
        // Cuts the text before the device section, whose heading may be in either language. The
        // search that fails gives npos, the largest size_t, so the minimum is the heading that was
        // found; if neither is there, the whole text is kept.
        return dump.substr(0, std::min(dump.find("\nDevice and driver\n"),
                                       dump.find("\nGer\xC3\xA4t und Treiber\n")));
    };
    EXPECT_EQ(pages(run.out), pages(DumpText(facts)));
    // The comparison above ignores all that follows the cut, so this makes sure that the dump
    // really goes on with the other profiles' limits.
    EXPECT_TRUE(run.out.find("\nLimits of the compatibility profile\n") != std::string::npos ||
                run.out.find("\nGrenzwerte Kompatibilit\xC3\xA4tsprofil\n") != std::string::npos);

    const std::vector<std::string> dump = Lines(run.out);
    ExpectRowsInDump(BufferPage(QueryBufferFacts()), dump);
    ExpectRowsInDump(MiscPage(QueryMiscLimits()), dump);
    VersionFacts version = QueryVersionFacts();
    // Taken before the reset below, which empties the optional that this line dereferences.
    const QStringList extensions =
        QString::fromStdString(*version.extensions).split(' ', Qt::SkipEmptyParts);
    version.extensions.reset(); // drawn on one line, dumped one name a line
    ExpectRowsInDump(VersionPage(version), dump);

    const auto first = std::find_if(dump.begin(), dump.end(), [](const std::string& line) {
        return line.rfind("Extensions: ", 0) == 0;
    });
    ASSERT_NE(first, dump.end());
    // The block of names ends at the first empty line, which Lines keeps as an empty string.
    const auto end = std::find(first, dump.end(), "");
    // Guards against a run in which both sides are nearly empty and agree by accident.
    ASSERT_GT(extensions.size(), 10);
    EXPECT_EQ(end - first, static_cast<std::ptrdiff_t>(extensions.size()));
    // "Extensions: " is 12 characters long, and names on the following lines start in the same
    // column, so skipping 12 characters leaves the bare name on each line. The order must be the
    // driver's.
    for (auto line = first; line != end; ++line)
        EXPECT_EQ(QString::fromStdString(*line).mid(12), extensions[line - first]);
}

TEST_F(FactsOfTheProgram, JsonHasEveryKeyAndTheWindowsFacts) {
    const ProcessResult run = RunProgram({"--json"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    QJsonParseError error;
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;

    const VersionFacts version = QueryVersionFacts();
    EXPECT_EQ(root["vendor"].toString().toStdString(), version.vendor);
    EXPECT_EQ(root["renderer"].toString().toStdString(), version.renderer);
    EXPECT_EQ(root["version"].toString().toStdString(), version.version);
    const QStringList names =
        QString::fromStdString(*version.extensions).split(' ', Qt::SkipEmptyParts);
    // Arrays compare element by element, so the names have to be complete and in the driver's
    // order.
    EXPECT_EQ(root["extensions"].toArray(), QJsonArray::fromStringList(names));

    const QSurfaceFormat granted = window_->Context()->format();
    // Reading with a default of -1 keeps an absent key from passing for a size of 0, which is a
    // valid answer for several of these bits.
    const QJsonObject framebuffer = root["framebuffer"].toObject();
    EXPECT_EQ(framebuffer["red"].toInt(-1), granted.redBufferSize());
    EXPECT_EQ(framebuffer["green"].toInt(-1), granted.greenBufferSize());
    EXPECT_EQ(framebuffer["blue"].toInt(-1), granted.blueBufferSize());
    EXPECT_EQ(framebuffer["alpha"].toInt(-1), granted.alphaBufferSize());
    EXPECT_EQ(framebuffer["depth"].toInt(-1), granted.depthBufferSize());
    EXPECT_EQ(framebuffer["stencil"].toInt(-1), granted.stencilBufferSize());
    for (const char* key : {"accum_red", "accum_green", "accum_blue", "accum_alpha", "aux_buffers"})
        EXPECT_EQ(framebuffer[key].toInt(-1), 0) << key;

    // Taken from a window of this display, whose configuration and double
    // buffering the program's hidden window shares with the shown one.
    const FactsOrigin window = WindowOrigin(window_->Context());
    EXPECT_EQ(root["platform"].toString().toStdString(), OnWayland() ? "wayland" : "xcb");
    EXPECT_EQ(root["surface"].toString(), "window");
    EXPECT_EQ(framebuffer["double_buffered"].toBool(false), window.doubleBuffered);
    // Makes the line before it meaningful: an absent key reads as false there and would go
    // unnoticed if the window were not double buffered.
    EXPECT_TRUE(window.doubleBuffered);
    // Asserted because the next line dereferences the optional.
    ASSERT_TRUE(window.configId);
    EXPECT_EQ(framebuffer["config_id"].toInt(-1), *window.configId);
    EXPECT_EQ(root["requested"].toObject(), RequestedJson());

    // Every row the context answers, each as the program's own query gives it.
    const LimitValues expected = QuerySupportedLimits();
    const QJsonObject limits = root["limits"].toObject();
    // Together with the loop below, equal counts rule out a limit that the program reports but the
    // query does not know.
    EXPECT_EQ(limits.size(), qsizetype(expected.size()));
    for (const LimitValue& value : expected) {
        // fromUtf8 reads up to a terminating null, so the keys in the table have to be
        // null-terminated although they are string views.
        const QJsonValue got = limits[QString::fromUtf8(value.row->key.data())];
        QJsonArray values;
        // A limit number is either a double or an integer. The integer goes in as qint64, because
        // a double could not hold large 64-bit limits exactly.
        for (const LimitNumber& v : value.values)
            values.append(std::holds_alternative<double>(v)
                              ? QJsonValue(std::get<double>(v))
                              : QJsonValue(qint64(std::get<long long>(v))));
        // A limit with one value is a bare number in the JSON and a range is an array; wrapping
        // the bare one lets both be compared the same way.
        EXPECT_EQ(got.isArray() ? got.toArray() : QJsonArray{got}, values) << value.row->key;
    }
    for (std::string_view key : MiscPageKeys())
        EXPECT_TRUE(limits.contains(QString::fromUtf8(key.data()))) << key;
}

// The window's request as --json reports it: derived from the binding's request.
QJsonObject RequestedJson() {
    // Uses the same kWindowFramebuffer as the binding, so a changed request changes the
    // expectation with it. The accumulation and auxiliary bits are listed even where a context
    // cannot grant them.
    const FramebufferBits r = RequestedFramebuffer(kWindowFramebuffer);
    return {{"red", r.red},
            {"green", r.green},
            {"blue", r.blue},
            {"alpha", r.alpha},
            {"depth", r.depth},
            {"stencil", r.stencil},
            {"accum_red", r.accumRed},
            {"accum_green", r.accumGreen},
            {"accum_blue", r.accumBlue},
            {"accum_alpha", r.accumAlpha},
            {"aux_buffers", r.auxBuffers},
            {"double_buffered", r.doubleBuffered}};
}

// A parse error is recorded as a failure but does not stop the caller, who then gets an empty
// object and sees its own comparisons fail too.
QJsonObject JsonOf(const ProcessResult& run) {
    QJsonParseError error;
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
    return root;
}

// No display server reachable: the environment of a CI runner or a container.
const std::map<QString, QString> kNoDisplayServer{
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_SESSION_TYPE", ""}, {"QT_QPA_PLATFORM", ""}};

// A way of starting the program that should take its facts from EGL instead of a window, and the
// platform its JSON must then name.
struct HeadlessRun {
    QStringList arguments;
    std::map<QString, QString> environment;
    QString platform;
};

TEST(ProgramProcess, HeadlessFactsAreTheDisplaysFacts) {
    const ProcessResult windowed = RunProgram({"--json"});
    ASSERT_EQ(windowed.status, 0) << windowed.err;
    const QJsonObject expected = JsonOf(windowed);
    // Two empty answers would be equal as well; this makes sure that there is something to
    // compare.
    ASSERT_GT(expected["extensions"].toArray().size(), 10);
    // Two ways lead to EGL: having no display to turn to, or being told so by --platform while a
    // display is there. The option is tried with its value as a separate argument and after an
    // equals sign.
    const HeadlessRun runs[] = {
        {{"--json"}, kNoDisplayServer, "surfaceless"},
        {{"--json", "--platform", "surfaceless"}, {}, "surfaceless"},
        {{"--json", "--platform=device"}, {}, "device"},
        // Qt's offscreen platform has no window of a display to take them from.
        {{"--json"}, {{"QT_QPA_PLATFORM", "offscreen"}}, "surfaceless"},
    };
    for (const HeadlessRun& r : runs) {
        const std::string what = r.arguments.join(' ').toStdString();
        const ProcessResult run = RunProgram(r.arguments, r.environment);
        ASSERT_TRUE(run.finished) << what;
        EXPECT_EQ(run.status, 0) << what;
        EXPECT_EQ(run.err, "") << what;
        const QJsonObject root = JsonOf(run);
        // These five must not depend on how the context was made, so they are compared whole with
        // the windowed run. The keys that do depend on it are checked one by one below.
        for (const char* key : {"vendor", "renderer", "version", "extensions", "limits"})
            EXPECT_EQ(root[key], expected[key]) << what << ": " << key;
        EXPECT_EQ(root["platform"].toString(), r.platform) << what;
        EXPECT_EQ(root["surface"].toString(), "pbuffer") << what;
        EXPECT_EQ(root["requested"].toObject(), RequestedJson()) << what;
        // This machine offers a pbuffer configuration with exactly the bits asked for;
        // a pbuffer has no back buffer.
        QJsonObject granted = root["framebuffer"].toObject();
        // take() reads a key and removes it, so that what is left of the framebuffer can be
        // compared with the request in one step.
        EXPECT_GT(granted.take("config_id").toInt(-1), 0) << what;
        // The default of true makes an absent key fail, because false is the answer wanted here.
        EXPECT_FALSE(granted.take("double_buffered").toBool(true)) << what;
        QJsonObject asked = RequestedJson();
        asked.remove("double_buffered");
        EXPECT_EQ(granted, asked) << what;
    }
}

// One failing call with the exit status it must give: 2 for a mistake on the command line, 1 where
// the call is sound but cannot be carried out. The message is just the beginning of stderr, as the
// rest may depend on the machine. The flags at the end mark cases that hold only under certain
// conditions.
struct WrongUse {
    QStringList arguments;
    std::map<QString, QString> environment;
    int status;
    std::string message;
    QString outputFile = {};
    bool x11Only = false;    // names X11's display or GL integration
    bool withoutDrm = false; // the platform fails only where no DRM device exists
};

TEST(ProgramProcess, WrongUseEndsWithOneLineOnStderr) {
    const std::map<QString, QString> noDisplay{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    // "--page" without its value must give status 2 even with no display, so arguments are judged
    // before a display is sought. Writing to /dev/full fails with "No space left on device" on
    // Linux, which shows that a lost output is noticed, even for --help and --version, rather than
    // ending in status 0.
    const WrongUse cases[] = {
        {{"--bogus"}, {}, 2, "talmiro: Unknown option '--bogus'."},
        {{"--page", "nowhere"}, {}, 2, "talmiro: Unknown page 'nowhere'"},
        {{"--dump", "--json"}, {}, 2, "talmiro: --dump and --json cannot be used together."},
        {{"--page"}, noDisplay, 2, "talmiro: Missing value after '--page'."},
        {{}, noDisplay, 1, "talmiro: no display found"},
        {{}, {{"DISPLAY", ":4711"}}, 1, "talmiro: cannot open the X display :4711", {}, true},
        {{"--dump"},
         {},
         1,
         "talmiro: cannot write the output: No space left on device",
         "/dev/full"},
        {{"--json"},
         {{"DISPLAY", ""},
          {"WAYLAND_DISPLAY", ""},
          {"QT_QPA_PLATFORM", ""},
          {"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent"}},
         1,
         "talmiro: no OpenGL context through EGL (surfaceless: EGL has no surfaceless platform; "
         "device: EGL has no device platform), and no display found (neither DISPLAY nor "
         "WAYLAND_DISPLAY is set); without a desktop, run it as: xvfb-run -a talmiro --json"},
        {{"--json"},
         {{"QT_QPA_PLATFORM", "bogus"}},
         1,
         "talmiro: no Qt platform 'bogus' is installed; the platforms installed: "},
        {{"--json"},
         {{"QT_QPA_PLATFORM", "eglfs"}},
         1,
         "talmiro: the Qt platform 'eglfs' cannot start here (",
         {},
         false,
         true},
        {{"--help"},
         noDisplay,
         1,
         "talmiro: cannot write the output: No space left on device",
         "/dev/full"},
        {{"--version"},
         noDisplay,
         1,
         "talmiro: cannot write the output: No space left on device",
         "/dev/full"},
    };
    for (const WrongUse& c : cases) {
        // Leaves out a case whose cause is absent here: an X11 message under Wayland, or a
        // platform that could start because DRM devices exist.
        if ((c.x11Only && OnWayland()) || (c.withoutDrm && QFile::exists("/dev/dri")))
            continue;
        const ProcessResult run = RunProgram(c.arguments, c.environment, c.outputFile);
        const std::string what = c.arguments.join(' ').toStdString();
        ASSERT_TRUE(run.finished) << what;
        EXPECT_EQ(run.status, c.status) << what;
        // Where no facts can be had, --json says so in a document of its own.
        if (c.arguments.contains("--json") && c.status == 1 && c.outputFile.isEmpty())
            EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(run.out))["collected"],
                      QJsonValue(false))
                << what << ": " << run.out;
        else
            EXPECT_EQ(run.out, "") << what;
        // rfind with position 0 can match only at the very start, so this is a test for a prefix
        // that does not search the whole text.
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << what << ": " << run.err;
        // A single line also rules out warnings from Qt or the driver beside the program's own
        // message.
        EXPECT_EQ(Lines(run.err).size(), 1u) << what << ": " << run.err;
    }
}

// The program's own words follow LANG; a German locale gets German ones.
TEST(ProgramProcess, OwnMessagesSpeakTheLanguageOfTheLocale) {
    // One call and how its output must begin in either language. onStdout tells which stream to
    // read, since help is an answer and the rest are errors.
    struct Said {
        QStringList arguments;
        int status;
        std::string english, german; // how the output begins
        bool onStdout;
    };
    const Said cases[] = {
        {{"--help"},
         0,
         "Usage: talmiro [options]\nShows what",
         "Aufruf: talmiro [Optionen]\nZeigt, was",
         true},
        {{"--no-such-option"},
         2,
         "talmiro: Unknown option '--no-such-option'. See 'talmiro --help'.\n",
         "talmiro: Unbekannte Option '--no-such-option'. Siehe 'talmiro --help'.\n",
         false},
        {{"--page", "nowhere"},
         2,
         "talmiro: Unknown page 'nowhere'; choose",
         "talmiro: Unbekannte Seite 'nowhere'; wählen",
         false},
        {{},
         1,
         "talmiro: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); without a "
         "desktop, run it as: xvfb-run -a talmiro\n",
         "talmiro: kein Display gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt); ohne "
         "Desktop starten Sie es so: xvfb-run -a talmiro\n",
         false},
    };
    for (const QString locale : {"C", "de_DE.UTF-8"}) {
        const bool german = locale.startsWith("de");
        for (const Said& c : cases) {
            // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed, or the
            // tester's own locale would decide. With the display variables gone as well, the last
            // case reaches its "no display" message on any machine.
            const ProcessResult run = RunProgram(c.arguments, {{"LANG", locale},
                                                               {"LC_ALL", ""},
                                                               {"LC_MESSAGES", ""},
                                                               {"DISPLAY", ""},
                                                               {"WAYLAND_DISPLAY", ""},
                                                               {"QT_QPA_PLATFORM", ""}});
            const std::string what = (locale + ": " + c.arguments.join(' ')).toStdString();
            ASSERT_TRUE(run.finished) << what;
            EXPECT_EQ(run.status, c.status) << what;
            const std::string& said = c.onStdout ? run.out : run.err;
            EXPECT_EQ(said.rfind(german ? c.german : c.english, 0), 0u) << what << ": " << said;
        }
    }
}

// A setting that makes the driver itself print something, and a piece of that text by which to
// recognise it.
struct DriverNoise {
    QString variable, value;
    std::string onStderr; // part of what the driver prints, moved to stderr
};

TEST(ProgramProcess, DriverOutputGoesToStderrAndTheFactsStayParseable) {
    // Both variables belong to Mesa, which reads them when the context is made. Its text would
    // land amid the JSON if the program left stdout as it is.
    const DriverNoise cases[] = {
        {"MESA_EXTENSION_OVERRIDE", "-GL_ARB_multitexture", "cannot be disabled"},
        {"GALLIUM_HUD", "help", "GALLIUM_HUD="},
    };
    for (const DriverNoise& c : cases) {
        const std::string what = (c.variable + '=' + c.value).toStdString();
        const ProcessResult json = RunProgram({"--json"}, {{c.variable, c.value}});
        ASSERT_TRUE(json.finished) << what;
        EXPECT_EQ(json.status, 0) << what << ": " << json.err;
        QJsonParseError error;
        // Only the error matters; the parsed document is dropped.
        QJsonDocument::fromJson(QByteArray::fromStdString(json.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << what << ": " << json.out.substr(0, 200);
        // The driver's words must not be swallowed either: a user looking for the cause of a
        // problem still finds them on stderr.
        EXPECT_NE(json.err.find(c.onStderr), std::string::npos) << what << ": " << json.err;

        const ProcessResult dump = RunProgram({"--dump"}, {{c.variable, c.value}});
        EXPECT_EQ(dump.status, 0) << what;
        EXPECT_EQ(dump.out.rfind("Plattform:  ", 0), 0u) << what << ": " << dump.out.substr(0, 200);
    }
}

TEST(ProgramProcess, QuietWithoutARuntimeFolderVariable) {
    if (OnWayland())
        GTEST_SKIP() << "the Wayland display's socket lies in XDG_RUNTIME_DIR";
    // RunProgram removes a variable given an empty value. Qt is known to warn on stderr when
    // XDG_RUNTIME_DIR is not set, and that warning must not reach the user.
    const ProcessResult run = RunProgram({"--json"}, {{"XDG_RUNTIME_DIR", ""}});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

TEST(ProgramProcess, HelpAndVersionNeedNoDisplay) {
    const std::map<QString, QString> noDisplay{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    const ProcessResult help = RunProgram({"--help"}, noDisplay);
    EXPECT_EQ(help.status, 0);
    // Only the first line of the help is fixed, so options can be added without touching this
    // test. The version below is compared in full, because scripts may read it.
    EXPECT_EQ(help.out.rfind("Usage: talmiro [options]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    const ProcessResult version = RunProgram({"--version"}, noDisplay);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "talmiro " TALMIRO_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// Dark pixels in the screen rows [top, top + height).
int DarkPixelsInRows(const QImage& screen, int top, int height) {
    // Rows outside the image are cut off, so a band reaching over the edge counts what is visible.
    // An image that was never taken has no rows and gives 0.
    int dark = 0;
    for (int y = std::max(0, top); y < std::min(screen.height(), top + height); ++y)
        for (int x = 0; x < screen.width(); ++x)
            dark += qGray(screen.pixel(x, y)) < 128;
    return dark;
}

TEST(ProgramProcess, PageOptionOpensTheWindowOnThatPage) {
    if (OnWayland())
        GTEST_SKIP() << "a Wayland client cannot capture the screen";
    // The window fills the screen; world y = 0 is about its middle, and only the
    // misc page has a row there, the version page's lowest row is y = 5.
    QScreen* screen = QGuiApplication::primaryScreen();
    const int middle = screen->geometry().height() / 2;
    // The page is about 40 world units wide, so a screen 1280 pixels wide has 32 pixels to the
    // unit. The bands below are given in this unit to suit any screen size.
    const int unit = screen->geometry().width() / 40;
    for (const char* page : {"version", "misc"}) {
        // Started directly and not through RunProgram, which waits for the end: the window has to
        // stay open while the screen is captured.
        QProcess program;
        program.start(TALMIRO_EXECUTABLE, {"--page", page});
        QImage shot;
        const bool drawn = WaitFor(
            [&] {
                // Each try overwrites the image declared outside, so the last capture is still
                // there for the checks after the program has ended. The pixel near the left edge
                // shows that the window is up; the band from 6 to 4 units above the middle holds
                // the row y = 5, and more than 20 dark pixels there count as text.
                shot = screen->grabWindow(0).toImage();
                // The root window is black until the program's pale frame covers it.
                return qGray(shot.pixel(unit, middle)) > 200 &&
                       DarkPixelsInRows(shot, middle - 6 * unit, 2 * unit) > 20;
            },
            10000);
        // The program is ended before anything is judged, so a failed check does not leave its
        // window over the screen for the next page.
        program.terminate();
        program.waitForFinished(Scaled(5000));
        EXPECT_TRUE(drawn) << page << ": no text at the height of the row y = 5";
        // A band one unit high around the middle, half a unit to either side of y = 0. The row y =
        // 5 lies well outside it and cannot be counted by mistake.
        const int darkInMiddle = DarkPixelsInRows(shot, middle - unit / 2, unit);
        if (std::string(page) == "misc")
            EXPECT_GT(darkInMiddle, 20) << "the row y = 0 is missing";
        else
            EXPECT_EQ(darkInMiddle, 0) << "text at y = 0 on the version page";
    }
}

} // namespace
