#pragma once
// Conversions between UTF-8 (our sources and output) and Windows-1252, the single-byte
// code page that the glyph sets are built in and that all drawn text uses.

#include <QString>
#include <array>
#include <string>
#include <string_view>

namespace CodePage {

// The Windows-1252 bytes of a UTF-8 text; throws std::invalid_argument for a
// character that has no Windows-1252 code or for malformed UTF-8.
std::string Utf8ToWindows1252(std::string_view utf8);

// The UTF-8 form of Windows-1252 bytes; a code that Windows-1252 leaves
// undefined becomes U+FFFD, the replacement character.
std::string Windows1252ToUtf8(std::string_view bytes);

// A driver's string (from glGetString) as UTF-8: kept as it is when it is
// valid UTF-8, else read as Windows-1252.
std::string DriverStringToUtf8(std::string_view bytes);

// The same as text, for JSON, which writes its own escapes.
QString FromDriverString(std::string_view bytes);

// The same as the facts' text outputs print it: UTF-8, escaped as Printable
// (Messages.h) escapes.
std::string PrintableDriverString(std::string_view bytes);

// Unicode code point of every Windows-1252 code; 0 where the code is undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
const std::array<char32_t, 256>& Windows1252CodePoints();

} // namespace CodePage
