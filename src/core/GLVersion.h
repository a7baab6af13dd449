#pragma once
// The one reading of version numbers in OpenGL's strings: the first
// "major.minor" in the text, wherever it stands ("4.5 (Core Profile) Mesa
// 22.3.6", "OpenGL ES 3.2 Mesa", "OpenGL ES GLSL ES 3.20", "1.10 NVIDIA").

#include <optional>
#include <string>
#include <string_view>

struct GLVersion {
    int major = 0;
    std::string minor; // its digits as written: "5", "20"
    std::string text;  // the whole as written: "3.20"

    // The minor part as a decimal fraction, as GLSL writes it: "3.20" is 3.2.
    double Value() const;
};

std::optional<GLVersion> ParseGLVersion(std::string_view text);

// <0, 0 or >0, the minor parts as decimal fractions: "4.50" equals "4.5" and
// is below "4.6".
int CompareGLVersions(const GLVersion& a, const GLVersion& b);
