/*
 * Picks a version number out of free text and orders two of them. ParseGLVersion keeps the minor
 * digits as text, because as an integer "50" and "5" would differ though they mean the same
 * fraction. CompareGLVersions relies on that text.
 */
#include "GLVersion.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The digits from begin on; empty where there are none.
std::string_view DigitsAt(std::string_view text, size_t begin) {
    size_t end = begin;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return text.substr(begin, end - begin);
}

} // namespace

double GLVersion::Value() const {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<GLVersion> ParseGLVersion(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // A digit after a digit is passed over, so a rejected number is not tried again from its
        // middle: "12 3.1" gives 3.1.
        if (!IsDigit(text[i]) || (i > 0 && IsDigit(text[i - 1])))
            continue; // not the start of a number
        const std::string_view major = DigitsAt(text, i);
        const size_t dot = i + major.size();
        if (dot >= text.size() || text[dot] != '.')
            continue;
        const std::string_view minor = DigitsAt(text, dot + 1);
        if (minor.empty())
            continue;
        GLVersion version;
        std::from_chars(major.data(), major.data() + major.size(), version.major);
        version.minor = minor;
        version.text = text.substr(i, major.size() + 1 + minor.size());
        return version;
    }
    return std::nullopt;
}

int CompareGLVersions(const GLVersion& a, const GLVersion& b) {
    if (a.major != b.major)
        return a.major < b.major ? -1 : 1;
    const size_t digits = std::max(a.minor.size(), b.minor.size());
    std::string minorA = a.minor, minorB = b.minor;
    // With zeros added, text order is fraction order: "5" against "46" becomes "50" against "46".
    minorA.resize(digits, '0');
    minorB.resize(digits, '0');
    return minorA.compare(minorB) < 0 ? -1 : minorA == minorB ? 0 : 1;
}
