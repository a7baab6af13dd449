#pragma once
// The layout of the three information pages: for each, a headline and a
// table of rows, each row a label and a value at a height. The screen, the
// text report and the tests all read these tables. Texts are Windows-1252.

#include "Facts.h"

#include <string>
#include <string_view>
#include <vector>

// World positions shared by every page.
constexpr double kHeadlineX = -15.0;
constexpr double kHeadlineY = 10.0;
constexpr double kLabelX = -15.0;

struct PageRow {
    std::string label;
    double y = 0;
    std::string value;
    // The value is a list of blank-separated words (the extensions) that a
    // text report puts one a line.
    bool wordList = false;
};

struct Page {
    std::string headline;
    double valueX = 0; // where the values of this page start
    std::vector<PageRow> rows; // top to bottom
};

Page VersionPage(const VersionFacts& facts);
Page BufferPage(const BufferFacts& facts);
// The misc page: six rows of the limits table; a row the context does not
// support shows no value.
Page MiscPage(const LimitValues& limits);

// The limits the misc page shows, top to bottom.
const std::vector<std::string_view>& MiscPageKeys();

// A row's values as a page shows them: integers or floats in the locale's
// format, five blanks apart.
std::string LimitValueText(const LimitValue& value);

// LimitValueText of the key's row; empty for a row that is not there.
std::string LimitText(const LimitValues& limits, std::string_view key);

enum class GlyphSize { Small, Large };

// One PrintAt call: a headline, a label or a value.
struct TextItem {
    GlyphSize glyphs;
    double x;
    double y;
    std::string text;

    bool operator==(const TextItem& other) const {
        return glyphs == other.glyphs && x == other.x && y == other.y && text == other.text;
    }
};

// The strings that draw page, in drawing order: the headline, then label and
// value of each row from top to bottom.
std::vector<TextItem> PrintOrder(const Page& page);
