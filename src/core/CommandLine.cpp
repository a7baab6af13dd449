/*
 * Turns the program's arguments into one Invocation that says which action to run and with what,
 * or a usage error that carries its text. ParseCommandLine builds the options, has Qt's parser
 * split the arguments and hands the result to Interpret, which lets Choose settle the action and
 * then judges --platform against it. Choose tries help and version first, then the file actions
 * through ChooseFiles, then the outputs and the window. The output options are built from the
 * FactsOutputs() table, so one index serves both lists. Nothing is printed here; wrong use comes
 * back as an ordinary Invocation.
 */
#include "CommandLine.h"

#include "Messages.h"
#include "PageCodes.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace {

const QString kProgram = QStringLiteral("talmiro");

template <typename... Arguments> QString Tr(const char* sourceText, const Arguments&... arguments) {
    return Translated("CommandLine", sourceText, arguments...);
}

// The names are compared by content, through string_view, not by pointer. A name missing from the
// table gives the table's size, and callers index with the result unchecked, so "json" and
// "metrics" must stay in FactsOutputs().
qsizetype OutputIndex(const char* option) {
    const std::vector<FactsOutput>& outputs = FactsOutputs();
    return std::find_if(outputs.begin(), outputs.end(),
                        [option](const FactsOutput& output) {
                            return std::string_view(output.option) == option;
                        }) -
           outputs.begin();
}

// The keys match exactly, upper and lower case included. The description of --page and the error
// in Choose spell out the same three names, so a new page has to be added in all three places.
const std::map<QString, std::uint8_t>& PageNames() {
    static const std::map<QString, std::uint8_t> names{
        {"version", kVersionPage}, {"buffer", kBufferPage}, {"misc", kMiscPage}};
    return names;
}

// An option for each output of the facts, in FactsOutputs()' order.
QList<QCommandLineOption> OutputOptions() {
    // Keeping the table's order is what lets Choose use a position in this list as an index into
    // FactsOutputs().
    QList<QCommandLineOption> options;
    for (const FactsOutput& output : FactsOutputs())
        options.append({QString::fromLatin1(output.option), Tr(output.description)});
    return options;
}

// The member json is a reference into outputs, so outputs must be declared before it and must not
// be changed afterwards. ChooseFiles also tells options apart by their addresses in that list, so
// the functions below take Options by reference and not as a copy.
struct Options {
    QCommandLineOption help{{"h", "help"}, Tr("Show this help and exit.")};
    QCommandLineOption version{"version", Tr("Show the version and exit.")};
    QList<QCommandLineOption> outputs = OutputOptions();
    // --json is an output of its own and, with --compare, the form of the differences.
    const QCommandLineOption& json = outputs.at(OutputIndex("json"));
    QCommandLineOption page{"page", Tr("Open the window on <page>: version, buffer or misc."),
                            "page"};
    QCommandLineOption platform{
        "platform",
        Tr("Open the window, or take the facts, on <platform>: xcb or wayland; for --dump, "
           "--json, --metrics, --summary, --compare and --require also surfaceless or device (EGL "
           "without any display, the default when no display can be reached)."),
        "platform"};
    QCommandLineOption compare{
        "compare",
        Tr("Compare the facts in <file> (as --json writes them; - reads standard input) with those "
           "of a second file named after it, or with this machine's, and print the differences "
           "(with --json as JSON). Exit status: 0 when they are the same, 1 when they differ, 2 "
           "on trouble."),
        "file"};
    QCommandLineOption require{
        "require",
        Tr("Check that this machine offers at least what the baseline <file> names (extensions, "
           "limits, versions, accelerated) and print each shortfall, or one line of what was "
           "checked (with --json the verdict as JSON; with --metrics the facts and the verdict as "
           "Prometheus series). Exit status: 0 when it does, 1 when it falls short, 2 on "
           "trouble."),
        "file"};
    QCommandLineOption common{"common",
                              Tr("Print the baseline that <file> and every file named after it "
                                 "meet, as JSON that --require reads."),
                              "file"};
};

