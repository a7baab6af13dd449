/*
 * Builds pages from plain structs of facts, with no rendering involved, and checks the text they
 * would show. PrintOrder flattens a page into its title followed by each row's label and value,
 * and ExpectPage compares that list item by item; other tests read page.rows directly, where the
 * title doesn't count. Limits take one step more: MiscValues goes through MiscLimits to a
 * LimitValues list, which MiscPage turns into rows. Tests that show fractions hold a LocaleScope
 * while the page is made, because the decimal separator depends on it.
 */
#include "Pages.h"
#include "LocaleScope.h"
#include "MiscLimits.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using G = GlyphSize;

// The fatal size check keeps the loop inside both vectors. It returns from this helper only, so
// the calling test still runs on.
void ExpectPage(const Page& page, const std::vector<TextItem>& expected) {
    const std::vector<TextItem> actual = PrintOrder(page);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].glyphs, expected[i].glyphs) << "item " << i;
        EXPECT_EQ(actual[i].x, expected[i].x) << "item " << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << "item " << i;
        EXPECT_EQ(actual[i].text, expected[i].text) << "item " << i;
    }
}

// The null renderer still yields an item with empty text at its own position, so the list stays at
// nine: the title and two for each of four rows.
TEST(VersionPage, StringsUnchangedAndNullStringsEmpty) {
    VersionFacts facts;
    facts.vendor = "Mesa/X.org";
    facts.renderer = std::nullopt;
    facts.version = "4.5 \xC3\xBC\x80"; // bytes above 0x7F pass through untouched
    facts.extensions = "GL_ARB_multisample GL_EXT_abgr";
    ExpectPage(VersionPage(facts),
               {
                   {G::Large, -15, 10, "Hersteller, Renderer, Version, Extensions"},
                   {G::Small, -15, 8, "Vendor:"},
                   {G::Small, -5, 8, "Mesa/X.org"},
                   {G::Small, -15, 7, "Renderer:"},
                   {G::Small, -5, 7, ""},
                   {G::Small, -15, 6, "Version:"},
                   {G::Small, -5, 6, "4.5 \xC3\xBC\x80"},
                   {G::Small, -15, 5, "Extensions:"},
                   {G::Small, -5, 5, "GL_ARB_multisample GL_EXT_abgr"},
               });
}

TEST(VersionPage, AllNullGivesLabelsWithEmptyValues) {
    const Page page = VersionPage({});
    // Fatal, because a page without rows would pass the loop below without checking anything.
    ASSERT_EQ(page.rows.size(), 4u);
    for (const PageRow& row : page.rows)
        EXPECT_EQ(row.value, "");
}

TEST(BufferPage, RowsInOrderWithTheSkippedLineAndDepthLast) {
    BufferFacts f;
    f.red = 8, f.green = 8, f.blue = 8, f.alpha = 0;
    f.depth = 32, f.stencil = 8;
    f.accumRed = 16, f.accumGreen = 16, f.accumBlue = 16, f.accumAlpha = -16;
    f.auxBuffers = 4;
    // The umlauts are single bytes here (0xFC), and the comparison is byte for byte. A hex escape
    // takes in every hex digit after it, so a label where a letter from a to f follows one needs a
    // split literal.
    ExpectPage(
        BufferPage(f),
        {
            {G::Large, -15, 10, "Verf\xFCgbare Bits f\xFCr die verschiedenen Buffer"},
            {G::Small, -15, 8, "Anzahl der Bits f\xFCr R,G,B,A f\xFCr den ColorBuffer:     "},
            {G::Small, 1, 8, "8     8     8     0"},
            {G::Small, -15, 7, "Anzahl der Bits f\xFCr den StencilBuffer:         "},
            {G::Small, 1, 7, "8"},
            {G::Small, -15, 6,
             "Anzahl der Bits f\xFCr R,G,B,A f\xFCr den AccumulationsBuffer:    "},
            {G::Small, 1, 6, "16     16     16     -16"},
            {G::Small, -15, 5, "Anzahl der HilfsBuffer (Auxiliary Buffer):    "},
            {G::Small, 1, 5, "4"},
            {G::Small, -15, 3, "Anzahl der Bits f\xFCr den DepthBuffer:        "},
            {G::Small, 1, 3, "32"},
        });
}

