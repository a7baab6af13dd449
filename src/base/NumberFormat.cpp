/*
 * Formats integers and floating-point values as text and joins such texts. A float is first
 * rounded to digits and a power of ten by ToDecimal, then laid out as fixed point or scientific by
 * its exponent, with the separator of the C library's numeric locale.
 */
#include "NumberFormat.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSignificantDigits = 15;

std::string DecimalSeparator() {
    const char* point = std::localeconv()->decimal_point;
    // A separator outside ASCII has no place in the glyph sets' code page.
    if (point == nullptr || std::strlen(point) != 1 || static_cast<unsigned char>(point[0]) > 0x7F)
        return ".";
    return point;
}

// 1234.5 is held as digits "12345" and exponent 3.
struct Decimal {
    std::string digits; // significant digits, no trailing zeros, at least one
    int exponent;       // value = 0.d1d2d3... * 10^(exponent + 1)
};

// Rounds |value| (finite, non-zero) to 15 significant digits.
Decimal ToDecimal(long double magnitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", kSignificantDigits - 1, magnitude);
    Decimal decimal{{}, 0};
    const char* p = text;
    // Collects digits only, which skips whatever separator snprintf wrote for the locale.
    for (; *p != '\0' && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            decimal.digits += *p;
    if (*p == 'e')
        decimal.exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10));
    const auto last = decimal.digits.find_last_not_of('0');
    decimal.digits.erase(last == std::string::npos ? 1 : last + 1);
    return decimal;
}

std::string Scientific(const Decimal& d, const std::string& separator) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        text += separator + d.digits.substr(1);
    return text + "E" + std::to_string(d.exponent);
}

// 0.00012 is "12" with exponent -4 and gets three zeros after the separator; 1200 is "12" with
// exponent 3 and is padded by two.
std::string FixedPoint(const Decimal& d, const std::string& separator) {
    if (d.exponent < 0)
        return "0" + separator + std::string(-d.exponent - 1, '0') + d.digits;
    const size_t integerDigits = static_cast<size_t>(d.exponent) + 1;
    if (d.digits.size() <= integerDigits)
        return d.digits + std::string(integerDigits - d.digits.size(), '0');
    return d.digits.substr(0, integerDigits) + separator + d.digits.substr(integerDigits);
}

} // namespace

std::string FormatInteger(long long value) {
    return std::to_string(value);
}

std::string FormatFloat(long double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Also true of -0.0, which so loses its sign; ToDecimal needs a value that is not zero.
    if (value == 0)
        return "0";
    const Decimal decimal = ToDecimal(std::fabs(value));
    const std::string separator = DecimalSeparator();
    // Judged after rounding: 999999999999999.9 becomes 1 with exponent 15 and is shown as 1E15.
    const bool fixed = decimal.exponent >= -4 && decimal.exponent < kSignificantDigits;
    const std::string sign = value < 0 ? "-" : "";
    return sign + (fixed ? FixedPoint(decimal, separator) : Scientific(decimal, separator));
}

std::string JoinValues(const std::vector<std::string>& values) {
    std::string joined;
    for (size_t i = 0; i < values.size(); ++i)
        joined += (i == 0 ? "" : "     ") + values[i];
    return joined;
}