void SetUp(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(
        Tr("Shows what this machine's OpenGL implementation offers: its version strings, the bit "
           "depths of the framebuffer it grants and some of its limits. Without options it opens "
           "the window; without a display, --dump and --json take the facts through EGL.\n\nExit "
           "status: 0 on success, 1 when the window finds no display or no OpenGL context can be "
           "had, 2 for wrong use."));
    parser.addOptions({options.help, options.version});
    parser.addOptions(options.outputs);
    parser.addOptions(
        {options.page, options.platform, options.compare, options.require, options.common});
}

// The long name is the last one, as in {"h", "help"}, which gives "--help".
QString OptionName(const QCommandLineOption& option) {
    return "--" + option.names().last();
}

// "--a or --b", "--a, --b or --c".
QString Alternatives(const QList<QCommandLineOption>& options) {
    // The list must not be empty. With a, b and c, the first turn gives "--a, --b" because 2 < 3,
    // and the second, the last, joins with "or" to give "--a, --b or --c".
    QString text = OptionName(options.first());
    for (qsizetype i = 1; i < options.size(); ++i)
        text = i + 1 < options.size() ? text + ", " + OptionName(options[i])
                                      : Tr("%1 or %2", text, OptionName(options[i]));
    return text;
}

// TellWrongUse in Startup.cpp prints this text with a pointer to --help after it and exits with
// status 2, so the text should be a full sentence.
Invocation Error(const QString& text) {
    return {Invocation::Action::UsageError, 0, text, {}};
}

// Qt's layout of the help. Its usage line (where, without an application
// object, Qt cannot name the program) and its options heading are Qt's
// words, untranslated before an application exists: ours replace them.
QString HelpText(const QCommandLineParser& parser) {
    QStringList lines = parser.helpText().split('\n');
    lines.first() = Tr("Usage: talmiro [options]");
    // The heading is looked up by its exact English text; where it is not found, Qt's line stays
    // as it is.
    const qsizetype heading = lines.indexOf(QStringLiteral("Options:"));
    if (heading >= 0)
        lines[heading] = Tr("Options:");
    // Qt leaves out the final line break when it wraps the last description.
    if (!lines.last().isEmpty())
        lines << QString();
    // The empty last entry becomes the final line break when the lines are joined.
    return lines.join('\n');
}