TEST(BufferPage, NoAccumulationBufferShowsFourZeros) {
    const Page page = BufferPage({});
    EXPECT_EQ(page.rows[2].value, "0     0     0     0");
    EXPECT_EQ(page.rows[0].value, "0     0     0     0");
}

// Shared by several tests that spell out the resulting rows, so a changed number here must be
// changed in their expectations too.
LimitValues LlvmpipeLikeFacts() {
    MiscValues f;
    f.lineWidthRange[0] = 1.0f;
    f.lineWidthRange[1] = 255.0f;
    f.lineWidthGranularity = 0.1f;
    f.maxLights = 8;
    f.maxModelviewStackDepth = 32;
    f.maxProjectionStackDepth = 2;
    f.auxBuffers = 0;
    return MiscLimits(f);
}

// The float 0.1f widened to double is 0.10000000149011612, which at 15 significant digits reads
// 0,100000001490116. A page that rounded to float precision would show 0,1 and fail.
TEST(MiscPage, RowsWithWidenedGranularityUnderGermanSeparator) {
    LocaleScope german(kGermanLocale);
    ExpectPage(MiscPage(LlvmpipeLikeFacts()),
               {
                   {G::Large, -15, 10, "Verschiedene Daten"},
                   {G::Small, -15, 8, "Kleinste und gr\xF6\xDFte Linienbreite"},
                   {G::Small, 0, 8, "1     255"},
                   {G::Small, -15, 7, "Granularit\xE4t von Linienbreiten"},
                   {G::Small, 0, 7, "0,100000001490116"},
                   {G::Small, -15, 5, "Maximale Anzahl von Lichtquellen"},
                   {G::Small, 0, 5, "8"},
                   {G::Small, -15, 3, "Maximale Tiefe des MODELVIEW-Stacks"},
                   {G::Small, 0, 3, "32"},
                   {G::Small, -15, 2, "Maximale Tiefe des PROJECTION-Stacks"},
                   {G::Small, 0, 2, "2"},
                   {G::Small, -15, 0, "Anzahl der Hilfspuffer (Auxilary Buffer)"},
                   {G::Small, 0, 0, "0"},
               });
}

TEST(MiscPage, ZerosNegativesAndNonFiniteValues) {
    LocaleScope english("C");
    MiscValues f;
    EXPECT_EQ(MiscPage(MiscLimits(f)).rows[0].value, "0     0");
    EXPECT_EQ(MiscPage(MiscLimits(f)).rows[1].value, "0");
    // -0.5 is exact in binary, so widening adds no digits, and the "C" locale writes it with a
    // point.
    f.lineWidthRange[0] = -0.5f;
    f.lineWidthRange[1] = std::numeric_limits<float>::infinity();
    f.lineWidthGranularity = std::numeric_limits<float>::quiet_NaN();
    f.maxLights = -1;
    const Page page = MiscPage(MiscLimits(f));
    EXPECT_EQ(page.rows[0].value, "-0.5     INF");
    EXPECT_EQ(page.rows[1].value, "NAN");
    EXPECT_EQ(page.rows[2].value, "-1");
}

// What a broken or hostile implementation might answer.

TEST(VersionPage, HostileStringsPassThroughWholeAndUnchanged) {
    std::string highBytes;
    // The counter is an int because an unsigned char could never exceed 0xFF and the loop wouldn't
    // end.
    for (int c = 0x80; c <= 0xFF; ++c)
        highBytes += static_cast<char>(c);
    std::string huge(1 << 20, '\0');
    // Index 0 gives byte 1, index 254 gives 255 and index 255 starts again at 1, so no zero byte
    // can end the string early.
    for (size_t i = 0; i < huge.size(); ++i)
        huge[i] = static_cast<char>(1 + i % 255); // every byte but the terminator
    VersionFacts facts;
    facts.vendor = highBytes;
    facts.extensions = huge;
    const Page page = VersionPage(facts);
    EXPECT_EQ(page.rows[0].value, highBytes);
    EXPECT_EQ(page.rows[1].value, "");
    EXPECT_EQ(page.rows[2].value, "");
    EXPECT_EQ(page.rows[3].value.size(), huge.size());
    EXPECT_EQ(page.rows[3].value, huge);
}

