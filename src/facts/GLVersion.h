#pragma once
// The one reading of version numbers in OpenGL's strings: the first
// "major.minor" in the text, wherever it stands ("4.5 (Core Profile) Mesa
// 22.3.6", "OpenGL ES 3.2 Mesa", "OpenGL ES GLSL ES 3.20", "1.10 NVIDIA").
// Digits are ASCII digits; those of other scripts make no version.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

struct GLVersion {
    std::string major; // its digits as written: "4", "10"
    std::string minor; // "5", "20"
    std::string text;  // the whole as written: "3.20"

    // The minor part as a decimal fraction, as GLSL writes it: "3.20" is 3.2.
    double Value() const;
    // major * 10 + the minor's first digit, as the limit tables name versions
    // ("4.5": 45, "10.0": 100); a major beyond int's range counts as its largest.
    int TableNumber() const;
};

std::optional<GLVersion> ParseGLVersion(std::string_view text);

// The version of a version string in each form it is used in; 0 or nullopt
// where the string has none.
// The limit tables' number ("4.5 (Core Profile) Mesa 22.3.6": 45; "10.0": 100).
int GLVersionNumber(std::string_view version);
// Its value ("OpenGL ES GLSL ES 3.20": 3.2).
std::optional<double> GLVersionValue(std::string_view version);
// As written ("OpenGL ES GLSL ES 3.20": "3.20").
std::optional<QString> GLVersionText(const QString& version);

// <0, 0 or >0 by value however many digits: the minor parts as decimal
// fractions ("4.50" equals "4.5" and is below "4.6"), majors as whole numbers
// ("04" equals "4", "10" is above "9").
int CompareGLVersions(const GLVersion& a, const GLVersion& b);

// The driver's own version in the vendor-specific part of GL_VERSION, after
// the GL's number and any "(... Profile)": the first word that starts with a
// digit ("4.5 (Core Profile) Mesa 22.3.6": "22.3.6"; "4.6.0 NVIDIA
// 535.54.03": "535.54.03"); nullopt where there is none.
std::optional<std::string> VendorVersion(std::string_view versionString);
