/*
 * Turns the collected facts into text for a terminal and into JSON for scripts. Both rest on
 * WalkFacts, which hands key after key with its value to a FactsPrinter: JsonPrinter sets the
 * value at the key's dotted path, DumpPrinter turns it into lines of the section the key names.
 * The pages take another way: DumpText builds them from the facts directly and puts them before
 * the walked sections. Pages and sections meet in LaidOut, which aligns rows of UTF-8 text. The
 * printers gather what they are given, so their result is read after the walk.
 */
#include "FactsReport.h"

#include "CodePage.h"
#include "Collection.h"
#include "ExtensionString.h"
#include "FactsVocabulary.h"
#include "Messages.h"
#include "NumberFormat.h"
#include "ProbeParts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace {

// Makes one visitor for std::visit out of a lambda for each alternative. A forgotten lambda need
// not fail to compile: a bool converts to long long and would be written as 1 or 0, and a pointer
// converts to bool and would be written as true. So a new alternative of a variant needs its own
// lambda in each visitor below.
template <typename... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Deduces the base types from the lambdas in the braces, so that no visitor has to name them.
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Characters, not bytes: the text is UTF-8.
size_t Width(const std::string& utf8) {
    // A UTF-8 continuation byte has the form 10xxxxxx, so counting the other bytes counts each
    // character once: "Oberfläche:" is 12 bytes but 11 characters. Padding by bytes would pull the
    // values of such rows to the left.
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// For a line of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
// whole line is erased.
std::string RightTrimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// A row of a text report, in UTF-8: its line below the headline (1 the
// first), its label and its value (or words, one a line).
struct TextRow {
    // Also the row's index among the lines of LaidOut, where the headline has index 0.
    long below = 1;
    std::string label;
    // The first stands beside the label, the others below it in the same column; with none, the
    // label stands alone.
    std::vector<std::string> values;
};

// The headline, then each row on its line below it (or the next free line,
// should two rows share one), its value in the column one blank after the
// longest label.
std::string LaidOut(const std::string& headline, const std::vector<TextRow>& rows) {
    // Measured over all rows first, as no label can be padded before the longest is known.
    size_t column = 0;
    for (const TextRow& row : rows)
        column = std::max(column, Width(row.label));
    ++column;
    std::vector<std::string> lines{RightTrimmed(headline)};
    for (const TextRow& row : rows) {
        lines.resize(std::max<size_t>(lines.size(), std::max(row.below, 1L)));
        // The column is one more than the longest label's width, so the difference is at least 1:
        // it cannot wrap below zero, and a blank parts even the longest label from its value.
        const std::string label = row.label + std::string(column - Width(row.label), ' ');
        lines.push_back(RightTrimmed(label + (row.values.empty() ? "" : row.values.front())));
        for (size_t i = 1; i < row.values.size(); ++i)
            lines.push_back(RightTrimmed(std::string(column, ' ') + row.values[i]));
    }
    // Each line, the last too, ends in a line break, so a caller gets a blank line after the text
    // by adding a single one.
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

} // namespace

// Labels and headline are taken as Windows-1252 and converted before the layout, which measures
// UTF-8. The values go through PrintableDriverString instead, word by word for a word list, whose
// words then become the lines of one row.
std::string PageText(const Page& page) {
    std::vector<TextRow> rows;
    for (const PageRow& row : page.rows) {
        std::vector<std::string> values;
        for (const std::string& value :
             row.wordList ? ExtensionNames(row.value) : std::vector<std::string>{row.value})
            values.push_back(CodePage::PrintableDriverString(value));
        rows.push_back({std::lround(kHeadlineY - row.y), CodePage::Windows1252ToUtf8(row.label),
                        std::move(values)});
    }
    return LaidOut(CodePage::Windows1252ToUtf8(page.headline), rows);
}

namespace {

// The buffer page leaves y = 4 free and ends at y = 3: double buffering goes below.
constexpr double kDoubleBufferRowY = 2.0;

// As the buffer page has it, in the window's German.
std::string PageYesNo(bool yes) {
    // Fixed words that do not pass through Tr, unlike those of YesNo in the sections below the
    // pages.
    return yes ? "ja" : "nein";
}

// Sets the value at a dotted path, making the objects on the way.
void SetPath(QJsonObject& object, const QStringList& path, const QJsonValue& value) {
    // Replaces whatever stood at the key, so a section's own value has to be set before those of
    // its members: an empty object set at "driver" after "driver.version" would wipe the version
    // out. The path needs at least one part, which splitting a string gives.
    if (path.size() == 1) {
        object[path.first()] = value;
        return;
    }
    // The child is a copy and has to be written back below, or the new value would be lost. Where
    // the key is missing or holds no object, toObject gives an empty one, and so the levels on the
    // way come into being.
    QJsonObject child = object.value(path.first()).toObject();
    SetPath(child, path.mid(1), value);
    object[path.first()] = child;
}

// The buffer page with the request beside each granted value, and double
// buffering, which the window's page does not show, below.
Page BufferPageBesideRequest(const BufferFacts& granted, const FactsOrigin& origin) {
    // Both pages come from BufferPage and get the same extra row at the end, because the loop
    // below pairs them by index: row i of the one has to tell the same thing as row i of the
    // other.
    Page page = BufferPage(granted);
    page.rows.push_back({"Doppelpuffer:", kDoubleBufferRowY, PageYesNo(origin.doubleBuffered)});
    Page requested = BufferPage(origin.requested);
    requested.rows.push_back(
        {"Doppelpuffer:", kDoubleBufferRowY, PageYesNo(origin.requested.doubleBuffered)});
    // The granted values are padded to the longest of them, so that the requests form a column of
    // their own: with "nein" as the longest, "8" gets three blanks before its request is added.
    size_t width = 0;
    for (const PageRow& row : page.rows)
        width = std::max(width, row.value.size());
    for (size_t i = 0; i < page.rows.size(); ++i) {
        std::string& value = page.rows[i].value;
        value.resize(width, ' ');
        value += "   angefordert: " + requested.rows[i].value;
    }
    return page;
}

// Writes an untold value as null, so its key stays in the object. The type decides at compile
// time, as a string has to be converted from the driver's text while other types go into a
// QJsonValue as they are.
template <typename T> QJsonValue Nullable(const std::optional<T>& value) {
    if (!value)
        return QJsonValue(QJsonValue::Null);
    if constexpr (std::is_same_v<T, std::string>)
        return CodePage::FromDriverString(*value);
    else
        return *value;
}

// An empty list gives an empty array, not null.
QJsonArray NamesJson(const std::vector<std::string>& names) {
    QJsonArray array;
    for (const std::string& name : names)
        array.append(CodePage::FromDriverString(name));
    return array;
}

// The bits of a framebuffer under their keys, double buffering last.
std::vector<std::pair<std::string_view, int>> BufferBits(const FramebufferBits& f) {
    // Keys and values are matched by position, so the values have to follow the order of
    // BufferKeys(). The loop runs over the keys, so a key added there needs its value here and a
    // new count in the assertion.
    const std::vector<std::string_view>& keys = BufferKeys();
    const int values[] = {f.red,       f.green,      f.blue,       f.alpha,
                          f.depth,     f.stencil,    f.accumRed,   f.accumGreen,
                          f.accumBlue, f.accumAlpha, f.auxBuffers, f.doubleBuffered};
    static_assert(std::size(values) == 12);
    std::vector<std::pair<std::string_view, int>> bits;
    for (size_t i = 0; i < keys.size(); ++i)
        bits.emplace_back(keys[i], values[i]);
    return bits;
}

// Rests on double buffering being the last of BufferKeys(). A key put after it would take its
// place as the true-or-false one, in the JSON and in the dump alike.
bool IsDoubleBuffered(std::string_view key) {
    return key == BufferKeys().back();
}

// The bits travel as int, and the last is turned back into a boolean here: 1 becomes true, while a
// depth of 24 stays a number. The configuration's id is added where there is one; otherwise its
// key is missing rather than null.
QJsonObject BuffersJson(const BufferValue& buffers) {
    QJsonObject object;
    for (const auto& [key, value] : BufferBits(buffers.bits)) {
        const QLatin1String name(key.data(), qsizetype(key.size()));
        object[name] = IsDoubleBuffered(key) ? QJsonValue(value != 0) : QJsonValue(value);
    }
    if (buffers.configId)
        object[QLatin1String(kConfigIdKey.data(), kConfigIdKey.size())] = *buffers.configId;
    return object;
}

// Each limit is filed under its row's key, so of two limits with the same key in one list the
// later would win.
QJsonObject LimitsJson(const LimitValues& limits) {
    QJsonObject object;
    for (const LimitValue& value : limits)
        object[QString::fromUtf8(value.row->key.data(), int(value.row->key.size()))] =
            LimitJson(value);
    return object;
}

// Each device has the same five keys, with null for what is untold, so a script need not test
// whether a key is there.
QJsonArray DevicesJson(const std::vector<EglDeviceFacts>& devices) {
    QJsonArray array;
    for (const EglDeviceFacts& d : devices)
        array.append(QJsonObject{{"software", Nullable(d.software)},
                                 {"drm_render_node", Nullable(d.drmRenderNode)},
                                 {"driver", Nullable(d.driver)},
                                 {"in_use", Nullable(d.inUse)},
                                 {"extensions", NamesJson(d.extensions)}});
    return array;
}

QJsonValue ConfigValueJson(const ConfigValue& value) {
    return std::visit(
        Overloaded{
            [](long long number) { return QJsonValue(qint64(number)); },
            [](bool yes) { return QJsonValue(yes); },
            [](const std::string& name) { return QJsonValue(CodePage::FromDriverString(name)); },
            [](const std::vector<std::string>& names) { return QJsonValue(NamesJson(names)); },
        },
        value);
}

// Each configuration as an object of its table's columns. The columns go in
// in the order an object keeps its keys, each an append: the tables have
// hundreds of configurations.
QJsonArray ConfigsJson(const ConfigTable& table) {
    // The order holds indices that serve for the column names and for a configuration's values
    // alike, so a value stays with its name although the keys go in sorted.
    const std::vector<std::string_view>& columns = *table.columns;
    const std::vector<size_t> order = table.ColumnsByName();
    QJsonArray array;
    for (const ConfigRow& config : *table.configs) {
        QJsonObject object;
        // A configuration may have fewer values than there are columns; the columns it lacks are
        // left out of its object.
        for (size_t i : order)
            if (i < config.size())
                object.insert(QLatin1String(columns[i].data(), qsizetype(columns[i].size())),
                              ConfigValueJson(config[i]));
        array.append(object);
    }
    return array;
}

// Each probe that failed: its part, how, and the signal, time limit or exit status.
QJsonArray FailedProbesJson(const std::vector<ProbeFailure>& failures) {
    QJsonArray array;
    for (const ProbeFailure& failure : failures) {
        // Keeps a number where it belongs to the way the probe failed and gives null otherwise: a
        // crash by signal 11 has 11 as its signal and null for seconds and status, and a garbled
        // report has null for all three.
        const auto only = [&](ProbeFailure::How how, int value) {
            return failure.how == how ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
        };
        array.append(QJsonObject{{"probe", ProbePartName(failure.part)},
                                 {"how", ProbeHowName(failure.how)},
                                 {"signal", only(ProbeFailure::How::Crashed, failure.signal)},
                                 {"seconds", only(ProbeFailure::How::TimedOut, failure.seconds)},
                                 {"status", only(ProbeFailure::How::Ended, failure.status)}});
    }
    return array;
}

} // namespace

// A section that is there starts as an empty object, which SetPath fills as its members arrive; an
// untold one is null like any other untold value. The alternatives held as pointers are followed
// without a test, so they must not be null.
QJsonValue FactJson(const FactValue& value) {
    return std::visit(
        Overloaded{
            [](Untold) { return QJsonValue(QJsonValue::Null); },
            [](SectionThere) { return QJsonValue(QJsonObject()); },
            [](const std::string& text) { return QJsonValue(CodePage::FromDriverString(text)); },
            [](long long number) { return QJsonValue(qint64(number)); },
            [](bool yes) { return QJsonValue(yes); },
            [](const std::vector<std::string>& names) { return QJsonValue(NamesJson(names)); },
            [](const LimitValues* limits) { return QJsonValue(LimitsJson(*limits)); },
            [](const BufferValue& buffers) { return QJsonValue(BuffersJson(buffers)); },
            [](const std::vector<EglDeviceFacts>* devices) {
                return QJsonValue(DevicesJson(*devices));
            },
            [](const std::vector<ProbeFailure>* failures) {
                return QJsonValue(FailedProbesJson(*failures));
            },
            [](const ConfigTable& table) { return QJsonValue(ConfigsJson(table)); },
        },
        value);
}

namespace {

// --json: each key at its path.
class JsonPrinter : public FactsPrinter {
  public:
    void Print(const FactKey& key, const FactValue& value) override {
        // The path is split at its dots, so "driver.version" becomes the member "version" of the
        // object "driver".
        SetPath(root_, QString::fromLatin1(key.path.data(), int(key.path.size())).split('.'),
                FactJson(value));
    }
    // Holds the schema version before the walk begins, as that is a constant and not taken from
    // the facts.
    QJsonObject root_{{"schema_version", kFactsSchemaVersion}};
};

// The sections below the pages speak the user's language, as the messages do.
template <typename... Arguments>
std::string Tr(const char* sourceText, const Arguments&... arguments) {
    // Looks the English text up in the context "Report" and puts the arguments in for %1, %2 and
    // so on. The result goes back to std::string as UTF-8, which LaidOut needs to measure it.
    return Translated("Report", sourceText, arguments...).toStdString();
}

std::string Unknown() {
    return Tr("unknown");
}

std::string YesNo(bool yes) {
    return yes ? Tr("yes") : Tr("no");
}

// A value of the dump: driver or system text as UTF-8, null as unknown.
std::string Text(const FactValue& value) {
    // get_if gives null for a value of another alternative, the untold one included, so such a
    // value becomes "unknown" and throws nothing. YesNo, Integer and Hex work the same way.
    if (const auto* text = std::get_if<std::string>(&value))
        return CodePage::PrintableDriverString(*text);
    return Unknown();
}

// For the members of EglDeviceFacts, which are optionals rather than a FactValue. The compile-time
// branch keeps a bool away from PrintableDriverString.
template <typename T> std::string Text(const std::optional<T>& value) {
    if (!value)
        return Unknown();
    if constexpr (std::is_same_v<T, bool>)
        return YesNo(*value);
    else
        return CodePage::PrintableDriverString(*value);
}

std::string YesNo(const FactValue& value) {
    const auto* yes = std::get_if<bool>(&value);
    return yes ? YesNo(*yes) : Unknown();
}

// Goes through FormatInteger for the separators of the locale; ids, table cells and the count of
// configurations are written without them.
std::string Integer(const FactValue& value) {
    const auto* number = std::get_if<long long>(&value);
    return number ? FormatInteger(*number) : Unknown();
}

std::string Hex(const FactValue& value) {
    const auto* number = std::get_if<long long>(&value);
    if (!number)
        return Unknown();
    // The prefix, at most 16 digits and the terminator fit in 32 characters. The cast gives %llx
    // the unsigned type it expects; 255 is written as 0xff.
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(*number));
    return text;
}

// An empty list and a value that is no list both give no names, so the callers cannot tell them
// apart: Words writes "none" for either, and AddWords leaves the label alone on its line.
std::vector<std::string> PrintableNames(const FactValue& value) {
    std::vector<std::string> names;
    if (const auto* list = std::get_if<std::vector<std::string>>(&value))
        for (const std::string& name : *list)
            names.push_back(CodePage::PrintableDriverString(name));
    return names;
}

std::string Words(const FactValue& value) {
    std::string text;
    for (const std::string& word : PrintableNames(value))
        text += (text.empty() ? "" : " ") + word;
    return text.empty() ? Tr("none") : text;
}

// A section of the dump below the pages: a headline and "label value"
// lines, laid out as a page is.
struct Section {
    std::string headline;
    std::vector<TextRow> rows;

    void Add(const std::string& label, const std::string& value) { AddWords(label, {value}); }
    // Names one a line.
    void AddWords(const std::string& label, std::vector<std::string> words) {
        rows.push_back({long(rows.size()) + 1, label, std::move(words)});
    }
    // The leading line break sets a blank line between the section and what stands above it.
    std::string Text() const { return '\n' + LaidOut(headline, rows); }
};

// The number is raised before it is used, so the first device is 1. Without devices the given
// label is not used, and one line says that there are none.
void AddDevices(Section& section, const std::string& label,
                const std::vector<EglDeviceFacts>& devices) {
    int number = 0;
    for (const EglDeviceFacts& d : devices)
        section.Add(label + ' ' + std::to_string(++number) + ':',
                    Tr("Software: %1, DRM render node: %2, driver: %3, in use: %4",
                       QString::fromStdString(Text(d.software)),
                       QString::fromStdString(Text(d.drmRenderNode)),
                       QString::fromStdString(Text(d.driver)),
                       QString::fromStdString(Text(d.inUse))));
    if (devices.empty())
        section.Add(Tr("Devices:"), Tr("none"));
}

// A configuration's value in a table cell.
std::string Cell(const ConfigValue& value) {
    // Numbers are written plainly. A list is joined with commas and without blanks, as blanks part
    // the columns, and an empty list becomes "-" so that it still shows in its column.
    return std::visit(
        Overloaded{
            [](long long number) { return std::to_string(number); },
            [](bool yes) { return YesNo(yes); },
            [](const std::string& name) { return CodePage::PrintableDriverString(name); },
            [](const std::vector<std::string>& names) {
                std::string text;
                for (const std::string& name : names)
                    text += (text.empty() ? "" : ",") + CodePage::PrintableDriverString(name);
                return text.empty() ? std::string("-") : text;
            },
        },
        value);
}

// The configurations as a table: their count, a line of column names, then
// one line each, each column as wide as its widest cell.
void AddConfigs(Section& section, const std::string& label, const ConfigTable& table) {
    // The count is told for an empty table too, which then gets no line of column names.
    section.Add(label, std::to_string(table.configs->size()));
    if (table.configs->empty())
        return;
    // Starts with one empty line that takes the column names, so they count for the widths like
    // any other cell.
    std::vector<std::vector<std::string>> cells{{}};
    for (std::string_view column : *table.columns)
        cells.front().emplace_back(column);
    for (const ConfigRow& config : *table.configs) {
        cells.emplace_back();
        for (const ConfigValue& value : config)
            cells.back().push_back(Cell(value));
    }
    // One width for each named column. Cells beyond these are left out here and below, and a
    // configuration with fewer values ends its line early.
    std::vector<size_t> widths(table.columns->size(), 0);
    for (const auto& line : cells)
        for (size_t i = 0; i < line.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], line[i].size());
    for (const auto& line : cells) {
        std::string text;
        // Cells are set flush right: in a column 4 wide, "24" gets two blanks before it, and one
        // more parts it from the cell to its left.
        for (size_t i = 0; i < line.size() && i < widths.size(); ++i)
            text += (i ? " " : "") + std::string(widths[i] - line[i].size(), ' ') + line[i];
        // The empty label puts the line in the section's value column, so the whole table is
        // indented alike.
        section.Add("", text);
    }
}

} // namespace