// --compare, --require or --common with their files; nullopt for none of them.
std::optional<Invocation> ChooseFiles(const QCommandLineParser& parser, const Options& options) {
    using Action = Invocation::Action;
    const std::pair<const QCommandLineOption*, Action> actions[] = {
        {&options.compare, Action::Compare},
        {&options.require, Action::Require},
        {&options.common, Action::Common}};
    QStringList chosen;
    Invocation invocation;
    for (const auto& [option, action] : actions) {
        if (!parser.isSet(*option))
            continue;
        chosen << "--" + option->names().first();
        invocation.action = action;
        // Takes every value the option was given, so that a repeated option shows as more than one
        // file in the check below.
        invocation.files = parser.values(*option);
    }
    if (chosen.isEmpty())
        return std::nullopt;
    // Two different options give two entries in chosen; "--compare a --compare b" gives one entry
    // but two files. Both end here, so from now on files holds exactly one name.
    if (chosen.size() > 1 || invocation.files.size() > 1)
        return Error(Tr("Give one of --compare, --require and --common, once."));
    // --json gives the differences or the verdict as JSON; --metrics publishes
    // the verdict with the facts.
    const QCommandLineOption& metrics = options.outputs.at(OutputIndex("metrics"));
    const bool withMetrics = invocation.action == Action::Require && parser.isSet(metrics);
    // Gathers the options that clash with the chosen action. --json is left out for all three
    // actions and --metrics for --require; --platform is not among them because Interpret judges
    // it later.
    std::vector<const QCommandLineOption*> others;
    for (const QCommandLineOption& output : options.outputs)
        if (&output != &options.json && !(withMetrics && &output == &metrics))
            others.push_back(&output);
    others.push_back(&options.page);
    for (const QCommandLineOption* other : others)
        if (parser.isSet(*other))
            return Error(
                Tr("%1 cannot be used with %2.", chosen.first(), "--" + other->names().first()));
    const QStringList more = parser.positionalArguments();
    // How many files may follow the option's own: one for --compare, any number for --common, none
    // for --require. With "--compare a b c" the two extra arguments exceed 1, and more[1], "c", is
    // the one named in the error.
    const qsizetype allowed = invocation.action == Action::Compare  ? 1
                              : invocation.action == Action::Common ? more.size()
                                                                    : 0;
    if (more.size() > allowed)
        return Error(Tr("Unexpected argument '%1'.", more[allowed]));
    // The option's own file stays first. For --compare the count now carries meaning: one file is
    // weighed against this machine, two against each other.
    invocation.files += more;
    // The first read would use up standard input and leave nothing for the second.
    if (invocation.files.count("-") > 1)
        return Error(Tr("Standard input (-) can be read once only."));
    invocation.json = parser.isSet(options.json);
    // Each would set the form of the same output, and the loop above lets both pass with
    // --require.
    if (withMetrics && invocation.json)
        return Error(Tr("%1 and %2 cannot be used together.", "--json", "--metrics"));
    if (withMetrics)
        invocation.output = &FactsOutputs()[size_t(OutputIndex("metrics"))];
    return invocation;
}

Invocation Choose(const QCommandLineParser& parser, const Options& options) {
    using Action = Invocation::Action;
    // Help wins over version, and both win over whatever else was given, even options that would
    // clash.
    if (parser.isSet(options.help))
        return {Action::ShowHelp, 0, HelpText(parser), {}};
    if (parser.isSet(options.version))
        return {Action::ShowVersion, 0, kProgram + " " + TALMIRO_VERSION + "\n", {}};
    if (const std::optional<Invocation> files = ChooseFiles(parser, options))
        return *files;
    // Only the file actions take plain arguments, and ChooseFiles has already returned for those.
    if (!parser.positionalArguments().isEmpty())
        return Error(Tr("Unexpected argument '%1'.", parser.positionalArguments().first()));
    std::vector<qsizetype> outputs; // the indexes of those given
    for (qsizetype i = 0; i < options.outputs.size(); ++i)
        if (parser.isSet(options.outputs[i]))
            outputs.push_back(i);
    // --json beside an output that has a JSON form asks for that form.
    const qsizetype json = OutputIndex("json");
    // Holds only for exactly two outputs, one of them --json, where the other has a jsonFormat.
    // --json alone does not count: it stays an output in its own right, with the json flag false.
    const bool jsonForm =
        outputs.size() == 2 && std::count(outputs.begin(), outputs.end(), json) &&
        FactsOutputs()[size_t(outputs[0] == json ? outputs[1] : outputs[0])].jsonFormat;
    if (jsonForm)
        outputs.erase(std::find(outputs.begin(), outputs.end(), json));
    // With a JSON pair reduced to one entry, two left over are a real clash. The error names them
    // in the table's order, not in the order they were typed.
    if (outputs.size() > 1)
        return Error(Tr("%1 and %2 cannot be used together.",
                        OptionName(options.outputs[outputs[0]]),
                        OptionName(options.outputs[outputs[1]])));
    if (parser.isSet(options.page)) {
        if (!outputs.empty())
            return Error(Tr("--page chooses the window's page; it cannot be used with %1.",
                            Alternatives(options.outputs)));
        const QString name = parser.value(options.page);
        const auto page = PageNames().find(name);
        if (page == PageNames().end())
            return Error(Tr("Unknown page '%1'; choose version, buffer or misc.", name));
        return {Action::ShowWindow, page->second, {}, {}};
    }
    Invocation invocation;
    if (!outputs.empty()) {
        invocation.action = Action::PrintFacts;
        // This points into the table, and PrintFacts in Startup.cpp follows the pointer later, so
        // the table must outlive the invocation and not be rebuilt.
        invocation.output = &FactsOutputs()[static_cast<size_t>(outputs.front())];
        invocation.json = jsonForm;
    }
    return invocation;
}

