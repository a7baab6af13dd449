/*
 * Builds the three information pages as lists of positioned strings. Each page pairs a fixed
 * German headline and labels, encoded once, with rows of formatted values, and Layout joins the
 * two by index. The result is the headline followed by alternating labels and values, an order
 * that the text report also relies on to tell labels from values.
 */
#include "Pages.h"

#include "CodePage.h"
#include "NumberFormat.h"

namespace {

constexpr double kHeadlineX = -15.0;
constexpr double kHeadlineY = 10.0;
constexpr double kLabelX = -15.0;

// Held in Windows-1252, so that each character is one byte and can select one glyph list when
// drawn.
struct PageText {
    std::string headline;
    std::vector<std::string> labels;
};

PageText Encode(const char* headline, std::initializer_list<const char*> labels) {
    PageText text{CodePage::Utf8ToWindows1252(headline), {}};
    for (const char* label : labels)
        text.labels.push_back(CodePage::Utf8ToWindows1252(label));
    return text;
}

const PageText& VersionText() {
    // Encoded on the first call and kept for the rest of the run; callers share the reference.
    static const PageText text = Encode("Hersteller, Renderer, Version, Extensions",
                                        {"Vendor:", "Renderer:", "Version:", "Extensions:"});
    return text;
}

const PageText& BufferText() {
    // The trailing blanks count towards the value column of the text dump: the accumulation label
    // is the longest with 60 characters, so values there start after 61.
    static const PageText text =
        Encode("Verfügbare Bits für die verschiedenen Buffer",
               {"Anzahl der Bits für R,G,B,A für den ColorBuffer:     ",
                "Anzahl der Bits für den StencilBuffer:         ",
                "Anzahl der Bits für R,G,B,A für den AccumulationsBuffer:    ",
                "Anzahl der HilfsBuffer (Auxiliary Buffer):    ",
                "Anzahl der Bits für den DepthBuffer:        "});
    return text;
}

const PageText& MiscText() {
    static const PageText text = Encode(
        "Verschiedene Daten",
        {"Kleinste und größte Linienbreite", "Granularität von Linienbreiten",
         "Maximale Anzahl von Lichtquellen", "Maximale Tiefe des MODELVIEW-Stacks",
         "Maximale Tiefe des PROJECTION-Stacks", "Anzahl der Hilfspuffer (Auxilary Buffer)"});
    return text;
}

// A larger y is higher on the page. Rows are given from top to bottom.
struct Row {
    double y;
    std::string value;
};

// Row i takes label i, so rows must follow the order of the labels. A row without a label makes
// at() throw std::out_of_range; a surplus label is silently left out.
Page Layout(const PageText& text, double valueX, const std::vector<Row>& rows) {
    Page page{{GlyphSize::Large, kHeadlineX, kHeadlineY, text.headline}};
    for (size_t i = 0; i < rows.size(); ++i) {
        page.push_back({GlyphSize::Small, kLabelX, rows[i].y, text.labels.at(i)});
        page.push_back({GlyphSize::Small, valueX, rows[i].y, rows[i].value});
    }
    return page;
}

// Constructing a std::string from a null pointer is undefined, so a missing answer is turned into
// an empty value here.
std::string OrEmpty(const char* text) {
    return text ? text : "";
}

// Each number is formatted on its own before joining, so a single value and a group such as red,
// green, blue, alpha take the same path.
std::string Integers(std::initializer_list<int> values) {
    std::vector<std::string> formatted;
    for (int value : values)
        formatted.push_back(FormatInteger(value));
    return JoinValues(formatted);
}

std::string Floats(std::initializer_list<float> values) {
    std::vector<std::string> formatted;
    for (float value : values)
        formatted.push_back(FormatFloat(value));
    return JoinValues(formatted);
}

} // namespace

Page VersionPage(const VersionFacts& f) {
    // The value column starts at x -5, ten units right of the labels.
    return Layout(VersionText(), -5.0,
                  {{8, OrEmpty(f.vendor)},
                   {7, OrEmpty(f.renderer)},
                   {6, OrEmpty(f.version)},
                   {5, OrEmpty(f.extensions)}});
}

Page BufferPage(const BufferFacts& f) {
    // Depth comes last, as its label does, not in the order of the struct's fields. Its y of 3
    // leaves 4 free, which sets it apart on screen and gives a blank line in the dump.
    return Layout(BufferText(), 1.0,
                  {{8, Integers({f.red, f.green, f.blue, f.alpha})},
                   {7, Integers({f.stencil})},
                   {6, Integers({f.accumRed, f.accumGreen, f.accumBlue, f.accumAlpha})},
                   {5, Integers({f.auxBuffers})},
                   {3, Integers({f.depth})}});
}

Page MiscPage(const MiscFacts& f) {
    return Layout(MiscText(), 0.0,
                  {{8, Floats({f.lineWidthRange[0], f.lineWidthRange[1]})},
                   {7, Floats({f.lineWidthGranularity})},
                   {5, Integers({f.maxLights})},
                   {3, Integers({f.maxModelviewStackDepth})},
                   {2, Integers({f.maxProjectionStackDepth})},
                   {0, Integers({f.auxBuffers})}});
}
