#include "JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <cstring>
#include <optional>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <string>
#include <vector>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A byte of a number or of a word such as true: what RapidJSON may stop in
// the middle of.
bool IsTokenByte(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' ||
           c == '.';
}

// The text being read, without its byte order mark.
struct Text {
    const char* data;
    qsizetype size;

    char At(qsizetype offset) const { return offset < size ? data[offset] : '\0'; }
};

// Whether a number is within a double's range: not 1e400, nor 1e-400.
bool WithinDouble(const char* text, size_t length) {
    bool inRange = false; // in the C locale whatever the user's, as JSON has them
    (void)QByteArray::fromRawData(text, qsizetype(length)).toDouble(&inRange);
    return inRange;
}

// Where a string that ends (after its closing quote) at end starts: its
// opening quote, the first one before that no backslash escapes.
qsizetype StartOfString(const Text& text, qsizetype end) {
    qsizetype at = end - 2;
    for (;; --at) {
        if (text.data[at] != '"')
            continue;
        qsizetype backslashes = 0;
        while (at - 1 - backslashes >= 0 && text.data[at - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return at;
    }
}

// RapidJSON writes a \u escape of a low surrogate without its high one as
// the three bytes of that surrogate, which no UTF-8 text holds.
bool HoldsLoneSurrogate(const char* text, size_t length) {
    for (size_t i = 0; i + 1 < length; ++i)
        if (static_cast<unsigned char>(text[i]) == 0xED &&
            static_cast<unsigned char>(text[i + 1]) >= 0xA0)
            return true;
    return false;
}

// The backslash of the first \u escape in the string at start that is a
// low surrogate without its high one.
qsizetype LoneSurrogateEscape(const Text& text, qsizetype start) {
    for (qsizetype at = start + 1; text.data[at] != '"'; ++at) {
        if (text.data[at] != '\\')
            continue;
        if (text.data[at + 1] != 'u') {
            ++at;
            continue;
        }
        const unsigned unit = QByteArray::fromRawData(text.data + at + 2, 4).toUInt(nullptr, 16);
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return at;
        at += unit >= 0xD800 && unit <= 0xDBFF ? 11 : 5; // a pair is read as one
    }
    return start;
}

// Follows RapidJSON through the text to find what it lets pass: a number
// beyond a double, half of a surrogate pair, nesting deeper than
// kMaxJsonDepth, and where asked to, a key given twice in an object (else
// it counts the keys: Qt keeps one of each).
class Checker : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Checker> {
  public:
    Checker(const Text& text, const rapidjson::MemoryStream& stream, bool findKeysGivenTwice)
        : text_(text), stream_(stream), findKeysGivenTwice_(findKeysGivenTwice) {}

    bool Default() { return Value(); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        if (!WithinDouble(text, length))
            return Refuse(JsonFault::NumberOutOfRange, Here() - qsizetype(length));
        return Value();
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (HoldsLoneSurrogate(text, length))
            return RefuseLoneSurrogate();
        return Value();
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (HoldsLoneSurrogate(text, length))
            return RefuseLoneSurrogate();
        ++keys_;
        if (findKeysGivenTwice_)
            open_.back().keys.push_back({std::string(text, length), StartOfString(text_, Here())});
        return true;
    }
    bool StartObject() { return Start(true); }
    bool StartArray() { return Start(false); }
    bool EndObject(rapidjson::SizeType) {
        std::vector<KeyRead>& keys = open_.back().keys;
        // In the order of the keys, one given twice is found beside itself.
        const auto byName = [](const KeyRead& a, const KeyRead& b) { return a.name < b.name; };
        if (!std::is_sorted(keys.begin(), keys.end(), byName))
            std::stable_sort(keys.begin(), keys.end(), byName);
        if (const KeyRead* twice = SecondOfKeyGivenTwice(keys))
            return Refuse(JsonFault::DuplicateKey, twice->offset, PathOf(twice->name));
        open_.pop_back();
        return Value();
    }
    bool EndArray(rapidjson::SizeType) {
        open_.pop_back();
        return Value();
    }

    bool RootIsObject() const { return rootIsObject_; }
    qsizetype Keys() const { return keys_; }
    const std::optional<JsonSyntaxError>& Fault() const { return fault_; }

  private:
    struct KeyRead {
        std::string name; // in UTF-8
        qsizetype offset;
    };
    struct Open {
        bool object;
        std::vector<KeyRead> keys; // of an object, as read
        qsizetype values = 0;      // of an array, as read
    };

    // Of the keys in their order, the one given a second time earliest in
    // the text; nullptr where each is given once.
    static const KeyRead* SecondOfKeyGivenTwice(const std::vector<KeyRead>& keys) {
        const KeyRead* earliest = nullptr;
        for (size_t i = 1; i < keys.size(); ++i)
            if (keys[i].name == keys[i - 1].name &&
                (!earliest || keys[i].offset < earliest->offset))
                earliest = &keys[i];
        return earliest;
    }

    qsizetype Here() const { return qsizetype(stream_.Tell()); }

    bool Start(bool object) {
        if (open_.size() == kMaxJsonDepth)
            return Refuse(JsonFault::TooDeep, Here()); // at its bracket
        if (open_.empty())
            rootIsObject_ = object;
        open_.push_back(Open{object, {}, 0});
        return true;
    }

    // A value is complete.
    bool Value() {
        if (!open_.empty() && !open_.back().object)
            ++open_.back().values;
        return true;
    }

    bool Refuse(JsonFault fault, qsizetype offset, QString key = {}) {
        fault_ = JsonSyntaxError{fault, offset, std::move(key)};
        return false;
    }

    bool RefuseLoneSurrogate() {
        return Refuse(JsonFault::UnknownEscape,
                      LoneSurrogateEscape(text_, StartOfString(text_, Here())));
    }

    // The dotted path of a key of the innermost object: the keys of the
    // objects it is in, and the place in each array ("devices[1].driver").
    QString PathOf(const std::string& key) const {
        QString path;
        for (auto open = open_.begin(); open + 1 != open_.end(); ++open) {
            if (!open->object)
                path += QStringLiteral("[%1]").arg(open->values);
            else
                path += (path.isEmpty() ? QString() : QStringLiteral(".")) +
                        QString::fromStdString(open->keys.back().name);
        }
        return path + (path.isEmpty() ? QString() : QStringLiteral(".")) +
               QString::fromStdString(key);
    }

    const Text& text_;
    const rapidjson::MemoryStream& stream_;
    std::vector<Open> open_;
    const bool findKeysGivenTwice_;
    bool rootIsObject_ = false;
    qsizetype keys_ = 0;
    std::optional<JsonSyntaxError> fault_;
};

// What is wrong with the number at start; nullopt where it is a number.
std::optional<JsonSyntaxError> NumberFault(const Text& text, qsizetype start) {
    qsizetype at = start;
    const auto fault = [&](JsonFault kind) { return JsonSyntaxError{kind, start, {}}; };
    // Digits after a sign, a point or an exponent: at least one.
    const auto digits = [&]() -> std::optional<JsonSyntaxError> {
        if (at == text.size)
            return JsonSyntaxError{JsonFault::Truncated, text.size, {}};
        if (!IsDigit(text.At(at)))
            return fault(JsonFault::IncompleteNumber);
        while (IsDigit(text.At(at)))
            ++at;
        return std::nullopt;
    };
    if (text.At(at) == '-')
        ++at;
    if (text.At(at) == '0') {
        ++at;
        if (text.At(at) == 'x' || text.At(at) == 'X')
            return fault(JsonFault::HexNumber);
        if (IsDigit(text.At(at)))
            return fault(JsonFault::LeadingZero);
    } else if (auto missing = digits()) {
        return missing;
    }
    if (text.At(at) == '.') {
        ++at;
        if (auto missing = digits())
            return missing;
    }
    if (text.At(at) == 'e' || text.At(at) == 'E') {
        ++at;
        if (text.At(at) == '+' || text.At(at) == '-')
            ++at;
        if (auto missing = digits())
            return missing;
    }
    if (!WithinDouble(text.data + start, size_t(at - start)))
        return fault(JsonFault::NumberOutOfRange);
    return std::nullopt;
}

// What is wrong with the value that starts at start; nullopt where it is
// a number, true, false or null, or starts no word of them at all.
std::optional<JsonSyntaxError> TokenFault(const Text& text, qsizetype start) {
    const char c = text.At(start);
    if (c == '\'')
        return JsonSyntaxError{JsonFault::SingleQuotes, start, {}};
    if (c == '-' || IsDigit(c))
        return NumberFault(text, start);
    if (!IsTokenByte(c))
        return std::nullopt;
    for (const char* word : {"true", "false", "null"}) {
        const qsizetype length = qsizetype(std::strlen(word));
        const qsizetype available = std::min(length, text.size - start);
        if (std::memcmp(text.data + start, word, size_t(available)) != 0)
            continue;
        if (available < length)
            return JsonSyntaxError{JsonFault::Truncated, text.size, {}};
        return std::nullopt;
    }
    return JsonSyntaxError{JsonFault::ExpectedValue, start, {}};
}

// The last byte before offset that is no blank, or '\0'.
char LastBefore(const Text& text, qsizetype offset) {
    while (offset > 0 && IsBlank(text.data[offset - 1]))
        --offset;
    return offset > 0 ? text.data[offset - 1] : '\0';
}

// The fault of a \u escape at offset: its four hex digits are wrong, or
// the text ends among them.
JsonFault UnicodeEscapeFault(const Text& text, qsizetype offset) {
    for (qsizetype at = offset + 2; at < offset + 6; ++at) {
        if (at == text.size)
            return JsonFault::Truncated;
        if (!IsHexDigit(text.data[at]))
            return JsonFault::UnknownEscape;
    }
    return JsonFault::UnknownEscape; // half of a surrogate pair
}

// RapidJSON's error at offset, named as this program names faults.
JsonSyntaxError Explain(const Text& text, rapidjson::ParseErrorCode code, qsizetype offset) {
    using namespace rapidjson;
    const auto at = [&](JsonFault fault) {
        return offset == text.size ? JsonSyntaxError{JsonFault::Truncated, text.size, {}}
                                   : JsonSyntaxError{fault, offset, {}};
    };
    // A number or word that RapidJSON stopped in, or right after, is named
    // from its start: 016384 is a leading zero, not a missing comma.
    const bool inValue = code == kParseErrorValueInvalid || code == kParseErrorNumberTooBig ||
                         code == kParseErrorNumberMissFraction ||
                         code == kParseErrorNumberMissExponent;
    const bool afterValue = code == kParseErrorObjectMissCommaOrCurlyBracket ||
                            code == kParseErrorArrayMissCommaOrSquareBracket ||
                            code == kParseErrorDocumentRootNotSingular;
    qsizetype start = offset;
    while ((inValue || afterValue) && start > 0 && IsTokenByte(text.data[start - 1]))
        --start;
    if (start < offset || inValue)
        if (std::optional<JsonSyntaxError> fault = TokenFault(text, start))
            return *fault;
    const char here = text.At(offset);
    switch (code) {
    case kParseErrorDocumentRootNotSingular:
        return at(JsonFault::TextAfterEnd);
    case kParseErrorObjectMissName:
        if (here == '}')
            return at(JsonFault::TrailingComma);
        return at(here == '\'' ? JsonFault::SingleQuotes : JsonFault::UnquotedKey);
    case kParseErrorObjectMissColon:
        return at(JsonFault::ExpectedColon);
    case kParseErrorObjectMissCommaOrCurlyBracket:
        return at(JsonFault::ExpectedCommaOrBrace);
    case kParseErrorArrayMissCommaOrSquareBracket:
        return at(JsonFault::ExpectedCommaOrBracket);
    case kParseErrorValueInvalid:
        if ((here == ']' || here == '}') && LastBefore(text, offset) == ',')
            return at(JsonFault::TrailingComma);
        return at(JsonFault::ExpectedValue);
    case kParseErrorStringMissQuotationMark: // the end, or a NUL byte
        return at(JsonFault::ControlInString);
    case kParseErrorStringEscapeInvalid: // an unknown escape, or a control character
        if (here != '\\')
            return at(JsonFault::ControlInString);
        return offset + 1 == text.size ? at(JsonFault::Truncated) : at(JsonFault::UnknownEscape);
    case kParseErrorStringUnicodeEscapeInvalidHex:
    case kParseErrorStringUnicodeSurrogateInvalid:
        return at(UnicodeEscapeFault(text, offset));
    case kParseErrorNumberTooBig:
        return at(JsonFault::NumberOutOfRange);
    case kParseErrorNumberMissFraction:
    case kParseErrorNumberMissExponent:
        return at(JsonFault::IncompleteNumber);
    default: // an empty document (after the byte order mark)
        return JsonSyntaxError{JsonFault::Truncated, text.size, {}};
    }
}

} // namespace

namespace {

// The keys of the objects in value, each object's and those within.
qsizetype KeysIn(const QJsonValue& value) {
    qsizetype keys = 0;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        keys += object.size();
        for (const QJsonValue& member : object)
            keys += KeysIn(member);
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            keys += KeysIn(item);
    }
    return keys;
}

struct Checked {
    rapidjson::ParseResult result;
    qsizetype end; // where RapidJSON stopped
    qsizetype keys;
    bool rootIsObject;
    std::optional<JsonSyntaxError> fault;
};

Checked Check(const Text& text, bool findKeysGivenTwice) {
    rapidjson::MemoryStream stream(text.data, size_t(text.size));
    Checker checker(text, stream, findKeysGivenTwice);
    rapidjson::Reader reader;
    constexpr unsigned kFlags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, checker);
    return {result, qsizetype(stream.Tell()), checker.Keys(), checker.RootIsObject(),
            checker.Fault()};
}

} // namespace