bool TakesThisMachinesFacts(const Invocation& invocation) {
    return invocation.action == Invocation::Action::Require ||
           (invocation.action == Invocation::Action::Compare && invocation.files.size() == 1);
}

// The action, and the platform it runs on.
Invocation Interpret(const QCommandLineParser& parser, const Options& options) {
    // The action comes first because which platforms are allowed depends on it.
    Invocation invocation = Choose(parser, options);
    // An earlier usage error keeps its own text, and help and version ignore --platform, even with
    // an unknown name.
    if (!parser.isSet(options.platform) || invocation.action == Invocation::Action::UsageError ||
        invocation.action == Invocation::Action::ShowHelp ||
        invocation.action == Invocation::Action::ShowVersion)
        return invocation;
    const QString name = parser.value(options.platform);
    // Checked before the name is looked up, so --common with a misspelt platform is told that
    // --platform does not apply at all.
    if (ReadsFactsFiles(invocation.action) && !TakesThisMachinesFacts(invocation))
        return Error(
            Tr("--platform chooses where this machine's facts are taken; %1 reads "
               "files alone.",
               invocation.action == Invocation::Action::Common ? "--common" : "--compare A B"));
    const std::optional<Platform> platform = PlatformNamed(name);
    if (!platform)
        return Error(
            Tr("Unknown platform '%1'; choose xcb, wayland, surfaceless or device.", name));
    if (IsHeadless(*platform) && invocation.action == Invocation::Action::ShowWindow)
        return Error(
            Tr("The window needs a display; --platform %1 is for --dump, --json, --metrics and "
               "--summary.",
               name));
    invocation.platform = platform;
    return invocation;
}

// Qt's parser words its other complaints, about an option's value, in
// English alone: ours say the same in the user's language.
QString ValueError(const QString& qtText) {
    // Both patterns depend on Qt's exact English wording; a text that matches neither is passed on
    // unchanged.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpected(
        QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    if (const QRegularExpressionMatch m = missing.match(qtText); m.hasMatch())
        return Tr("Missing value after '%1'.", m.captured(1));
    if (const QRegularExpressionMatch m = unexpected.match(qtText); m.hasMatch())
        return Tr("Unexpected value after '%1'.", m.captured(1));
    return qtText;
}

} // namespace

// For "platform", the list "--platform xcb --dump" becomes "--dump". The "=" in the prefix test
// keeps longer names that merely begin alike. An option that comes last without a value is dropped
// too, as the loop then simply ends.
QStringList WithoutOption(const QStringList& options, const QString& name) {
    const QString option = "--" + name;
    QStringList kept;
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i] == "--") { // what follows are no options
            kept += options.mid(i);
            break;
        }
        if (options[i] == option)
            ++i; // its value too
        else if (!options[i].startsWith(option + "="))
            kept << options[i];
    }
    return kept;
}

bool ReadsFactsFiles(Invocation::Action action) {
    return action == Invocation::Action::Compare || action == Invocation::Action::Require ||
           action == Invocation::Action::Common;
}

Invocation ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const Options options;
    SetUp(parser, options);
    // parse() reports failure instead of ending the process, as process() would. It fails before
    // Choose runs, so an unknown option beside --help is still wrong use.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.size() == 1)
            return Error(Tr("Unknown option '%1'.", unknown.first()));
        if (unknown.size() > 1) // "-dump" is four short options
            return Error(Tr("Unknown options: %1.", unknown.join(", ")));
        return Error(ValueError(parser.errorText()));
    }
    return Interpret(parser, options);
}
