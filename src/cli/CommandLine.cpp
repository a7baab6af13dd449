/*
 * Turns the program's argument list into one Invocation and carries nothing out itself. A single
 * Options value describes the options both to Qt's parser and to the checks made here. After a
 * successful parse, Interpret() calls Choose(), which tries ChooseFiles() first for the actions
 * that read facts files; the platform is added next and the file of --output last. A refusal at
 * one stage becomes a UsageError with translated text, which the later stages hand on unchanged.
 * When Qt's parse fails, the raw arguments are walked a second time, so that the message can name
 * an unknown option as it was typed and suggest a near one.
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

constexpr MessageContext Tr("CommandLine");

// The index counts rows of FactsOutputs() and fits Options::outputs as well, because
// OutputOptions() keeps that order. A name without a row gives the number of rows, one past the
// end, so the result is an index only for names the table holds.
qsizetype OutputIndex(const char* option) {
    const std::vector<FactsOutput>& outputs = FactsOutputs();
    return std::find_if(outputs.begin(), outputs.end(),
                        [option](const FactsOutput& output) {
                            // The string_view makes this a comparison of characters; == on two
                            // const char* would compare addresses.
                            return std::string_view(output.option) == option;
                        }) -
           outputs.begin();
}

const std::map<QString, std::uint8_t>& PageNames() {
    // Names are matched exactly, case included. The help of --page and the message for an unknown
    // page spell out the same three names, so a new page has to be added there too.
    static const std::map<QString, std::uint8_t> names{
        {"version", kVersionPage}, {"buffer", kBufferPage}, {"misc", kMiscPage}};
    return names;
}

// An option for each output of the facts, in FactsOutputs()' order.
QList<QCommandLineOption> OutputOptions() {
    QList<QCommandLineOption> options;
    for (const FactsOutput& output : FactsOutputs())
        options.append({QString::fromLatin1(output.option), Tr(output.description)});
    return options;
}

// An option for each form of --require's verdict that --json does not give.
QList<QCommandLineOption> VerdictOptions() {
    QList<QCommandLineOption> options;
    // A row with a null description adds no option of its own, though VerdictOutputNamed() still
    // finds it by name.
    for (const VerdictOutput& output : VerdictOutputs())
        if (output.description)
            options.append({QString::fromLatin1(output.option), Tr(output.description)});
    return options;
}

// Searches all rows, those without a description included, and gives null where no row has the
// name.
const VerdictOutput* VerdictOutputNamed(const QString& option) {
    for (const VerdictOutput& output : VerdictOutputs())
        if (option == QLatin1String(output.option))
            return &output;
    return nullptr;
}

// The order of the members matters: json refers to an element inside outputs, so outputs has to be
// initialised first. The list must also stay unchanged afterwards, since growing it could move its
// elements and leave json dangling.
struct Options {
    // The long name stands last in the list of names; OptionName() and NearestOption() rely on
    // that through names().last().
    QCommandLineOption help{{"h", "help"}, Tr("Show this help and exit.")};
    QCommandLineOption version{{"V", "version"}, Tr("Show the version and exit.")};
    QList<QCommandLineOption> outputs = OutputOptions();
    QList<QCommandLineOption> verdicts = VerdictOptions();
    // --json is an output of its own and, with --compare, the form of the differences.
    const QCommandLineOption& json = outputs.at(OutputIndex("json"));
    // The value's name, the last argument, is what makes Qt expect a value; TakesValue() tests the
    // same property.
    QCommandLineOption page{"page", Tr("Open the window on <page>: version, buffer or misc."),
                            "page"};
    QCommandLineOption platform{
        "platform",
        Tr("Open the window, or take the facts, on <platform>: xcb or wayland; for --dump, "
           "--json, --metrics, --summary, --compare and --require also surfaceless or device (EGL "
           "without any display, the default when no display can be reached)."),
        "platform"};
    // Qt gives an option one value per use, so only the first file belongs to --compare and a
    // second arrives as a positional argument. ChooseFiles() joins them: "--compare a.json b.json"
    // has the value a.json and the positional argument b.json. --common works the same way.
    QCommandLineOption compare{
        "compare",
        Tr("Compare the facts in <file> (as --json writes them; - reads standard input) with those "
           "of a second file named after it, or with this machine's, and print the differences "
           "(with --json as JSON); how the facts were taken is shown apart and is no difference. "
           "Exit status: 0 when they offer the same, 1 when they differ, 2 on trouble."),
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
    QCommandLineOption outputFile{
        "output",
        Tr("Write the output to <file> instead of standard output, whole or not at all: into a "
           "new file beside it that replaces it once written, with mode 0644. A run that writes "
           "no output leaves the file as it was; - is standard output."),
        "file"};
};

// This is the list Qt's parser is given, so an option left out here is unknown to it. The order is
// also that of the help. The elements are copies made at each call: code that compares options by
// address has to take them from options itself.
QList<QCommandLineOption> AllOptions(const Options& options) {
    return QList<QCommandLineOption>{options.help, options.version} + options.outputs +
           QList<QCommandLineOption>{options.page,    options.platform, options.compare,
                                     options.require, options.common,   options.outputFile} +
           options.verdicts;
}

// Whether the argument, as written, is one of the options: "--json",
// "--page=misc", "-h".
bool IsOption(const QString& argument, const Options& options) {
    // For "--page=misc" the two dashes are cut and the name ends at the equals sign: "page". For
    // "-h" one character is cut, leaving "h".
    const bool longForm = argument.startsWith("--");
    const QString name = argument.mid(longForm ? 2 : 1).section('=', 0, 0);
    // A plain word has lost its first letter above, so the dash is tested before the name counts.
    // "-" and "--" leave an empty name and are no options.
    if (!argument.startsWith('-') || name.isEmpty())
        return false;
    // The dashes must suit the length of the name: "-dump" and "--h" are both refused, although
    // the names exist without their dashes.
    for (const QCommandLineOption& option : AllOptions(options))
        if (option.names().contains(name) && longForm == (name.size() > 1))
            return true;
    return false;
}

// Tells whether the option's value is the next argument. "--page" gives true; "--page=misc" gives
// false, because "page=misc" is no option's name, and so a caller does not skip the argument after
// it.
bool TakesValue(const QString& argument, const Options& options) {
    for (const QCommandLineOption& option : AllOptions(options))
        if (!option.valueName().isEmpty() && option.names().contains(argument.mid(2)))
            return argument.startsWith("--");
    return false;
}

void SetUp(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(
        Tr("Shows what this machine's OpenGL implementation offers: its version strings, the bit "
           "depths of the framebuffer it grants and some of its limits. Without options it opens "
           "the window; without a display, --dump and --json take the facts through EGL.\n\nExit "
           "status: 0 on success, 1 when the window finds no display or no OpenGL context can be "
           "had, 2 for wrong use."));
    // Help and version are ordinary options here: parse() merely records them, and Choose()
    // answers them.
    parser.addOptions(AllOptions(options));
}

QString OptionName(const QCommandLineOption& option) {
    return "--" + option.names().last();
}

// "--a or --b", "--a, --b or --c".
QString Alternatives(const QList<QCommandLineOption>& options) {
    // The list must hold at least one option. With a, b and c, the step for b appends ", --b" and
    // the last step joins with the translated "or": "--a, --b or --c".
    QString text = OptionName(options.first());
    for (qsizetype i = 1; i < options.size(); ++i)
        text = i + 1 < options.size() ? text + ", " + OptionName(options[i])
                                      : Tr("%1 or %2", text, OptionName(options[i]));
    return text;
}

// The fields not named here keep their defaults, so files or outputs gathered before the refusal
// do not travel with it.
Invocation Error(const QString& text) {
    return {Invocation::Action::UsageError, 0, text, {}};
}

// Qt's layout of the help. Its usage line (where, without an application
// object, Qt cannot name the program) and its options heading are Qt's
// words, untranslated before an application exists: ours replace them.
QString HelpText(const QCommandLineParser& parser) {
    QStringList lines = parser.helpText().split('\n');
    lines.first() = Tr("Usage: talmiro [options]");
    // The search compares whole lines with Qt's English heading. Where that line is not found, the
    // index is -1 and the heading stays as Qt wrote it.
    const qsizetype heading = lines.indexOf(QStringLiteral("Options:"));
    if (heading >= 0)
        lines[heading] = Tr("Options:");
    // Qt leaves out the final line break when it wraps the last description.
    if (!lines.last().isEmpty())
        lines << QString();
    return lines.join('\n');
}

// The options given of the forms --require's verdict takes (--json,
// --metrics, --junit, ...), by their long names.
QStringList VerdictFormsGiven(const QCommandLineParser& parser, const Options& options) {
    // The forms come in the order json, metrics, then the verdict options, whatever their order on
    // the command line; the message about two forms names them in that order.
    QStringList forms;
    const QCommandLineOption& metrics = options.outputs.at(OutputIndex("metrics"));
    for (const QCommandLineOption& form :
         QList<QCommandLineOption>{options.json, metrics} + options.verdicts)
        if (parser.isSet(form))
            forms << form.names().last();
    return forms;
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
    // The loop goes on after a match, so that two of the actions given together are both recorded
    // in chosen and can be refused below.
    for (const auto& [option, action] : actions) {
        if (!parser.isSet(*option))
            continue;
        chosen << "--" + option->names().first();
        invocation.action = action;
        // There is one value for each use of the option, so "--compare a --compare b" gives two,
        // which the check after the loop refuses.
        invocation.files = parser.values(*option);
        // Qt takes whatever follows an option that needs a value. In "--compare --json a.json" it
        // would read "--json" as the file, and the user would get a puzzling error about a missing
        // file instead of this one.
        for (const QString& file : invocation.files)
            if (IsOption(file, options))
                return Error(Tr("%1 takes the file right after it, and '%2' is an option: write "
                                "the file first (talmiro %1 FILE %2), or a file of that name as "
                                "./%2.",
                                chosen.last(), file));
    }
    if (chosen.isEmpty())
        return std::nullopt;
    // Past this check there is exactly one action, and files holds the one file given right after
    // its option.
    if (chosen.size() > 1 || invocation.files.size() > 1)
        return Error(Tr("Give one of --compare, --require and --common, once."));
    // --json gives the differences or the verdict as JSON; --metrics publishes
    // the verdict with the facts.
    const QCommandLineOption& metrics = options.outputs.at(OutputIndex("metrics"));
    // --metrics is allowed beside --require alone; with the other two actions it stays among the
    // outputs refused below.
    const bool withMetrics = invocation.action == Action::Require && parser.isSet(metrics);
    // Collects the options that contradict the chosen action. The comparison is by address, which
    // works because json and metrics both refer to elements of options.outputs.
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
    // --compare takes one more file, --common as many as are given, --require none. For "--compare
    // a b c" the extra arguments are b and c and one is allowed, so more[1], which is c, is the
    // first one too many.
    const qsizetype allowed = invocation.action == Action::Compare  ? 1
                              : invocation.action == Action::Common ? more.size()
                                                                    : 0;
    if (more.size() > allowed)
        return Error(Tr("Unexpected argument '%1'.", more[allowed]));
    // The option's own file stays in front: for --compare the order decides which file is the
    // first side.
    invocation.files += more;
    // Standard input is used up by the first reading, so "--compare - -" would leave nothing for
    // the second side.
    if (invocation.files.count("-") > 1)
        return Error(Tr("Standard input (-) can be read once only."));
    invocation.json = parser.isSet(options.json);
    // The forms of the verdict: one at most.
    const QStringList forms = VerdictFormsGiven(parser, options);
    // --metrics was already refused above for these actions, so apart from json only the verdict's
    // own options can turn up here.
    if (invocation.action != Action::Require)
        for (const QString& form : forms)
            if (form != "json")
                return Error(Tr("--%1 goes with --require.", form));
    if (forms.size() > 1)
        return Error(Tr("%1 and %2 cannot be used together.", "--" + forms[0], "--" + forms[1]));
    // With --metrics the verdict is published along with the facts, so output is set and verdict
    // stays null. With no form at all both stay null, which means the verdict's plain lines.
    if (withMetrics)
        invocation.output = &FactsOutputs()[size_t(OutputIndex("metrics"))];
    else if (invocation.action == Action::Require && !forms.isEmpty())
        invocation.verdict = VerdictOutputNamed(forms.first());
    return invocation;
}

Invocation Choose(const QCommandLineParser& parser, const Options& options) {
    using Action = Invocation::Action;
    // Help comes before version, and both before the checks that follow: "--help --page nosuch"
    // shows the help and does not complain about the page.
    if (parser.isSet(options.help))
        return {Action::ShowHelp, 0, HelpText(parser), {}};
    if (parser.isSet(options.version))
        return {Action::ShowVersion, 0, kProgram + " " + TALMIRO_VERSION + "\n", {}};
    if (const std::optional<Invocation> files = ChooseFiles(parser, options))
        return *files;
    // None of the three file actions was given at this point, so a form of the verdict has nothing
    // to apply to.
    for (const QCommandLineOption& form : options.verdicts)
        if (parser.isSet(form))
            return Error(Tr("--%1 goes with --require.", form.names().last()));
    if (!parser.positionalArguments().isEmpty())
        return Error(Tr("Unexpected argument '%1'.", parser.positionalArguments().first()));
    std::vector<qsizetype> outputs; // the indexes of those given
    for (qsizetype i = 0; i < options.outputs.size(); ++i)
        if (parser.isSet(options.outputs[i]))
            outputs.push_back(i);
    // --json beside an output that has a JSON form asks for that form.
    const qsizetype json = OutputIndex("json");
    // Holds for exactly two outputs, one of them --json, where the other's row has a JSON form. If
    // the row has none, both stay in the list and are refused below as a pair that cannot go
    // together.
    const bool jsonForm =
        outputs.size() == 2 && std::count(outputs.begin(), outputs.end(), json) &&
        FactsOutputs()[size_t(outputs[0] == json ? outputs[1] : outputs[0])].jsonFormat;
    // Leaves only the output whose JSON form is wanted; jsonForm keeps the request.
    if (jsonForm)
        outputs.erase(std::find(outputs.begin(), outputs.end(), json));
    if (outputs.size() > 1)
        return Error(Tr("%1 and %2 cannot be used together.",
                        OptionName(options.outputs[outputs[0]]),
                        OptionName(options.outputs[outputs[1]])));
    if (parser.isSet(options.page)) {
        if (!outputs.empty())
            return Error(Tr("--page chooses the window's page; it cannot be used with %1.",
                            Alternatives(options.outputs)));
        // Qt gives the last value when --page is repeated.
        const QString name = parser.value(options.page);
        const auto page = PageNames().find(name);
        if (page == PageNames().end())
            return Error(Tr("Unknown page '%1'; choose version, buffer or misc.", name));
        return {Action::ShowWindow, page->second, {}, {}};
    }
    // The defaults already mean the window on its first page, which is the answer when no output
    // was asked for.
    Invocation invocation;
    if (!outputs.empty()) {
        invocation.action = Action::PrintFacts;
        invocation.output = &FactsOutputs()[static_cast<size_t>(outputs.front())];
        invocation.json = jsonForm;
    }
    return invocation;
}

// PrintFacts gives false although it takes facts too: Interpret() asks only about actions that
// read files. One file with --compare means that this machine is the other side.
bool TakesThisMachinesFacts(const Invocation& invocation) {
    return invocation.action == Invocation::Action::Require ||
           (invocation.action == Invocation::Action::Compare && invocation.files.size() == 1);
}

// The action, and the platform it runs on.
Invocation Interpret(const QCommandLineParser& parser, const Options& options) {
    Invocation invocation = Choose(parser, options);
    // A platform beside --help or --version is ignored, even one with an unknown name.
    if (!parser.isSet(options.platform) || invocation.action == Invocation::Action::UsageError ||
        invocation.action == Invocation::Action::ShowHelp ||
        invocation.action == Invocation::Action::ShowVersion)
        return invocation;
    const QString name = parser.value(options.platform);
    // Applies to --common and to --compare with two files. It comes before the name is looked up,
    // so a misspelt platform beside two files is reported as out of place, not as unknown.
    if (ReadsFactsFiles(invocation.action) && !TakesThisMachinesFacts(invocation))
        return Error(
            Tr("--platform chooses where this machine's facts are taken; %1 reads "
               "files alone.",
               invocation.action == Invocation::Action::Common ? "--common" : "--compare A B"));
    const std::optional<Platform> platform = PlatformNamed(name);
    if (!platform)
        return Error(
            Tr("Unknown platform '%1'; choose xcb, wayland, surfaceless or device.", name));
    // The headless platforms have no display to open a window on, but the facts can still be taken
    // there.
    if (IsHeadless(*platform) && invocation.action == Invocation::Action::ShowWindow)
        return Error(Tr("The window needs a display; --platform %1 takes the facts for %2.", name,
                        Alternatives(options.outputs +
                                     QList<QCommandLineOption>{options.compare, options.require})));
    invocation.platform = platform;
    return invocation;
}

// The file of --output for an action that writes text.
Invocation WithOutputFile(Invocation invocation, const QCommandLineParser& parser,
                          const Options& options) {
    using Action = Invocation::Action;
    // Help and version are not excluded, so they get the file like the other actions that produce
    // text.
    if (!parser.isSet(options.outputFile) || invocation.action == Action::UsageError)
        return invocation;
    const QStringList files = parser.values(options.outputFile);
    if (invocation.action == Action::ShowWindow)
        return Error(Tr("--output takes what %1 write; the window writes nothing.",
                        Alternatives(options.outputs + QList<QCommandLineOption>{options.compare,
                                                                                 options.require,
                                                                                 options.common})));
    // Without this check a repeated option would need a silent choice between the files.
    if (files.size() > 1)
        return Error(Tr("Give --output once."));
    // "--output=" gets through Qt's parser with an empty value.
    if (files.first().isEmpty())
        return Error(Tr("--output needs the name of a file (- for standard output)."));
    // For "-" the field stays empty, just as if --output had not been given.
    if (files.first() != "-")
        invocation.outputFile = files.first();
    return invocation;
}

// Qt's parser words its other complaints, about an option's value, in
// English alone: ours say the same in the user's language.
QString ValueError(const QString& qtText) {
    // The patterns depend on Qt's English wording. A text that fits neither, because it is
    // translated or worded differently, is returned as it came.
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

namespace {

// The options Qt's parser did not know, as written: "-display" (which Qt
// reads as the short options d, i, s, p, l, a and y), "--bogus".
QStringList UnknownAsWritten(const QStringList& arguments, const Options& options) {
    QStringList unknown;
    // Starts after the program's name and ends at "--", behind which everything is positional.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != "--"; ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith('-') || argument == "-")
            continue;
        // An unknown option is listed without its value: "--bogus=3" becomes "--bogus". A known
        // option with a separate value makes the loop skip that value, so in "--output -x" the
        // "-x" is not reported as an option.
        if (!IsOption(argument, options))
            unknown << argument.section('=', 0, 0);
        else if (TakesValue(argument, options))
            ++i;
    }
    return unknown;
}

// The command line with its -display NAME (or --display=NAME) written as
// the variable: "DISPLAY=:0 talmiro --json".
QString WithDisplayVariable(const QStringList& arguments) {
    // Stands in when -display came without a name. From "-display :1 --json" the result is
    // "DISPLAY=:1 talmiro --json"; from "-display --json" it is "DISPLAY=:0 talmiro --json", since
    // an argument with a leading dash is not taken as the name.
    QString display = QStringLiteral(":0");
    QStringList command{kProgram};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString name = arguments[i].section('=', 0, 0);
        if (name != "-display" && name != "--display") {
            command << arguments[i];
        } else if (arguments[i].contains('=')) {
            // Takes everything after the first equals sign, further ones included.
            display = arguments[i].section('=', 1);
        } else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith('-')) {
            display = arguments[++i];
        }
    }
    return "DISPLAY=" + display + " " + command.join(' ');
}

// The edits (insertions, deletions, substitutions) that make a into b.
qsizetype EditDistance(const QString& a, const QString& b) {
    // One row stands for the whole table: after i rounds, row[j] is the distance from the first i
    // letters of a to the first j letters of b. At the start a's part is empty, so row[j] is j
    // insertions.
    std::vector<qsizetype> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = qsizetype(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Keeps the previous round's value to the upper left, which the next line overwrites.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            // The three candidates are a deletion, an insertion, and a substitution that costs
            // nothing where the letters agree. For "ab" to "b" the row goes from 0 1 to 1 1 to 2
            // 1, so the distance is 1.
            row[size_t(j)] = std::min(
                {above + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// The long option a mistyped name comes closest to: one that starts with it
// (three letters at least), or one a slip or two away; nullopt where none
// is that close, or two are equally so.
std::optional<QString> NearestOption(const QString& name, const Options& options) {
    constexpr qsizetype kPrefixLetters = 3, kSlips = 2;
    std::optional<QString> nearest;
    // One more than the slips allowed, so a distance of 2 can still win and 3 cannot.
    qsizetype best = kSlips + 1;
    bool tie = false;
    for (const QCommandLineOption& option : AllOptions(options)) {
        const QString candidate = option.names().last();
        if (candidate.size() < 2)
            continue;
        // A prefix of three letters or more counts as distance 1, however much is missing: "sum"
        // is four insertions from "summary". Otherwise the distance must be below half the
        // candidate's length: two slips are too many for "page" (4 letters), but not for "summary"
        // (7).
        qsizetype distance = EditDistance(name, candidate);
        if (name.size() >= kPrefixLetters && candidate.startsWith(name))
            distance = 1;
        else if (2 * distance >= candidate.size()) // as far from it as from anything
            continue;
        // A closer candidate also clears an earlier tie. For "com" both compare and common count
        // as 1, so the tie stands and nothing is suggested.
        if (distance < best) {
            best = distance;
            nearest = candidate;
            tie = false;
        } else if (distance == best) {
            tie = true;
        }
    }
    return tie ? std::nullopt : nearest;
}

// What the user may have meant by an unknown option: -dump for --dump, the
// X programs' -display for the variable DISPLAY, --summary for --sum.
QString UnknownOption(const QString& written, const QStringList& arguments,
                      const Options& options) {
    const QString name = written.mid(written.startsWith("--") ? 2 : 1);
    // Comes first, so that neither -display nor --display reaches the guesses below. The option's
    // text is known here; only the rebuilt command, which carries the user's other arguments, goes
    // through Printable().
    if (name == "display")
        return Tr("Unknown option '%1'; to choose the X display, set DISPLAY (%2).", written,
                  Printable(WithDisplayVariable(arguments)));
    // Adding a dash makes the name a known option, as with "-dump". Other options with a single
    // dash get no suggestion.
    if (!written.startsWith("--") && IsOption("--" + name, options))
        return Tr("Unknown option '%1'; long options take two dashes: --%2.", written, name);
    if (written.startsWith("--"))
        if (const std::optional<QString> nearest = NearestOption(name, options))
            return Tr("Unknown option '%1'; did you mean --%2?", Printable(written), *nearest);
    return Tr("Unknown option '%1'.", Printable(written));
}

} // namespace

// A new action that reads files belongs here as well as in the table of ChooseFiles(); otherwise
// Interpret() would not check whether --platform makes sense for it.
bool ReadsFactsFiles(Invocation::Action action) {
    return action == Invocation::Action::Compare || action == Invocation::Action::Require ||
           action == Invocation::Action::Common;
}

Invocation ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // The same object serves the parser and all later checks, some of which compare the addresses
    // of its options.
    const Options options;
    SetUp(parser, options);
    // parse() reports failure to the caller, where process() would print Qt's own message and end
    // the program.
    if (!parser.parse(arguments)) {
        // With no unknown names, the failure concerns an option's value.
        if (parser.unknownOptionNames().isEmpty())
            return Error(ValueError(parser.errorText()));
        const QStringList unknown = UnknownAsWritten(arguments, options);
        // A suggestion is made for a single unknown option; several are merely listed.
        if (unknown.size() == 1)
            return Error(UnknownOption(unknown.first(), arguments, options));
        if (unknown.isEmpty()) // Qt's parser and ours disagree: its names then
            return Error(Tr("Unknown options: %1.", parser.unknownOptionNames().join(", ")));
        return Error(Tr("Unknown options: %1.", Printable(unknown.join(", "))));
    }
    // The output file comes last because whether it is allowed depends on the final action, after
    // a possible refusal of the platform.
    return WithOutputFile(Interpret(parser, options), parser, options);
}
