/*
 * Feeds argument lists to ParseCommandLine and checks the Invocation that comes back. The rows
 * leave out the program name; the loops put "talmiro" in front, parse, and compare the fields a
 * row states. Wrong use comes back as an ordinary Invocation with the action UsageError and the
 * complaint in its text, so the error tables compare whole messages. The wording follows the
 * locale environment, which one test switches between English and German. WithoutOption is checked
 * apart, on lists that never had a program name.
 */
#include "CommandLine.h"
#include "EnvScope.h"
#include "OptionList.h"
#include "PageCodes.h"
#include "Version.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

using Action = Invocation::Action;

// One argument list with the fields it must yield; the trailing defaults let a row leave out what
// it doesn't choose.
struct ArgumentsCase {
    QStringList arguments;
    Action action;
    std::uint8_t page;
    // Empty stands for an Invocation without a platform, not for a platform with an empty name.
    QString platform = {};
    // Written without dashes, as in the option field of the Invocation's output; "" stands for a
    // null output pointer.
    const char* output = ""; // the option of the facts' output
};

TEST(ParseCommandLine, ChoosesWhatToDo) {
    // Help wins over another action, as "--dump --help" shows. After "--" the word --dump is a
    // plain argument, and a plain argument without a file option is wrong use. "--json --summary"
    // is no conflict: the summary is the output and JSON only its form.
    const ArgumentsCase cases[] = {
        {{}, Action::ShowWindow, kNoPage},
        {{"--page", "version"}, Action::ShowWindow, kVersionPage},
        {{"--page=buffer"}, Action::ShowWindow, kBufferPage},
        {{"--page", "misc"}, Action::ShowWindow, kMiscPage},
        {{"--dump"}, Action::PrintFacts, kNoPage, {}, "dump"},
        {{"--json"}, Action::PrintFacts, kNoPage, {}, "json"},
        {{"--help"}, Action::ShowHelp, kNoPage},
        {{"-h"}, Action::ShowHelp, kNoPage},
        {{"--dump", "--help"}, Action::ShowHelp, kNoPage},
        {{"--version"}, Action::ShowVersion, kNoPage},
        {{"-V"}, Action::ShowVersion, kNoPage},
        {{"--", "--dump"}, Action::UsageError, kNoPage},
        {{"--json", "--platform", "surfaceless"},
         Action::PrintFacts,
         kNoPage,
         "surfaceless",
         "json"},
        {{"--platform=device", "--dump"}, Action::PrintFacts, kNoPage, "device", "dump"},
        {{"--platform", "wayland", "--page", "misc"}, Action::ShowWindow, kMiscPage, "wayland"},
        {{"--platform", "xcb"}, Action::ShowWindow, kNoPage, "xcb"},
        {{"--metrics"}, Action::PrintFacts, kNoPage, {}, "metrics"},
        {{"--metrics", "--platform", "surfaceless"},
         Action::PrintFacts,
         kNoPage,
         "surfaceless",
         "metrics"},
        {{"--summary"}, Action::PrintFacts, kNoPage, {}, "summary"},
        {{"--json", "--summary"}, Action::PrintFacts, kNoPage, {}, "summary"},
    };
    for (const ArgumentsCase& c : cases) {
        const Invocation invocation = ParseCommandLine(QStringList{"talmiro"} + c.arguments);
        EXPECT_EQ(invocation.action, c.action) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(invocation.page, c.page) << c.arguments.join(' ').toStdString();
        // Brings the optional platform back to the word the user typed, so that a set and an unset
        // one can be compared with the same column.
        const QString platform = invocation.platform ? PlatformName(*invocation.platform) : "";
        EXPECT_EQ(platform, c.platform) << c.arguments.join(' ').toStdString();
        // The null check comes first, since actions such as ShowWindow and ShowHelp have no output
        // to read the option from. EXPECT_STREQ compares the characters, not the pointers.
        EXPECT_STREQ(invocation.output ? invocation.output->option : "", c.output)
            << c.arguments.join(' ').toStdString();
    }
    // The table can't tell the two summaries apart, as both name "summary" as output; the json
    // flag does. The options stand here in the opposite order to the table's row, so the order
    // must not matter.
    EXPECT_TRUE(ParseCommandLine({"talmiro", "--summary", "--json"}).json);
    EXPECT_FALSE(ParseCommandLine({"talmiro", "--summary"}).json);
}

