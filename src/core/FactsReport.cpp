#include "FactsReport.h"

#include "CodePage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Where a page's values start: one blank after its longest label.
size_t ValueColumn(const Page& page) {
    size_t longestLabel = 0;
    for (const PageRow& row : page.rows)
        longestLabel = std::max(longestLabel, row.label.size());
    return longestLabel + 1;
}

std::string RightTrimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// A line of the report from a Windows-1252 label and a value as the driver gave it.
std::string Line(const std::string& label, const std::string& value) {
    return RightTrimmed(CodePage::Windows1252ToUtf8(label) + CodePage::DriverStringToUtf8(value));
}

} // namespace

std::string PageText(const Page& page) {
    const size_t column = ValueColumn(page);
    std::vector<std::string> lines{Line(page.headline, "")};
    for (const PageRow& row : page.rows) {
        const long below = std::lround(kHeadlineY - row.y);
        lines.resize(std::max<size_t>(lines.size(), std::max(below, 1L)));
        std::string label = row.label;
        label.resize(std::max(label.size(), column), ' ');
        const std::vector<std::string> values =
            row.wordList ? ExtensionNames(row.value) : std::vector<std::string>{row.value};
        lines.push_back(Line(label, values.empty() ? "" : values.front()));
        for (size_t i = 1; i < values.size(); ++i)
            lines.push_back(Line(std::string(column, ' '), values[i]));
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

namespace {

// The version of the JSON Schema in share/talmiro that the output follows.
constexpr int kSchemaVersion = 1;

// The buffer page leaves y = 4 free and ends at y = 3: double buffering goes below.
constexpr double kDoubleBufferRowY = 2.0;

std::string YesNo(bool yes) {
    return yes ? "ja" : "nein";
}

QString Utf8(const std::string& driverString) {
    return QString::fromStdString(CodePage::DriverStringToUtf8(driverString));
}

QJsonValue JsonString(const std::optional<std::string>& text) {
    return text ? QJsonValue(Utf8(*text)) : QJsonValue(QJsonValue::Null);
}

QJsonArray ExtensionsJson(const std::optional<std::string>& extensions) {
    QJsonArray names;
    for (const std::string& name : ExtensionNames(extensions.value_or("")))
        names.append(Utf8(name));
    return names;
}

QJsonObject BuffersJson(const BufferFacts& f) {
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

QJsonObject RequestedJson(const FramebufferBits& requested) {
    QJsonObject object = BuffersJson(requested);
    object["double_buffered"] = requested.doubleBuffered;
    return object;
}

QJsonObject FramebufferJson(const BufferFacts& granted, const FactsOrigin& origin) {
    QJsonObject object = BuffersJson(granted);
    object["double_buffered"] = origin.doubleBuffered;
    if (origin.configId)
        object["config_id"] = *origin.configId;
    return object;
}

QJsonObject LimitsJson(const MiscFacts& f) {
    return {{"line_width_range", QJsonArray{f.lineWidthRange[0], f.lineWidthRange[1]}},
            {"line_width_granularity", f.lineWidthGranularity},
            {"max_lights", f.maxLights},
            {"max_modelview_stack_depth", f.maxModelviewStackDepth},
            {"max_projection_stack_depth", f.maxProjectionStackDepth},
            {"aux_buffers", f.auxBuffers}};
}

} // namespace

std::vector<std::string> ExtensionNames(const std::string& extensions) {
    std::istringstream stream(extensions);
    std::vector<std::string> names;
    for (std::string name; stream >> name;)
        names.push_back(name);
    return names;
}

namespace {

// The buffer page with the request beside each granted value, and double
// buffering, which the window's page does not show, below.
Page BufferPageBesideRequest(const BufferFacts& granted, const FactsOrigin& origin) {
    Page page = BufferPage(granted);
    page.rows.push_back({"Doppelpuffer:", kDoubleBufferRowY, YesNo(origin.doubleBuffered)});
    Page requested = BufferPage(origin.requested);
    requested.rows.push_back(
        {"Doppelpuffer:", kDoubleBufferRowY, YesNo(origin.requested.doubleBuffered)});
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

} // namespace

std::string DumpText(const GLFacts& facts) {
    const std::string origin = Line("Plattform:  ", facts.origin.platform) + '\n' +
                               Line("Oberfl\xE4"
                                    "che: ",
                                    facts.origin.surface) +
                               '\n';
    return origin + '\n' + PageText(VersionPage(facts.version)) + '\n' +
           PageText(BufferPageBesideRequest(facts.buffer, facts.origin)) + '\n' +
           PageText(MiscPage(facts.misc));
}

std::string JsonText(const GLFacts& facts) {
    const VersionFacts& version = facts.version;
    const QJsonObject root{{"schema_version", kSchemaVersion},
                           {"platform", QString::fromStdString(facts.origin.platform)},
                           {"surface", QString::fromStdString(facts.origin.surface)},
                           {"vendor", JsonString(version.vendor)},
                           {"renderer", JsonString(version.renderer)},
                           {"version", JsonString(version.version)},
                           {"extensions", ExtensionsJson(version.extensions)},
                           {"requested", RequestedJson(facts.origin.requested)},
                           {"framebuffer", FramebufferJson(facts.buffer, facts.origin)},
                           {"limits", LimitsJson(facts.misc)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}
