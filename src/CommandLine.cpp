/*
 * Turns the program's arguments into an Invocation that holds the action, the page code, a text
 * and the platform. ParseCommandLine registers the Options with a Qt parser and reports a list Qt
 * refuses as a usage error; otherwise Interpret has Choose pick the action and then checks
 * --platform against it. Nothing here prints or exits: help, version and error texts go back to
 * the caller in the result.
 */
#include "CommandLine.h"

#include "PageCodes.h"
#include "Version.h"

#include <QCommandLineParser>
#include <map>

namespace {

const QString kProgram = QStringLiteral("talmiro");

// The names --page accepts. The lookup is case-sensitive, so "Version" is unknown.
const std::map<QString, std::uint8_t>& PageNames() {
    static const std::map<QString, std::uint8_t> names{
        {"version", kVersionPage}, {"buffer", kBufferPage}, {"misc", kMiscPage}};
    return names;
}

// The same objects serve to register the options and to query them later. Those with a value name
// as their last argument, page and platform, require a value; the others are plain flags.
struct Options {
    QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
    QCommandLineOption version{"version", "Show the version and exit."};
    QCommandLineOption dump{"dump", "Print the three pages as UTF-8 text (the extension list "
                                    "complete, one name a line) and exit."};
    QCommandLineOption json{"json", "Print the same facts as one JSON object and exit."};
    QCommandLineOption page{"page", "Open the window on <page>: version, buffer or misc.", "page"};
    QCommandLineOption platform{
        "platform",
        "Open the window, or take the facts, on <platform>: xcb or wayland; for --dump and "
        "--json also surfaceless or device (EGL without any display, the default when no "
        "display can be reached).",
        "platform"};
};

// The platforms that can give the facts but cannot show the window.
bool IsHeadless(const QString& platform) {
    return platform == "surfaceless" || platform == "device";
}

void SetUp(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(
        "Shows what this machine's OpenGL implementation offers: its version strings, the bit "
        "depths of the framebuffer it grants and some of its limits. Without options it opens "
        "the window; without a display, --dump and --json take the facts through EGL.\n\nExit "
        "status: 0 on success, 1 when the window finds no display or no OpenGL context can be "
        "had, 2 for wrong use.");
    parser.addOptions({options.help, options.version, options.dump, options.json, options.page,
                       options.platform});
}

Invocation Error(const QString& text) {
    return {Invocation::Action::UsageError, 0, text, {}};
}

QString HelpText(const QCommandLineParser& parser) {
    // Without an application object Qt cannot name the program.
    QString text = parser.helpText();
    text.replace("<executable_name>", kProgram);
    return text;
}

// The order of the tests sets the precedence: --help wins over everything after it, so --help
// --dump --json shows the help and no error. The platform is left empty for Interpret to fill in.
Invocation Choose(const QCommandLineParser& parser, const Options& options) {
    using Action = Invocation::Action;
    if (parser.isSet(options.help))
        return {Action::ShowHelp, 0, HelpText(parser), {}};
    if (parser.isSet(options.version))
        return {Action::ShowVersion, 0, kProgram + " " + TALMIRO_VERSION + "\n", {}};
    if (!parser.positionalArguments().isEmpty())
        return Error("Unexpected argument '" + parser.positionalArguments().first() + "'.");
    const bool dump = parser.isSet(options.dump);
    const bool json = parser.isSet(options.json);
    if (dump && json)
        return Error("--dump and --json cannot be used together.");
    if (parser.isSet(options.page)) {
        if (dump || json)
            return Error("--page chooses the window's page; it cannot be used with --dump or "
                         "--json.");
        // If the option is repeated, the parser returns the last value.
        const QString name = parser.value(options.page);
        const auto page = PageNames().find(name);
        if (page == PageNames().end())
            return Error("Unknown page '" + name + "'; choose version, buffer or misc.");
        return {Action::ShowWindow, page->second, {}, {}};
    }
    if (dump)
        return {Action::Dump, 0, {}, {}};
    if (json)
        return {Action::Json, 0, {}, {}};
    // No option chose an action, so the defaults of Invocation apply.
    return {};
}

// The action, and the platform it runs on.
Invocation Interpret(const QCommandLineParser& parser, const Options& options) {
    // Help, version and an earlier usage error go back before the platform is looked at, so
    // --version --platform foo still shows the version.
    Invocation invocation = Choose(parser, options);
    if (!parser.isSet(options.platform) || invocation.action == Invocation::Action::UsageError ||
        invocation.action == Invocation::Action::ShowHelp ||
        invocation.action == Invocation::Action::ShowVersion)
        return invocation;
    const QString platform = parser.value(options.platform);
    if (!IsHeadless(platform) && platform != "xcb" && platform != "wayland")
        return Error("Unknown platform '" + platform +
                     "'; choose xcb, wayland, surfaceless or device.");
    // The value alone does not decide: --platform device is accepted with --dump but refused when
    // the action is the window.
    if (IsHeadless(platform) && invocation.action == Invocation::Action::ShowWindow)
        return Error("The window needs a display; --platform " + platform +
                     " is for --dump and --json.");
    invocation.platform = platform;
    return invocation;
}

} // namespace

// The first element has to be the program's name, which Qt skips.
Invocation ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const Options options;
    SetUp(parser, options);
    // parse reports unknown options and missing values through its result, where process would end
    // the program itself.
    if (!parser.parse(arguments))
        return Error(parser.errorText());
    return Interpret(parser, options);
}
