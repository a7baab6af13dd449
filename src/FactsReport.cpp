/*
 * Renders one set of OpenGL facts as plain text or as JSON. The text form reuses the pages built
 * for drawing: each page's world positions become line numbers and its label widths a value
 * column, so the dump follows the layout on screen. The JSON form bypasses the pages and reads the
 * facts directly. Driver strings are converted to UTF-8 on both paths, and both split the
 * extensions into names the same way.
 */
#include "FactsReport.h"

#include "CodePage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// The pointer borrows from the optional's string and is valid only while that string lives
// unchanged; nullopt becomes null.
const char* Pointer(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// Where a page's values start: one blank after its longest label. After the
// headline, a page holds label and value of each row, in pairs.
size_t ValueColumn(const Page& page) {
    size_t longestLabel = 0;
    // Index 0 is the headline, so labels sit at 1, 3, 5 and values at 2, 4, 6. Sizes are counted
    // in Windows-1252, where a byte is a character.
    for (size_t i = 1; i < page.size(); i += 2)
        longestLabel = std::max(longestLabel, page[i].text.size());
    return longestLabel + 1;
}

std::string RightTrimmed(std::string line) {
    // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The page's lines in UTF-8 (labels are Windows-1252, values the driver's or
// ASCII); continuation values go below the last row, in the value column.
std::vector<std::string> PageLines(const Page& page,
                                   const std::vector<std::string>& continuation = {}) {
    const TextItem& headline = page.front();
    const size_t column = ValueColumn(page);
    std::vector<std::string> lines{CodePage::Windows1252ToUtf8(headline.text)};
    for (size_t i = 1; i + 1 < page.size(); i += 2) {
        const size_t line = static_cast<size_t>(std::lround(headline.y - page[i].y));
        // Grows only; lines skipped by a gap between rows stay empty strings.
        lines.resize(std::max(lines.size(), line + 1));
        std::string label = page[i].text;
        // Padded before the conversion, because an umlaut takes two bytes in UTF-8 and would shift
        // the value column.
        label.resize(std::max(label.size(), column), ' ');
        lines[line] =
            CodePage::Windows1252ToUtf8(label) + CodePage::DriverStringToUtf8(page[i + 1].text);
    }
    for (const std::string& value : continuation)
        lines.push_back(std::string(column, ' ') + CodePage::DriverStringToUtf8(value));
    return lines;
}

std::string Utf8Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += RightTrimmed(line) + '\n';
    return text;
}

std::string VersionPageText(const GLFacts& facts) {
    std::vector<std::string> names = ExtensionNames(facts.extensions.value_or(""));
    VersionFacts version = facts.Version();
    // Borrows from names, which must stay unchanged until VersionPage has copied the text. The
    // first name shares the row of the label; the others follow below it.
    version.extensions = names.empty() ? nullptr : names.front().c_str();
    // Without any names the offset is 0, so the range is empty instead of starting past the end.
    const std::vector<std::string> rest(names.begin() + std::min<size_t>(1, names.size()),
                                        names.end());
    return Utf8Lines(PageLines(VersionPage(version), rest));
}

// An answer that was never given becomes JSON null, which keeps it apart from an empty string.
QJsonValue JsonString(const std::optional<std::string>& text) {
    if (!text)
        return QJsonValue::Null;
    return QString::fromStdString(CodePage::DriverStringToUtf8(*text));
}

QJsonObject FramebufferJson(const BufferFacts& f) {
    return {{"red", f.red},
            {"green", f.green},
            {"blue", f.blue},
            {"alpha", f.alpha},
            {"depth", f.depth},
            {"stencil", f.stencil},
            {"accum_red", f.accumRed},
            {"accum_green", f.accumGreen},
            {"accum_blue", f.accumBlue},
            {"accum_alpha", f.accumAlpha},
            {"aux_buffers", f.auxBuffers}};
}

QJsonObject LimitsJson(const MiscFacts& f) {
    // The floats widen to double, so a width of 0.1f is written as 0.10000000149011612, while
    // 0.125f stays exact.
    return {{"line_width_range", QJsonArray{f.lineWidthRange[0], f.lineWidthRange[1]}},
            {"line_width_granularity", f.lineWidthGranularity},
            {"max_lights", f.maxLights},
            {"max_modelview_stack_depth", f.maxModelviewStackDepth},
            {"max_projection_stack_depth", f.maxProjectionStackDepth},
            {"aux_buffers", f.auxBuffers}};
}

} // namespace

VersionFacts GLFacts::Version() const {
    // All four pointers refer into this GLFacts, which must outlive the result.
    return {Pointer(vendor), Pointer(renderer), Pointer(version), Pointer(extensions)};
}

std::vector<std::string> ExtensionNames(const std::string& extensions) {
    std::istringstream stream(extensions);
    std::vector<std::string> names;
    // Extraction skips runs of whitespace, so doubled or trailing blanks yield no empty names.
    for (std::string name; stream >> name;)
        names.push_back(name);
    return names;
}

std::string DumpText(const GLFacts& facts) {
    return VersionPageText(facts) + '\n' + Utf8Lines(PageLines(BufferPage(facts.buffer))) + '\n' +
           Utf8Lines(PageLines(MiscPage(facts.misc)));
}

std::string JsonText(const GLFacts& facts) {
    // Stays an empty array when the driver gave no extensions, unlike the other strings, which
    // become null.
    QJsonArray extensions;
    for (const std::string& name : ExtensionNames(facts.extensions.value_or("")))
        extensions.append(QString::fromStdString(CodePage::DriverStringToUtf8(name)));
    // QJsonObject keeps its keys sorted, so the order written here does not show in the output.
    const QJsonObject root{
        {"vendor", JsonString(facts.vendor)},           {"renderer", JsonString(facts.renderer)},
        {"version", JsonString(facts.version)},         {"extensions", extensions},
        {"framebuffer", FramebufferJson(facts.buffer)}, {"limits", LimitsJson(facts.misc)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}
