#pragma once
// A JSON object read into RapidJSON's values in one pass and without
// recursion. Where the text is no JSON, the fault is named as a person
// fixing a file by hand needs it: what is wrong (a leading zero, single
// quotes, a key given twice, ...) and the byte where it starts, or that the
// text ends before the value does.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <new>
#include <rapidjson/document.h>
#include <string_view>
#include <variant>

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
    UnknownEscape,          // "\q", "\u12", half of a surrogate pair
    TextAfterEnd,           // anything but blanks after the value
    TooDeep,                // nested deeper than kMaxJsonDepth
    DuplicateKey,           // a key that an object has already
};

// Deeper than any facts file nests.
constexpr int kMaxJsonDepth = 512;

struct JsonSyntaxError {
    JsonFault fault;
    qsizetype offset; // of the first byte that is wrong (the size for Truncated)
    QString key;      // for DuplicateKey: the key's path, dotted ("device.vendor_id")
};

// JSON text that is a value, but not an object.
struct JsonNotAnObject {};

// RapidJSON's own allocator hands back null where malloc does, and RapidJSON
// writes through it; this one throws std::bad_alloc as new does, so that a
// file too large for the memory left is a message.
class JsonAllocator : public rapidjson::CrtAllocator {
  public:
    void* Malloc(size_t size) { return Checked(CrtAllocator::Malloc(size), size); }
    void* Realloc(void* block, size_t oldSize, size_t newSize) {
        return Checked(CrtAllocator::Realloc(block, oldSize, newSize), newSize);
    }

  private:
    static void* Checked(void* block, size_t size) {
        if (!block && size > 0)
            throw std::bad_alloc();
        return block;
    }
};

class JsonDocument : public rapidjson::GenericDocument<rapidjson::UTF8<>,
                                                      rapidjson::MemoryPoolAllocator<JsonAllocator>,
                                                      JsonAllocator> {};
using JsonValue = JsonDocument::ValueType;
using JsonMember = JsonValue::Member;

// The object of a complete JSON text, its first fault, or that it holds
// another value. The bytes are taken as UTF-8 already checked; a UTF-8 byte
// order mark before the value is allowed. Integers that fit 64 bits are kept
// exact, other numbers as the nearest double; an object's keys must differ.
// The members of each object are in the order of their keys' code points.
std::variant<std::unique_ptr<JsonDocument>, JsonSyntaxError, JsonNotAnObject>
ReadJsonObject(const QByteArray& bytes);

// An object of Qt's JSON values in RapidJSON's, its members in the same order.
std::unique_ptr<JsonDocument> JsonDocumentOf(const QJsonObject& object);

// A value in Qt's JSON values, whole: numbers as Qt's reader has them.
QJsonValue QtJsonOf(const JsonValue& value);

std::string_view NameOf(const JsonMember& member);
QString StringOf(const JsonValue& string);

// Line and column (both from 1, columns in characters) of a byte offset.
struct TextPosition {
    qsizetype line = 1;
    qsizetype column = 1;
};
TextPosition PositionOf(const QByteArray& bytes, qsizetype offset);
