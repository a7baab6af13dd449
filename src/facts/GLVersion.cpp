/*
 * Finds the first major.minor number in a version string and gives it as text, a double, a table
 * number or an ordering. ParseGLVersion does the scanning, and the functions that take a whole
 * string start from its result. Major and minor stay digit strings, so a very long number can
 * still be compared without overflow. Text with no such number gives nullopt, or 0 from
 * GLVersionNumber.
 */
#include "GLVersion.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits from begin on; empty where there are none.
std::string_view DigitsAt(std::string_view text, size_t begin) {
    size_t end = begin;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return text.substr(begin, end - begin);
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
    // The last digit stays, so "00" becomes "0" and not an empty string.
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

int Sign(int order) {
    return (order > 0) - (order < 0);
}

} // namespace

double GLVersion::Value() const {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Only the first minor digit counts: 4.6 gives 46 and 3.30 gives 33. The minor must not be empty,
// which ParseGLVersion ensures.
int GLVersion::TableNumber() const {
    constexpr int kLargest = INT_MAX / 10 - 1;
    int number = 0;
    const auto [end, error] = std::from_chars(major.data(), major.data() + major.size(), number);
    // On overflow from_chars leaves number at 0, so the error is checked too; the cap keeps ten
    // times the major plus a digit within int.
    if (error != std::errc() || number > kLargest)
        number = kLargest;
    return number * 10 + (minor.front() - '0');
}

std::optional<GLVersion> ParseGLVersion(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // In "ES2 3.1" the 2 has no dot after it, so the scan goes on to 3.1.
        if (!IsDigit(text[i]) || (i > 0 && IsDigit(text[i - 1])))
            continue; // not the start of a number
        const std::string_view major = DigitsAt(text, i);
        const size_t dot = i + major.size();
        if (dot >= text.size() || text[dot] != '.')
            continue;
        const std::string_view minor = DigitsAt(text, dot + 1);
        if (minor.empty())
            continue;
        return GLVersion{std::string(major), std::string(minor),
                         std::string(text.substr(i, major.size() + 1 + minor.size()))};
    }
    return std::nullopt;
}

int CompareGLVersions(const GLVersion& a, const GLVersion& b) {
    const std::string_view majorA = WithoutLeadingZeros(a.major);
    const std::string_view majorB = WithoutLeadingZeros(b.major);
    // With leading zeros gone, the longer major is the larger, so 10 beats 9; equal lengths
    // compare correctly as text.
    if (majorA.size() != majorB.size())
        return majorA.size() < majorB.size() ? -1 : 1;
    if (const int order = majorA.compare(majorB))
        return Sign(order);
    // Minors compare as decimal fractions: padded with zeros, 3.3 equals 3.30, and 4.10 comes
    // before 4.6.
    const size_t digits = std::max(a.minor.size(), b.minor.size());
    std::string minorA = a.minor, minorB = b.minor;
    minorA.resize(digits, '0');
    minorB.resize(digits, '0');
    return Sign(minorA.compare(minorB));
}

std::optional<std::string> VendorVersion(std::string_view versionString) {
    const std::optional<GLVersion> version = ParseGLVersion(versionString);
    if (!version)
        return std::nullopt;
    // The GL's own number runs to the first space ("4.6.0 NVIDIA ...").
    const size_t numberEnd = versionString.find(' ', versionString.find(version->text));
    if (numberEnd == std::string_view::npos)
        return std::nullopt;
    int depth = 0; // within "(Core Profile)"
    for (size_t i = numberEnd; i < versionString.size(); ++i) {
        const char c = versionString[i];
        depth += (c == '(') - (c == ')');
        // Takes the first word outside parentheses that starts with a digit: "4.6 (Core Profile)
        // Mesa 23.1.0" gives "23.1.0". The loop starts at a space after the number, so i - 1 is in
        // range.
        if (depth > 0 || !IsDigit(c) || versionString[i - 1] != ' ')
            continue;
        const size_t end = versionString.find(' ', i);
        return std::string(versionString.substr(i, end == std::string_view::npos ? end : end - i));
    }
    return std::nullopt;
}

int GLVersionNumber(std::string_view version) {
    const std::optional<GLVersion> parsed = ParseGLVersion(version);
    return parsed ? parsed->TableNumber() : 0;
}

std::optional<double> GLVersionValue(std::string_view version) {
    const std::optional<GLVersion> parsed = ParseGLVersion(version);
    if (!parsed)
        return std::nullopt;
    return parsed->Value();
}

std::optional<QString> GLVersionText(const QString& version) {
    const std::optional<GLVersion> parsed = ParseGLVersion(version.toStdString());
    if (!parsed)
        return std::nullopt;
    return QString::fromStdString(parsed->text);
}
