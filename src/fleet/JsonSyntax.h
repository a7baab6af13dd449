#pragma once
// The first place where bytes stop being JSON as RFC 8259 writes it, found in
// one pass without building anything: what is wrong there, or that the text
// ends before the value is complete. Qt's parser takes some faults in its
// stride (a control character in a string, "1.") and names others by where
// it gave up, which is no help to a person fixing a file by hand.

#include <QByteArray>
#include <optional>

enum class JsonFault {
    Truncated,              // the text ends inside a value
    ExpectedValue,          // something that starts no value: a word, '+', ...
    UnquotedKey,            // a key that is not a string
    SingleQuotes,           // 'text' where "text" belongs
    ExpectedColon,          // after a key
    ExpectedCommaOrBrace,   // after a value in an object
    ExpectedCommaOrBracket, // after a value in an array
    TrailingComma,          // a comma and then '}' or ']'
    LeadingZero,            // 016384
    HexNumber,              // 0x10
    IncompleteNumber,       // "-", "1.", "1e"
    NumberOutOfRange,       // 1e400 or 1e-400: beyond a double
    ControlInString,        // a raw tab or newline inside a string
    UnknownEscape,          // "\q", "\u12"
    TextAfterEnd,           // anything but blanks after the value
    TooDeep,                // nested deeper than kMaxJsonDepth
};

// Deeper than any facts file nests, and far below what exhausts the stack
// of a recursive parser such as Qt's.
constexpr int kMaxJsonDepth = 512;

struct JsonSyntaxError {
    JsonFault fault;
    qsizetype offset; // of the first byte that is wrong (the size for Truncated)
};

// nullopt for a complete JSON text (which may be any value, not only an
// object); the bytes are taken as UTF-8 already checked. A UTF-8 byte order
// mark before the value is allowed.
std::optional<JsonSyntaxError> FindJsonSyntaxError(const QByteArray& bytes);

// Line and column (both from 1, columns in characters) of a byte offset.
struct TextPosition {
    qsizetype line = 1;
    qsizetype column = 1;
};
TextPosition PositionOf(const QByteArray& bytes, qsizetype offset);