TEST(Pages, HostileIntegersInEveryField) {
    // The minimum has no positive counterpart in int, so code that negated it before printing
    // would overflow.
    for (int v : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1}) {
        const std::string one = std::to_string(v);
        const std::string four = one + "     " + one + "     " + one + "     " + one;
        // Fills all eleven counts by position; since they are equal, their order doesn't matter. A
        // field added to the struct needs another v here to be covered.
        const BufferFacts b{v, v, v, v, v, v, v, v, v, v, v};
        const Page buffer = BufferPage(b);
        EXPECT_EQ(buffer.rows[0].value, four);
        EXPECT_EQ(buffer.rows[1].value, one);
        EXPECT_EQ(buffer.rows[2].value, four);
        EXPECT_EQ(buffer.rows[3].value, one);
        EXPECT_EQ(buffer.rows[4].value, one);
        MiscValues m;
        m.maxLights = m.maxModelviewStackDepth = m.maxProjectionStackDepth = m.auxBuffers = v;
        const Page misc = MiscPage(MiscLimits(m));
        for (size_t row : {2u, 3u, 4u, 5u})
            EXPECT_EQ(misc.rows[row].value, one) << "row " << row;
    }
}

TEST(MiscPage, HostileFloatsInEveryField) {
    LocaleScope german(kGermanLocale);
    using F = std::numeric_limits<float>;
    // NaN loses its sign while infinity keeps it, and negative zero prints as a plain 0. Finite
    // extremes show 15 significant digits of the widened value, with no plus sign in the exponent.
    const std::pair<float, const char*> cases[] = {
        {F::quiet_NaN(), "NAN"},
        {-F::quiet_NaN(), "NAN"},
        {F::signaling_NaN(), "NAN"},
        {F::infinity(), "INF"},
        {-F::infinity(), "-INF"},
        {F::max(), "3,40282346638529E38"},
        {-F::max(), "-3,40282346638529E38"},
        {F::denorm_min(), "1,40129846432482E-45"},
        {-0.0f, "0"},
    };
    for (const auto& [value, shown] : cases) {
        MiscValues f;
        f.lineWidthRange[0] = f.lineWidthRange[1] = f.lineWidthGranularity = value;
        const Page page = MiscPage(MiscLimits(f));
        EXPECT_EQ(page.rows[0].value, std::string(shown) + "     " + shown);
        EXPECT_EQ(page.rows[1].value, shown);
    }
}

// After the erase, index 2 of the list holds the modelview depth, 32. The lights row must
// nevertheless stay, empty, and 32 must remain in row 3, so values can't be matched to rows by
// position.
TEST(MiscPage, RowTheContextDoesNotSupportShowsNoValue) {
    LimitValues limits = LlvmpipeLikeFacts();
    limits.erase(limits.begin() + 2); // max_lights, as in a core profile
    const Page page = MiscPage(limits);
    EXPECT_EQ(page.rows[2].value, "");
    EXPECT_EQ(page.rows[3].value, "32");
}

TEST(MiscPage, ShowsTheRowsItNamesInItsOrder) {
    const LimitValues limits = LlvmpipeLikeFacts();
    // Guards the indexing below, and also catches a limit that one list has and the other lacks.
    ASSERT_EQ(MiscPageKeys().size(), limits.size());
    for (size_t i = 0; i < limits.size(); ++i) {
        EXPECT_EQ(MiscPageKeys()[i], limits[i].row->key);
        EXPECT_NE(FindLimit(MiscPageKeys()[i]), nullptr) << MiscPageKeys()[i];
    }
}

} // namespace