struct ErrorCase {
    QStringList arguments;
    QString message;
    // Left empty, the row is skipped in the German pass and checked in English only.
    QString german = {}; // the message in German, where the case checks it
};

// Whole in the user's language: Qt's parser words its complaints about values
// in English alone, ours are German in a German locale.
TEST(ParseCommandLine, WrongUseSaysWhatIsWrong) {
    // A suggestion needs one clear candidate: "--sum" begins only --summary, while "--com" begins
    // both --compare and --common and gets none. Unknown options are named without their value, so
    // "--bogus=1" is reported as --bogus. For a display option the value moves into DISPLAY= and
    // the other arguments are kept, giving "DISPLAY=:2 talmiro --page misc". Two clashing outputs
    // are named in a fixed order, not as typed: "--metrics --json" is reported as --json and
    // --metrics.
    const ErrorCase cases[] = {
        // Options named as written, with what they may have meant.
        {{"--bogus"}, "Unknown option '--bogus'.", "Unbekannte Option '--bogus'."},
        {{"--bogus=1", "-x", "--json"}, "Unknown options: --bogus, -x."},
        {{"-dump"}, "Unknown option '-dump'; long options take two dashes: --dump."},
        {{"-page=misc"}, "Unknown option '-page'; long options take two dashes: --page."},
        {{"-display", ":1", "--json"},
         "Unknown option '-display'; to choose the X display, set DISPLAY (DISPLAY=:1 talmiro "
         "--json).",
         "Unbekannte Option '-display'; um das X-Display zu wählen, setzen Sie DISPLAY "
         "(DISPLAY=:1 talmiro --json)."},
        {{"--display=:2", "--page", "misc"},
         "Unknown option '--display'; to choose the X display, set DISPLAY (DISPLAY=:2 talmiro "
         "--page misc)."},
        {{"--\x1b[31m"}, "Unknown option '--\\x1b[31m'."},
        // The nearest option where one is close: a start of it, or a slip or two away.
        {{"--sum"},
         "Unknown option '--sum'; did you mean --summary?",
         "Unbekannte Option '--sum'; meinten Sie --summary?"},
        {{"--sumary"}, "Unknown option '--sumary'; did you mean --summary?"},
        {{"--jsno=1"}, "Unknown option '--jsno'."},
        {{"--jon"}, "Unknown option '--jon'; did you mean --json?"},
        {{"--requires", "a.json"}, "Unknown option '--requires'; did you mean --require?"},
        {{"--com", "a.json"}, "Unknown option '--com'."}, // --compare or --common
        {{"--xyz"}, "Unknown option '--xyz'."},
        {{"--junit"}, "--junit goes with --require.", "--junit gehört zu --require."},
        {{"--compare", "a.json", "--github-annotations"},
         "--github-annotations goes with --require."},
        {{"--compare", "a.json", "--json", "--junit"}, "--junit goes with --require."},
        {{"--require", "a.json", "--junit", "--json"},
         "--json and --junit cannot be used together."},
        {{"--require", "a.json", "--junit", "--metrics"},
         "--metrics and --junit cannot be used together."},
        // A file's place taken by an option.
        {{"--compare", "--json", "a.json"},
         "--compare takes the file right after it, and '--json' is an option: write the file "
         "first (talmiro --compare FILE --json), or a file of that name as ./--json.",
         "--compare nimmt die Datei direkt danach, und '--json' ist eine Option: schreiben Sie "
         "zuerst die Datei (talmiro --compare DATEI --json) oder eine Datei dieses Namens als "
         "./--json."},
        {{"--require", "--platform=xcb", "a.json"},
         "--require takes the file right after it, and '--platform=xcb' is an option: write the "
         "file first (talmiro --require FILE --platform=xcb), or a file of that name as "
         "./--platform=xcb."},
        {{"--page"}, "Missing value after '--page'.", "Nach '--page' fehlt der Wert."},
        {{"--platform"}, "Missing value after '--platform'.", "Nach '--platform' fehlt der Wert."},
        {{"--help=x"}, "Unexpected value after '--help'.", "Unerwarteter Wert nach '--help'."},
        {{"--json=yes"}, "Unexpected value after '--json'.", "Unerwarteter Wert nach '--json'."},
        {{"--page", "Buffer"}, "Unknown page 'Buffer'; choose version, buffer or misc."},
        {{"window"}, "Unexpected argument 'window'."},
        {{"--dump", "--json"}, "--dump and --json cannot be used together."},
        {{"--json", "--page", "misc"},
         "--page chooses the window's page; it cannot be used with --dump, --json, --summary or "
         "--metrics."},
        {{"--json", "--platform", "x11"},
         "Unknown platform 'x11'; choose xcb, wayland, surfaceless or device."},
        {{"--metrics", "--json"}, "--json and --metrics cannot be used together."},
        {{"--summary", "--dump"}, "--dump and --summary cannot be used together."},
        {{"--metrics", "--summary"}, "--summary and --metrics cannot be used together."},
        {{"--summary", "--json", "--dump"}, "--dump and --json cannot be used together."},
        {{"--platform", "surfaceless"},
         "The window needs a display; --platform surfaceless takes the facts for --dump, --json, "
         "--summary, --metrics, --compare or --require."},
    };
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        // LC_ALL outranks LC_MESSAGES and LANG, so each pass gets its language whatever the
        // machine running the test has set.
        const EnvScope language("LC_ALL", locale);
        const bool german = std::string_view(locale) != "C";
        for (const ErrorCase& c : cases) {
            // Only the German pass skips rows; the pass under "C" goes through the whole table.
            if (german && c.german.isEmpty())
                continue;
            const Invocation invocation = ParseCommandLine(QStringList{"talmiro"} + c.arguments);
            EXPECT_EQ(invocation.action, Action::UsageError);
            // The locale is part of the failure text because the same arguments can run twice,
            // once in each language.
            EXPECT_EQ(invocation.text, german ? c.german : c.message)
                << locale << ": " << c.arguments.join(' ').toStdString();
        }
    }
}

