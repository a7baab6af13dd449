/*
 * Pins the text that number formatting gives. One table of floats runs under the C and the German
 * numeric locale, so each row checks digits and separator together; integers and joined lists are
 * compared with fixed strings.
 */
#include "NumberFormat.h"
#include "LocaleScope.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct FloatCase {
    // A float literal widens to long double exactly, so a row with the f suffix keeps the float's
    // own error.
    long double value;
    const char* english; // LC_NUMERIC "C"
    const char* german;  // LC_NUMERIC "de_DE.UTF-8"
};

// The exponent form starts below 1E-4 and, after rounding, at 1E15: 123456789012345 stays plain.
// Negative zero loses its sign.
const FloatCase kFloatCases[] = {
    {1.0f, "1", "1"},
    {255.0f, "255", "255"},
    {0.125f, "0.125", "0,125"},
    {0.1f, "0.100000001490116", "0,100000001490116"}, // the widened float, not 0.1
    {-2.5L, "-2.5", "-2,5"},
    {0.0L, "0", "0"},
    {-0.0L, "0", "0"},
    {0.0001L, "0.0001", "0,0001"},
    {0.0001f, "9.99999974737875E-5", "9,99999974737875E-5"}, // just below 1E-4 as a float
    {0.00001L, "1E-5", "1E-5"},
    {-1e-7L, "-1E-7", "-1E-7"},
    {1.5e20L, "1.5E20", "1,5E20"},
    {1e20f, "1.00000002004088E20", "1,00000002004088E20"},
    {123456789012345.0L, "123456789012345", "123456789012345"},
    {1234567890123456.0L, "1.23456789012346E15", "1,23456789012346E15"},
    {999999999999999.9L, "1E15", "1E15"}, // rounds up to 16 digits before the point
    {std::numeric_limits<float>::max(), "3.40282346638529E38", "3,40282346638529E38"},
    {std::numeric_limits<long double>::quiet_NaN(), "NAN", "NAN"},
    {std::numeric_limits<long double>::infinity(), "INF", "INF"},
    {-std::numeric_limits<long double>::infinity(), "-INF", "-INF"},
};

TEST(FormatFloat, GeneralFormatWith15DigitsUnderBothSeparators) {
    for (const FloatCase& c : kFloatCases) {
        {
            // The block ends this scope before the German one begins.
            LocaleScope english("C");
            EXPECT_EQ(FormatFloat(c.value), c.english);
        }
        LocaleScope german(kGermanLocale);
        EXPECT_EQ(FormatFloat(c.value), c.german);
    }
}

TEST(FormatFloat, SeparatorFollowsLcNumeric) {
    LocaleScope german(kGermanLocale);
    EXPECT_EQ(FormatFloat(0.5L), "0,5");
    // Set inside the German scope, so a separator remembered from the call before would fail here.
    LocaleScope english("C");
    EXPECT_EQ(FormatFloat(0.5L), "0.5");
}

TEST(FormatInteger, PlainDecimalWithMinusSign) {
    LocaleScope german(kGermanLocale); // no digit grouping, whatever the locale
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(8), "8");
    EXPECT_EQ(FormatInteger(-1), "-1");
    EXPECT_EQ(FormatInteger(2147483647), "2147483647");
    // 2147483648 exceeds a 32-bit int before the minus applies, hence LL.
    EXPECT_EQ(FormatInteger(-2147483648LL), "-2147483648");
}

TEST(JoinValues, ExactlyFiveBlanksBetweenNeighboursOnly) {
    EXPECT_EQ(JoinValues({"8", "8", "8", "8"}), "8     8     8     8");
    EXPECT_EQ(JoinValues({"1", "-255"}), "1     -255");
    EXPECT_EQ(JoinValues({"0"}), "0");
    EXPECT_EQ(JoinValues({}), "");
}

} // namespace
