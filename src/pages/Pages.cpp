/*
 * Turns the facts about a context into pages ready to draw. Each page function keeps a static
 * table built on its first call, which holds the encoded headline and labels plus one function per
 * row that reads the value. A later call copies that template and fills in the values, so numbers
 * are formatted anew from the facts passed in. The misc page takes its rows from a list of keys
 * that also answers which limits it needs. PrintOrder then flattens a finished page into
 * positioned strings.
 */
#include "Pages.h"

#include "CodePage.h"
#include "NumberFormat.h"

#include <functional>

namespace {

// A page's fixed texts, encoded once, and how each row's value comes from the facts.
template <typename Facts> class PageTable {
  public:
    struct Row {
        const char* label; // UTF-8
        double y;
        std::function<std::string(const Facts&)> value;
        bool wordList = false;
    };

    // Labels and value functions are pushed in step, so index i means the same row in page_.rows
    // and in values_; For relies on that.
    PageTable(const char* headline, double valueX, const std::vector<Row>& rows)
        : page_{CodePage::Utf8ToWindows1252(headline), valueX, {}} {
        for (const Row& row : rows) {
            page_.rows.push_back(
                {CodePage::Utf8ToWindows1252(row.label), row.y, std::string(), row.wordList});
            values_.push_back(row.value);
        }
    }

    // Works on a copy, because the table is static and shared by every call: values written into
    // page_ itself would outlast the call.
    Page For(const Facts& facts) const {
        Page page = page_;
        for (size_t i = 0; i < values_.size(); ++i)
            page.rows[i].value = values_[i](facts);
        return page;
    }

  private:
    Page page_;
    std::vector<std::function<std::string(const Facts&)>> values_;
};

// A fact that is absent becomes an empty string, so its row keeps its label and place.
std::string Text(const std::optional<std::string>& text) {
    return text.value_or("");
}

// Takes a list so that one row can show several numbers: the colour row passes four, the depth row
// one.
std::string Integers(std::initializer_list<int> values) {
    std::vector<std::string> formatted;
    for (int value : values)
        formatted.push_back(FormatInteger(value));
    return JoinValues(formatted);
}

using V = VersionFacts;
using B = BufferFacts;
using L = LimitValues;

} // namespace

Page VersionPage(const VersionFacts& facts) {
    static const PageTable<V> table{
        "Hersteller, Renderer, Version, Extensions",
        -5.0,
        {
            {"Vendor:", 8, [](const V& f) { return Text(f.vendor); }},
            {"Renderer:", 7, [](const V& f) { return Text(f.renderer); }},
            {"Version:", 6, [](const V& f) { return Text(f.version); }},
            {"Extensions:", 5, [](const V& f) { return Text(f.extensions); }, true},
        }};
    return table.For(facts);
}

// The heights are set by hand rather than counted: the depth row lies at 3 after the auxiliary
// buffers at 5, which leaves a blank line at 4.
Page BufferPage(const BufferFacts& facts) {
    static const PageTable<B> table{
        "Verfügbare Bits für die verschiedenen Buffer",
        1.0,
        {
            {"Anzahl der Bits für R,G,B,A für den ColorBuffer:     ", 8,
             [](const B& f) {
                 return Integers({f.red, f.green, f.blue, f.alpha});
             }},
            {"Anzahl der Bits für den StencilBuffer:         ", 7,
             [](const B& f) { return Integers({f.stencil}); }},
            {"Anzahl der Bits für R,G,B,A für den AccumulationsBuffer:    ", 6,
             [](const B& f) {
                 return Integers({f.accumRed, f.accumGreen, f.accumBlue, f.accumAlpha});
             }},
            {"Anzahl der HilfsBuffer (Auxiliary Buffer):    ", 5,
             [](const B& f) { return Integers({f.auxBuffers}); }},
            {"Anzahl der Bits für den DepthBuffer:        ", 3,
             [](const B& f) { return Integers({f.depth}); }},
        }};
    return table.For(facts);
}

namespace {

// The misc page: which row of the limits table each line shows.
struct MiscRow {
    const char* label; // UTF-8
    double y;
    std::string_view key;
};

// Rows stand from top to bottom, the order in which both MiscPageKeys and MiscPage walk them. A
// key has to match its row in the limits table exactly, or the line shows no value. The skipped
// heights 6, 4 and 1 separate the groups.
const MiscRow kMiscRows[] = {
    {"Kleinste und größte Linienbreite", 8, "line_width_range"},
    {"Granularität von Linienbreiten", 7, "line_width_granularity"},
    {"Maximale Anzahl von Lichtquellen", 5, "max_lights"},
    {"Maximale Tiefe des MODELVIEW-Stacks", 3, "max_modelview_stack_depth"},
    {"Maximale Tiefe des PROJECTION-Stacks", 2, "max_projection_stack_depth"},
    {"Anzahl der Hilfspuffer (Auxilary Buffer)", 0, "aux_buffers"},
};

} // namespace

// The views point to string literals in kMiscRows, so they stay valid for the whole run.
const std::vector<std::string_view>& MiscPageKeys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> k;
        for (const MiscRow& row : kMiscRows)
            k.push_back(row.key);
        return k;
    }();
    return keys;
}

std::string LimitValueText(const LimitValue& value) {
    std::vector<std::string> formatted;
    // The format follows the type each number holds, not the row, so one row may mix integers and
    // floats.
    for (const LimitNumber& v : value.values)
        formatted.push_back(std::holds_alternative<double>(v)
                                ? FormatFloat(std::get<double>(v))
                                : FormatInteger(std::get<long long>(v)));
    return JoinValues(formatted);
}

std::string LimitText(const LimitValues& limits, std::string_view key) {
    // A null result means the limits hold no such row, which gives an empty text instead of an
    // error.
    const LimitValue* value = FindValue(limits, key);
    return value ? LimitValueText(*value) : "";
}

Page MiscPage(const LimitValues& limits) {
    static const PageTable<L> table = [] {
        std::vector<PageTable<L>::Row> rows;
        // Each function captures its own copy of the key, since one shared lookup serves all rows
        // and only the key tells them apart.
        for (const MiscRow& row : kMiscRows)
            rows.push_back(
                {row.label, row.y, [key = row.key](const L& l) { return LimitText(l, key); }});
        return PageTable<L>("Verschiedene Daten", 0.0, rows);
    }();
    return table.For(limits);
}

// A page of n rows gives 1 + 2n items, so the misc page's six rows give 13. An empty value still
// gets its item, which keeps label and value in fixed pairs.
std::vector<TextItem> PrintOrder(const Page& page) {
    std::vector<TextItem> items{{GlyphSize::Large, kHeadlineX, kHeadlineY, page.headline}};
    for (const PageRow& row : page.rows) {
        items.push_back({GlyphSize::Small, kLabelX, row.y, row.label});
        items.push_back({GlyphSize::Small, page.valueX, row.y, row.value});
    }
    return items;
}