std::string FailedProbeText(const ProbeFailure& failure) {
    const char* const part = ProbePartName(failure.part);
    // The number shown depends on how the probe failed: a signal, a time limit or an exit status,
    // and none for a garbled report. A value outside these cases falls through to the bare name of
    // the probe.
    switch (failure.how) {
    case ProbeFailure::How::Crashed:
        return Tr("%1: crashed (signal %2)", part, failure.signal);
    case ProbeFailure::How::TimedOut:
        return Tr("%1: no answer within %2 s", part, failure.seconds);
    case ProbeFailure::How::Ended:
        return Tr("%1: ended (status %2)", part, failure.status);
    case ProbeFailure::How::Garbled:
        return Tr("%1: garbled report", part);
    }
    return part;
}

namespace {

// Each limit by its GL name; the assembly programs' under a line naming
// their extension, as the two programs' limits share their names.
void AddLimits(Section& section, const LimitValues& limits) {
    // Remembers the program of the limit before, so that the extension is named where a program's
    // run of limits begins and not before each limit. Limits of no program set it back, so a later
    // run gets its line again. The limits of one program have to stand together for this.
    AssemblyProgram program = AssemblyProgram::Neither;
    for (const LimitValue& limit : limits) {
        if (limit.row->program != program && limit.row->program != AssemblyProgram::Neither)
            section.Add(std::string(limit.row->extension) + ':', "");
        program = limit.row->program;
        section.Add(std::string(limit.row->glName), LimitValueText(limit));
    }
}

// The lines of a key in its section; false when it is a section the
// platform does not tell, which shows nothing.
bool AddKey(Section& section, const FactKey& key, const FactValue& value) {
    // How the run went where nothing went wrong (no error, nothing indirect)
    // is no line, rather than an "unknown" one.
    if (!key.Offered() && key.null == NullMeans::None && std::holds_alternative<Untold>(value))
        return false;
    // A key without a label still adds its value, under an empty one.
    const std::string label = key.dumpLabel ? Tr(key.dumpLabel) : "";
    switch (key.type) {
    case FactType::String:
    case FactType::Version:
        section.Add(label, Text(value));
        break;
    case FactType::Integer:
        section.Add(label, Integer(value));
        break;
    case FactType::Id:
        section.Add(label, Hex(value));
        break;
    case FactType::Boolean:
    case FactType::Capability:
        section.Add(label, YesNo(value));
        break;
    case FactType::Strings:
    case FactType::OfferedList:
        section.Add(label, Words(value));
        break;
    case FactType::Extensions:
        section.AddWords(label, PrintableNames(value));
        break;
    case FactType::Limits:
        // Here and in the cases for buffers, devices, configurations and failures, an untold value
        // adds no line, but the key still counts as there, and its section with it.
        if (const auto* limits = std::get_if<const LimitValues*>(&value))
            AddLimits(section, **limits);
        break;
    case FactType::Buffers:
        // The label is a prefix to each bit's own key. True and false stay untranslated, and the
        // configuration's id is not shown.
        if (const auto* buffers = std::get_if<BufferValue>(&value))
            for (const auto& [bit, number] : BufferBits(buffers->bits))
                section.Add(label + std::string(bit) + ':', IsDoubleBuffered(bit)
                                                                ? (number ? "true" : "false")
                                                                : std::to_string(number));
        break;
    case FactType::Devices:
        if (const auto* devices = std::get_if<const std::vector<EglDeviceFacts>*>(&value))
            AddDevices(section, label, **devices);
        break;
    case FactType::Configs:
        if (const auto* table = std::get_if<ConfigTable>(&value))
            AddConfigs(section, label, *table);
        break;
    case FactType::Failures:
        // One line for each failure, all under the same label; an empty list adds none.
        if (const auto* failures = std::get_if<const std::vector<ProbeFailure>*>(&value))
            for (const ProbeFailure& failure : **failures)
                section.Add(label, FailedProbeText(failure));
        break;
    case FactType::Section:
        // A section that is there adds no line of its own, but the result is true, so its headline
        // is shown.
        if (!std::holds_alternative<Untold>(value))
            break;
        // What null means for the key decides whether an untold section is left out or gets a line
        // saying that it is not available.
        if (key.null != NullMeans::None)
            return false;
        section.Add(label, Tr("not available"));
        break;
    }
    return true;
}

// The pages get an empty headline, as DumpPrinter skips their keys before a section is touched.
std::string Headline(DumpSection section) {
    switch (section) {
    case DumpSection::Pages:
        break;
    case DumpSection::Device:
        return Tr("Device and driver");
    case DumpSection::Memory:
        return Tr("Memory as this run found it");
    case DumpSection::RendererQuery:
        return Tr("Renderer query (GLX_MESA_query_renderer)");
    case DumpSection::EglDevices:
        return Tr("EGL devices");
    case DumpSection::Compatibility:
        return Tr("Compatibility profile");
    case DumpSection::Core:
        return Tr("Core profile");
    case DumpSection::Es:
        return Tr("OpenGL ES");
    case DumpSection::CompatibilityLimits:
        return Tr("Limits of the compatibility profile");
    case DumpSection::CoreLimits:
        return Tr("Limits of the core profile");
    case DumpSection::EsLimits:
        return Tr("Limits of OpenGL ES");
    case DumpSection::Glx:
        return Tr("GLX");
    case DumpSection::Egl:
        return Tr("EGL");
    case DumpSection::EglX11:
        return Tr("EGL platform x11");
    case DumpSection::EglWayland:
        return Tr("EGL platform wayland");
    case DumpSection::EglGbm:
        return Tr("EGL platform gbm");
    case DumpSection::EglSurfaceless:
        return Tr("EGL platform surfaceless");
    case DumpSection::EglDevice:
        return Tr("EGL platform device");
    case DumpSection::Collection:
        return Tr("Collected");
    }
    return "";
}

// Rests on Collection being the last enumerator and on the values running from 0 without a gap. A
// section added after it would lie outside the arrays of DumpPrinter.
constexpr size_t kDumpSections = size_t(DumpSection::Collection) + 1;

// --dump below the pages: each key in the section the vocabulary places it
// in; a section none of whose keys is there is left out.
class DumpPrinter : public FactsPrinter {
  public:
    DumpPrinter() {
        for (size_t s = 0; s < kDumpSections; ++s)
            sections_[s].headline = Headline(DumpSection(s));
    }
    void Print(const FactKey& key, const FactValue& value) override {
        if (key.dump == DumpSection::Pages)
            return;
        const size_t s = size_t(key.dump);
        // AddKey has to stand first: with there_[s] before it, the || would skip the call once the
        // section is there, and the lines of its later keys would be lost. A key that adds nothing
        // does not take back an earlier true.
        there_[s] = AddKey(sections_[s], key, value) || there_[s];
    }
    // Sections come in the order of the enumerators, whatever the order of the walk; within a
    // section the lines keep the walk's order.
    std::string Text() const {
        std::string text;
        for (size_t s = 0; s < kDumpSections; ++s)
            if (there_[s])
                text += sections_[s].Text();
        return text;
    }

