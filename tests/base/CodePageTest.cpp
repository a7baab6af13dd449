#include "CodePage.h"
#include "Messages.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(CodePage, GermanLettersOfTheLabelsHaveTheirWindows1252Bytes) {
    EXPECT_EQ(CodePage::Utf8ToWindows1252("ü"), "\xFC");
    EXPECT_EQ(CodePage::Utf8ToWindows1252("ö"), "\xF6");
    EXPECT_EQ(CodePage::Utf8ToWindows1252("ß"), "\xDF");
    EXPECT_EQ(CodePage::Utf8ToWindows1252("ä"), "\xE4");
    EXPECT_EQ(CodePage::Utf8ToWindows1252("Verfügbare Bits für"), "Verf\xFCgbare Bits f\xFCr");
}

// 0x80 to 0x9F, as Windows-1252 defines them; 0 where a code is undefined.
constexpr char32_t kHighControlRange[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

TEST(CodePage, CodesFrom0x80To0x9FMapAsWindows1252MapsThem) {
    const auto& table = CodePage::Windows1252CodePoints();
    for (unsigned code = 0x80; code <= 0x9F; ++code)
        EXPECT_EQ(table[code], kHighControlRange[code - 0x80]) << std::hex << code;
}

TEST(CodePage, AsciiAndLatin1PartsAreIdentity) {
    const auto& table = CodePage::Windows1252CodePoints();
    for (unsigned code = 0x00; code < 0x80; ++code)
        EXPECT_EQ(table[code], code);
    for (unsigned code = 0xA0; code <= 0xFF; ++code)
        EXPECT_EQ(table[code], code);
}

TEST(CodePage, EverySignOfTheHighRangeConvertsBackToItsByte) {
    EXPECT_EQ(CodePage::Utf8ToWindows1252("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"),
              "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97"
              "\x98\x99\x9A\x9B\x9C\x9E\x9F");
}

TEST(CodePage, TextOutsideTheCodePageIsRefused) {
    EXPECT_THROW(CodePage::Utf8ToWindows1252("Ω"), std::invalid_argument);
    EXPECT_THROW(CodePage::Utf8ToWindows1252("\xC3"), std::invalid_argument); // cut-off UTF-8
}

TEST(CodePage, BytesToUtf8AndBackAreTheSameBytes) {
    const auto& table = CodePage::Windows1252CodePoints();
    for (unsigned code = 0; code <= 0xFF; ++code) {
        const std::string byte(1, static_cast<char>(code));
        const std::string utf8 = CodePage::Windows1252ToUtf8(byte);
        if (table[code] == 0 && code != 0)
            EXPECT_EQ(utf8, "\uFFFD") << std::hex << code; // undefined in Windows-1252
        else
            EXPECT_EQ(CodePage::Utf8ToWindows1252(utf8), byte) << std::hex << code;
    }
    EXPECT_EQ(CodePage::Windows1252ToUtf8("F\xFCr 5 \x80"), "Für 5 €");
}

struct DriverString {
    const char* bytes;
    const char* utf8;
};

TEST(CodePage, DriverStringsKeepValidUtf8AndReadTheRestAsWindows1252) {
    const DriverString cases[] = {
        {"GL_ARB_multitexture", "GL_ARB_multitexture"},
        {"GL_X_\xC3\xA9", "GL_X_é"},         // UTF-8 as it is
        {"Mesa \xE2\x82\xAC 3", "Mesa € 3"}, // three bytes
        {"GL_X_\xE9", "GL_X_é"},             // Windows-1252
        {"\x80 \xC3\xA9", "€ Ã©"},           // not UTF-8 as a whole
        {"cut \xC3", "cut Ã"},               // a sequence cut off
        {"\xC0\xAF", "À¯"},                  // an overlong '/'
        {"\xED\xA0\x80", "í\u00A0€"},        // a surrogate
        {"\xF4\x90\x80\x80", "ô\uFFFD€€"},   // beyond U+10FFFF
        {"\xEF\xBF\xBF", "\xEF\xBF\xBF"},    // U+FFFF: a noncharacter, but UTF-8
        {"", ""},
    };
    for (const DriverString& c : cases)
        EXPECT_EQ(CodePage::DriverStringToUtf8(c.bytes), c.utf8) << c.bytes;
}

// A driver's bytes as the text outputs print them: UTF-8 kept, other bytes
// read as Windows-1252, and what a terminal would act on escaped after that
// reading (0x9B is a C1 control in Latin-1, but a quotation mark in
// Windows-1252).
TEST(CodePage, DriverStringsAreReadThenEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "llvmpipe (LLVM 15.0.6, 256 bits)"},
        {"Ger\xC3\xA4t", "Ger\xC3\xA4t"},               // UTF-8 as it is
        {"Ger\xE4t \x80", "Ger\xC3\xA4t \xE2\x82\xAC"}, // Windows-1252
        {"\x9BK", "\xE2\x80\xBAK"},
        {"\x1b[31mRED", "\\x1b[31mRED"},
        {"a\xE2\x80\xAEz", "a\\u202ez"},
        {"", ""},
    };
    for (const auto& [bytes, printed] : cases) {
        EXPECT_EQ(CodePage::PrintableDriverString(bytes), printed) << bytes;
        EXPECT_EQ(Printable(CodePage::FromDriverString(bytes)).toStdString(), printed) << bytes;
    }
}

} // namespace