std::variant<QJsonObject, JsonSyntaxError, JsonNotAnObject>
ReadJsonObject(const QByteArray& bytes) {
    const qsizetype mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const Text text{bytes.constData() + mark, bytes.size() - mark};
    const auto inFile = [mark](JsonSyntaxError error) {
        error.offset += mark;
        return error;
    };
    const Checked checked = Check(text, false);
    if (checked.fault)
        return inFile(*checked.fault);
    if (checked.result.IsError())
        return inFile(Explain(text, checked.result.Code(), qsizetype(checked.result.Offset())));
    // RapidJSON takes a NUL byte for the end of the text.
    if (checked.end < text.size)
        return inFile(JsonSyntaxError{JsonFault::TextAfterEnd, checked.end, {}});
    if (!checked.rootIsObject)
        return JsonNotAnObject{};
    // What RapidJSON has checked Qt's reader builds its values of at once:
    // its objects come out whole, where built key by key each one is looked
    // up among the keys before it.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return JsonNotAnObject{};
    // Qt keeps the last of a key given twice: a key fewer than were read.
    if (KeysIn(document.object()) != checked.keys)
        if (const std::optional<JsonSyntaxError> twice = Check(text, true).fault)
            return inFile(*twice);
    return document.object();
}

TextPosition PositionOf(const QByteArray& bytes, qsizetype offset) {
    TextPosition position;
    const qsizetype end = std::min(offset, bytes.size());
    for (qsizetype i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((c & 0xC0) != 0x80) { // not a UTF-8 continuation byte
            ++position.column;
        }
    }
    return position;
}