  private:
    std::array<Section, kDumpSections> sections_;
    std::array<bool, kDumpSections> there_{};
};

} // namespace

std::string DumpText(const GLFacts& facts) {
    // Has to be filled by the walk before its text is read at the end.
    DumpPrinter below;
    WalkFacts(facts, below);
    // The two blanks after "Plattform:" and the one after "Oberfläche:" start both values at the
    // 13th character. Trimming keeps an empty surface from leaving a blank at the end of its line.
    const std::string origin =
        RightTrimmed("Plattform:  " + std::string(PlatformName(facts.origin.platform))) + '\n' +
        RightTrimmed("Oberfläche: " + CodePage::DriverStringToUtf8(facts.origin.surface)) + '\n';
    // Each page ends in a line break, so one more makes a blank line before the next. None is
    // added after the last page, as each section brings its own.
    return origin + '\n' + PageText(VersionPage(facts.version)) + '\n' +
           PageText(BufferPageBesideRequest(facts.buffer, facts.origin)) + '\n' +
           PageText(MiscPage(facts.compatibility.limits)) + below.Text();
}

QJsonObject FactsJson(const GLFacts& facts) {
    JsonPrinter json;
    WalkFacts(facts, json);
    return json.root_;
}

std::string NotCollectedJson(const std::vector<ProbeFailure>& failures) {
    // Facts left empty but for the collection and the failures go through FactsJson, so that these
    // two have the same form as in a full output. Just these two keys are copied; the rest would
    // tell of facts that were never collected.
    GLFacts facts;
    facts.origin.collection = CollectionNow();
    facts.failedProbes = failures;
    const QJsonObject written = FactsJson(facts);
    QJsonObject root{{"schema_version", kFactsSchemaVersion}, {"collected", false}};
    for (const char* key : {"collection", "failed_probes"})
        root[key] = written[key];
    return PrintableJson(root);
}