// --output names the file of every action that writes text; "-" is standard output.
TEST(ParseCommandLine, OutputFileForEveryOutput) {
    const struct {
        QStringList arguments;
        Action action;
        // Empty means standard output, which is the result both of leaving out --output and of
        // giving "-"; the last two rows hold these to the same value.
        QString file;
    } cases[] = {
        {{"--json", "--output", "o.json"}, Action::PrintFacts, "o.json"},
        {{"--output=talmiro.prom", "--metrics"}, Action::PrintFacts, "talmiro.prom"},
        {{"--summary", "--json", "--output", "s"}, Action::PrintFacts, "s"},
        {{"--compare", "a.json", "--output", "d"}, Action::Compare, "d"},
        {{"--require", "b.json", "--metrics", "--output", "m"}, Action::Require, "m"},
        {{"--common", "a.json", "b.json", "--output", "c"}, Action::Common, "c"},
        {{"--version", "--output", "v"}, Action::ShowVersion, "v"},
        {{"--dump", "--output", "-"}, Action::PrintFacts, ""},
        {{"--dump"}, Action::PrintFacts, ""},
    };
    for (const auto& c : cases) {
        const Invocation invocation = ParseCommandLine(QStringList{"talmiro"} + c.arguments);
        // The action must be the one the other options choose: --output only adds a file and may
        // stand before or after them.
        EXPECT_EQ(invocation.action, c.action) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(invocation.outputFile, c.file) << c.arguments.join(' ').toStdString();
    }
    // An empty name and a missing one are different mistakes with different messages. "--output a"
    // and "--output=b" count as the same option given twice, although they are written in two
    // forms. With no option that writes text the action would be the window, so --output is
    // refused there, with or without --page.
    const ErrorCase errors[] = {
        {{"--output", "o"},
         "--output takes what --dump, --json, --summary, --metrics, --compare, --require or "
         "--common write; the window writes nothing."},
        {{"--page", "misc", "--output", "o"},
         "--output takes what --dump, --json, --summary, --metrics, --compare, --require or "
         "--common write; the window writes nothing."},
        {{"--json", "--output", ""}, "--output needs the name of a file (- for standard output)."},
        {{"--json", "--output", "a", "--output=b"}, "Give --output once."},
        {{"--json", "--output"}, "Missing value after '--output'."},
    };
    // These messages are compared in English and no locale is set here, so the test needs an
    // environment whose message language is English.
    for (const ErrorCase& c : errors) {
        const Invocation invocation = ParseCommandLine(QStringList{"talmiro"} + c.arguments);
        EXPECT_EQ(invocation.action, Action::UsageError);
        EXPECT_EQ(invocation.text, c.message) << c.arguments.join(' ').toStdString();
    }
}

