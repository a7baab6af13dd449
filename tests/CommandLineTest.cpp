/*
 * Checks how command lines become an action, a page, a platform and a message, and how one option
 * is taken out of a list of arguments. Tables of cases run through ParseCommandLine with the
 * program's name in front, which the parser does not count as an argument of its own. Messages are
 * compared whole, in English and under a German locale, so a change of wording shows up here.
 */
#include "CommandLine.h"
#include "EnvScope.h"
#include "PageCodes.h"
#include "Version.h"

#include <gtest/gtest.h>

namespace {

using Action = Invocation::Action;

struct ArgumentsCase {
    QStringList arguments;
    Action action;
    std::uint8_t page;
    QString platform = {};
};

// Fixes which option wins: help beats --dump in the same call. A bare "--" ends the options, so
// the "--dump" after it is a plain argument and therefore wrong use. Surfaceless and device are
// accepted here because --json or --dump goes with them.
TEST(ParseCommandLine, ChoosesWhatToDo) {
    const ArgumentsCase cases[] = {
        {{}, Action::ShowWindow, kNoPage},
        {{"--page", "version"}, Action::ShowWindow, kVersionPage},
        {{"--page=buffer"}, Action::ShowWindow, kBufferPage},
        {{"--page", "misc"}, Action::ShowWindow, kMiscPage},
        {{"--dump"}, Action::Dump, kNoPage},
        {{"--json"}, Action::Json, kNoPage},
        {{"--help"}, Action::ShowHelp, kNoPage},
        {{"-h"}, Action::ShowHelp, kNoPage},
        {{"--dump", "--help"}, Action::ShowHelp, kNoPage},
        {{"--version"}, Action::ShowVersion, kNoPage},
        {{"--", "--dump"}, Action::UsageError, kNoPage},
        {{"--json", "--platform", "surfaceless"}, Action::Json, kNoPage, "surfaceless"},
        {{"--platform=device", "--dump"}, Action::Dump, kNoPage, "device"},
        {{"--platform", "wayland", "--page", "misc"}, Action::ShowWindow, kMiscPage, "wayland"},
        {{"--platform", "xcb"}, Action::ShowWindow, kNoPage, "xcb"},
    };
    for (const ArgumentsCase& c : cases) {
        const Invocation invocation = ParseCommandLine(QStringList{"talmiro"} + c.arguments);
        EXPECT_EQ(invocation.action, c.action) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(invocation.page, c.page) << c.arguments.join(' ').toStdString();
        // An invocation without a platform is compared as an empty name, which is also what a case
        // gets when it leaves the platform out.
        const QString platform = invocation.platform ? PlatformName(*invocation.platform) : "";
        EXPECT_EQ(platform, c.platform) << c.arguments.join(' ').toStdString();
    }
}

struct ErrorCase {
    QStringList arguments;
    QString message;
};

// With a single dash, "-dump" is read as four short options, hence the four letters in the
// message. Page names must match in case, so "Buffer" is refused. The surfaceless platform is
// wrong only because no --dump or --json stands beside it and a window would have to open.
TEST(ParseCommandLine, WrongUseSaysWhatIsWrong) {
    const ErrorCase cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"-dump"}, "Unknown options: d, u, m, p."},
        {{"--page"}, "Missing value after '--page'."},
        {{"--page", "Buffer"}, "Unknown page 'Buffer'; choose version, buffer or misc."},
        {{"window"}, "Unexpected argument 'window'."},
        {{"--dump", "--json"}, "--dump and --json cannot be used together."},
        {{"--json", "--page", "misc"},
         "--page chooses the window's page; it cannot be used with --dump or --json."},
        {{"--json", "--platform", "x11"},
         "Unknown platform 'x11'; choose xcb, wayland, surfaceless or device."},
        {{"--platform", "surfaceless"},
         "The window needs a display; --platform surfaceless is for --dump and --json."},
    };
    for (const ErrorCase& c : cases) {
        const Invocation invocation = ParseCommandLine(QStringList{"talmiro"} + c.arguments);
        EXPECT_EQ(invocation.action, Action::UsageError);
        EXPECT_EQ(invocation.text, c.message) << c.arguments.join(' ').toStdString();
    }
}

// Qt's parser words its complaints about values in English alone; ours are whole in German.
TEST(ParseCommandLine, WrongUseInGermanHasNoEnglishLeft) {
    // Must be in force before the parser runs, since the messages are worded during that call.
    const EnvScope german("LC_ALL", "de_DE.UTF-8");
    const ErrorCase cases[] = {
        {{"--page"}, "Nach '--page' fehlt der Wert."},
        {{"--platform"}, "Nach '--platform' fehlt der Wert."},
        {{"--help=x"}, "Unerwarteter Wert nach '--help'."},
        {{"--json=yes"}, "Unerwarteter Wert nach '--json'."},
        {{"--bogus"}, "Unbekannte Option 'bogus'."},
    };
    for (const ErrorCase& c : cases) {
        const Invocation invocation = ParseCommandLine(QStringList{"talmiro"} + c.arguments);
        EXPECT_EQ(invocation.action, Action::UsageError);
        EXPECT_EQ(invocation.text, c.message) << c.arguments.join(' ').toStdString();
    }
}

// An option may take up two arguments, "--platform xcb", or one, "--platform=wayland". The third
// case has both: arguments one, two and five go, and "--page misc" stays. Longer names such as
// "--platforms" are left alone, nothing after "--" is touched, and a missing value at the end does
// no harm.
TEST(WithoutOption, DropsTheOptionAndItsValueInEachForm) {
    const struct {
        QStringList options, kept;
    } cases[] = {
        {{"--json", "--platform", "wayland"}, {"--json"}},
        {{"--platform=wayland", "--dump"}, {"--dump"}},
        {{"--platform", "xcb", "--page", "misc", "--platform=wayland"}, {"--page", "misc"}},
        {{"--platforms", "--page=platform"}, {"--platforms", "--page=platform"}},
        {{"--json", "--", "--platform", "x"}, {"--json", "--", "--platform", "x"}},
        {{"--platform"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutOption(c.options, "platform"), c.kept) << c.options.join(' ').toStdString();
}

TEST(ParseCommandLine, HelpNamesEveryOptionAndVersionTheProgram) {
    const QString help = ParseCommandLine({"talmiro", "--help"}).text;
    EXPECT_TRUE(help.startsWith("Usage: talmiro [options]\n")) << help.toStdString();
    for (const char* option :
         {"--help", "--version", "--dump", "--json", "--page <page>", "--platform <platform>"})
        EXPECT_TRUE(help.contains(option)) << option;
    EXPECT_FALSE(help.contains("--help-all")) << "Qt's own options are not accepted";
    // The macro has to be a string literal, because it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(ParseCommandLine({"talmiro", "--version"}).text, "talmiro " TALMIRO_VERSION "\n");
}

} // namespace
