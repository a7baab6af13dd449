/*
 * Checks how version numbers are read out of the strings that OpenGL drivers report.
 * ParseGLVersion finds the first major.minor pair, which is judged as text, as a decimal value and
 * as a whole number for tables. CompareGLVersions orders two such results, and VendorVersion looks
 * for the driver's own version behind the first one.
 */
#include "GLVersion.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(ParseGLVersion, TheFirstMajorMinorWhereverItStands) {
    // The table number is ten times the major plus the first minor digit, so 3.20 gives 32 and
    // 1.10 gives 11. A huge major is capped at INT_MAX / 10 - 1, which is 214748363 for a 32-bit
    // int; with the minor 1 this makes 2147483631, still within range.
    const struct {
        const char* text;
        const char* version; // as written; null for none
        double value;
        int tableNumber;
    } cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", "4.5", 4.5, 45},
        {"OpenGL ES 3.2 Mesa 22.3.6", "3.2", 3.2, 32},
        {"OpenGL ES-CM 1.1 Mesa 22.3.6", "1.1", 1.1, 11},
        {"OpenGL ES GLSL ES 3.20", "3.20", 3.2, 32},
        {"1.10 NVIDIA via Cg compiler", "1.10", 1.1, 11},
        {"10.0 future", "10.0", 10.0, 100}, // two digits, as a later major would have
        {"v12a4.6", "4.6", 4.6, 46},        // "12" has no dot after it
        {"99999999999.1", "99999999999.1", 99999999999.1, (INT_MAX / 10 - 1) * 10 + 1},
        {"\u0664.\u0665", nullptr, 0, 0}, // digits of another script
        {"4.", nullptr, 0, 0},
        {"4", nullptr, 0, 0},
        {"x.y", nullptr, 0, 0},
        {"", nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<GLVersion> version = ParseGLVersion(c.text);
        // Ends the test on a mismatch, so that past the next check both the version and the
        // expected text exist.
        ASSERT_EQ(version.has_value(), c.version != nullptr);
        if (!version)
            continue;
        EXPECT_EQ(version->text, c.version);
        EXPECT_DOUBLE_EQ(version->Value(), c.value);
        EXPECT_EQ(version->TableNumber(), c.tableNumber);
    }
}

TEST(CompareGLVersions, MinorPartsAreDecimalFractions) {
    // The part after the dot is read as a fraction, not counted: 1.10 is 1.1 and so below 1.2, and
    // 4.50 equals 4.5.
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {
        {"4.5", "4.50", 0}, {"4.50", "4.6", -1}, {"10.0", "9.9", 1},
        {"3.3", "3.30", 0}, {"1.10", "1.2", -1}, {"4.6", "4.5", 1},
    };
    for (const auto& c : cases) {
        const int order = CompareGLVersions(*ParseGLVersion(c.a), *ParseGLVersion(c.b));
        // Only the sign of the result is compared, so any negative or positive number will do.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " " << c.b;
    }
}

TEST(VendorVersion, TheDriversWordAfterTheNumberAndProfile) {
    // The search starts after the whole leading number: in 4.6.0 NVIDIA 535.54.03 the .0 belongs
    // to the first version and is passed over.
    const struct {
        const char* text;
        const char* version; // null for none
    } cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "22.3.6"},
        {"4.5 (Core Profile) Mesa 23.0.0-devel (git-1a2b3c)", "23.0.0-devel"},
        {"OpenGL ES 3.2 Mesa 22.3.6", "22.3.6"},
        {"4.6.0 NVIDIA 535.54.03", "535.54.03"},
        {"3.1 (2 Profile) Mesa 21.0", "21.0"}, // a digit within the parentheses is no version
        {"4.5 Mesa", nullptr},
        {"4.5", nullptr},
        {"no version", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> version = VendorVersion(c.text);
        ASSERT_EQ(version.has_value(), c.version != nullptr) << c.text;
        if (version) {
            EXPECT_EQ(*version, c.version) << c.text;
        }
    }
}

TEST(GLVersionForms, TableNumberValueAndTextOfEachKindOfString) {
    // Where there is no version the number is 0, while the value and the text are empty optionals.
    // The text keeps its digits: 4.50 has the value 4.5 but the text 4.50.
    const struct {
        const char* text;
        int number;
        std::optional<double> value;
        const char* written; // null for none
    } cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", 45, 4.5, "4.5"},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 45, 4.5, "4.5"},
        {"3.1 Mesa", 31, 3.1, "3.1"},
        {"3.3", 33, 3.3, "3.3"},
        {"2.1", 21, 2.1, "2.1"},
        {"OpenGL ES 3.2 Mesa 22.3.6", 32, 3.2, "3.2"},
        {"OpenGL ES-CM 1.1 Mesa 22.3.6", 11, 1.1, "1.1"},
        {"OpenGL ES GLSL ES 3.20", 32, 3.2, "3.20"},
        {"4.50", 45, 4.5, "4.50"},
        {"4.60 NVIDIA", 46, 4.6, "4.60"},
        {"1.10 NVIDIA via Cg compiler", 11, 1.1, "1.10"},
        {"Mesa", 0, std::nullopt, nullptr},
        {"four", 0, std::nullopt, nullptr},
        {"OpenGL ES", 0, std::nullopt, nullptr},
        {"x.y", 0, std::nullopt, nullptr},
        {"4", 0, std::nullopt, nullptr},
        {"4.", 0, std::nullopt, nullptr},
        {"", 0, std::nullopt, nullptr},
        {"\u0664.\u0665", 0, std::nullopt, nullptr}, // digits of another script
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GLVersionNumber(c.text), c.number);
        EXPECT_EQ(GLVersionValue(c.text), c.value);
        EXPECT_EQ(GLVersionText(QString::fromUtf8(c.text)),
                  c.written ? std::optional<QString>(c.written) : std::nullopt);
    }
}

} // namespace