// Every occurrence goes, in both forms: "--platform xcb --page misc --platform=wayland" leaves
// "--page misc". The name must match as a whole, so --platforms stays, and so does "platform" as
// the value of --page. From "--" on nothing is an option and all is kept. A last --platform
// without a value is dropped without reaching past the end of the list.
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
        EXPECT_EQ(WithoutOption(c.options, "platform"), c.kept)
            << c.options.join(' ').toStdString();
}

struct FilesCase {
    QStringList arguments;
    Action action;
    // In the order given, which matters for --compare; "-" is kept as it is and stands for
    // standard input.
    QStringList files;
    bool json = false;
    QString platform = {};
};

TEST(ParseCommandLine, FactsFilesToCompareRequireOrIntersect) {
    // The first file is the value of its option, after a blank or an equals sign, and further
    // files are plain arguments. --compare takes one or two, --common also three. After "--" a
    // name such as -b.json is a file in spite of its dash. --platform fits the rows where this
    // machine's facts take part, which are --require and --compare with a single file.
    const FilesCase cases[] = {
        {{"--compare", "a.json"}, Action::Compare, {"a.json"}},
        {{"--compare", "a.json", "b.json"}, Action::Compare, {"a.json", "b.json"}},
        {{"--compare=a.json", "-", "--json"}, Action::Compare, {"a.json", "-"}, true},
        {{"--compare", "a.json", "--platform", "surfaceless"},
         Action::Compare,
         {"a.json"},
         false,
         "surfaceless"},
        {{"--require", "-"}, Action::Require, {"-"}},
        {{"--require", "base.json", "--platform=device"},
         Action::Require,
         {"base.json"},
         false,
         "device"},
        {{"--common", "a.json"}, Action::Common, {"a.json"}},
        {{"--common", "a.json", "b.json", "c.json", "--json"},
         Action::Common,
         {"a.json", "b.json", "c.json"},
         true},
        {{"--common", "a.json", "--", "-b.json"}, Action::Common, {"a.json", "-b.json"}},
        {{"--require", "base.json", "--json"}, Action::Require, {"base.json"}, true},
    };
    for (const FilesCase& c : cases) {
        const Invocation invocation = ParseCommandLine(QStringList{"talmiro"} + c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        // The parser's own text is printed with a mismatch, since a row refused by mistake says
        // there what was wrong.
        EXPECT_EQ(invocation.action, c.action) << what << ": " << invocation.text.toStdString();
        EXPECT_EQ(invocation.files, c.files) << what;
        EXPECT_EQ(invocation.json, c.json) << what;
        EXPECT_EQ(invocation.platform ? PlatformName(*invocation.platform) : "", c.platform)
            << what;
        // With a file action --json sets the flag alone and chooses no facts output, so the
        // pointer stays null in all these rows.
        EXPECT_EQ(invocation.output, nullptr) << what;
    }
    // Here the output option stands before --require and still doesn't become the action: the
    // requirement is the action, and --metrics only says what is printed with it.
    const Invocation gate = ParseCommandLine({"talmiro", "--metrics", "--require", "base.json"});
    EXPECT_EQ(gate.action, Action::Require);
    // ASSERT ends the test on null, before the next line reads through the pointer.
    ASSERT_NE(gate.output, nullptr);
    EXPECT_STREQ(gate.output->option, "metrics");
    // Metrics is an output of facts, not a form of the verdict, so the two pointers are told apart
    // here.
    EXPECT_EQ(gate.verdict, nullptr);
    // Each form of the verdict is the printer of its option.
    for (const char* form : {"json", "junit", "github-annotations"}) {
        // The printers carry their option's name without dashes, so the dashes are added for the
        // command line and the bare form is compared below.
        const Invocation verdict =
            ParseCommandLine({"talmiro", "--require", "base.json", QString("--") + form});
        ASSERT_NE(verdict.verdict, nullptr) << form;
        // For "json" this comes on top of the json flag, which the table above expects for the
        // same arguments.
        EXPECT_STREQ(verdict.verdict->option, form);
    }
    // Without a form option the verdict pointer is null, so code that uses it must check it first.
    EXPECT_EQ(ParseCommandLine({"talmiro", "--require", "base.json"}).verdict, nullptr);
}

TEST(ParseCommandLine, FactsFilesWrongUse) {
    // The three file options exclude each other and themselves: "--common a --common b" gets the
    // same message as two different ones. "-" may stand once, as standard input can't be read
    // again. --metrics and --json each go with --require, but not both at once. --platform is
    // refused where files alone are read, as with --common or with two files to compare.
    const ErrorCase cases[] = {
        {{"--compare"}, "Missing value after '--compare'."},
        {{"--compare", "a", "b", "c"}, "Unexpected argument 'c'."},
        {{"--require", "a", "b"}, "Unexpected argument 'b'."},
        {{"--require", "a", "--metrics", "--json"},
         "--json and --metrics cannot be used together."},
        {{"--compare", "a", "--metrics"}, "--compare cannot be used with --metrics."},
        {{"--compare", "a", "--require", "b"},
         "Give one of --compare, --require and --common, once."},
        {{"--common", "a", "--common", "b"},
         "Give one of --compare, --require and --common, once."},
        {{"--compare", "a", "--dump"}, "--compare cannot be used with --dump."},
        {{"--common", "a", "--page", "misc"}, "--common cannot be used with --page."},
        {{"--compare", "a", "--summary"}, "--compare cannot be used with --summary."},
        {{"--compare", "-", "-"}, "Standard input (-) can be read once only."},
        {{"--common", "a", "--platform", "xcb"},
         "--platform chooses where this machine's facts are taken; --common reads files alone."},
        {{"--compare", "a", "b", "--platform", "xcb"},
         "--platform chooses where this machine's facts are taken; --compare A B reads files "
         "alone."},
        {{"--require", "a", "--platform", "x11"},
         "Unknown platform 'x11'; choose xcb, wayland, surfaceless or device."},
    };
    for (const ErrorCase& c : cases) {
        const Invocation invocation = ParseCommandLine(QStringList{"talmiro"} + c.arguments);
        // The action is checked besides the text, because help and version fill the text as well.
        EXPECT_EQ(invocation.action, Action::UsageError) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(invocation.text, c.message) << c.arguments.join(' ').toStdString();
    }
}

TEST(ParseCommandLine, HelpNamesEveryOptionAndVersionTheProgram) {
    const QString help = ParseCommandLine({"talmiro", "--help"}).text;
    // The usage line is English, so this too relies on an environment without German messages.
    EXPECT_TRUE(help.startsWith("Usage: talmiro [options]\n")) << help.toStdString();
    for (const char* option :
         {"--help", "--version", "--dump", "--json", "--metrics", "--summary", "--page <page>",
          "--platform <platform>", "--compare <file>", "--require <file>", "--common <file>"})
        EXPECT_TRUE(help.contains(option)) << option;
    // QCommandLineParser can list --help-all by itself, so its absence has to be checked.
    EXPECT_FALSE(help.contains("--help-all")) << "Qt's own options are not accepted";
    // The literals around TALMIRO_VERSION are joined at compile time, which works only while the
    // macro is itself a string literal. The text ends with its own line break.
    EXPECT_EQ(ParseCommandLine({"talmiro", "--version"}).text, "talmiro " TALMIRO_VERSION "\n");
}

} // namespace
