#include "JsonReader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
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
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
           c == '-' || c == '.';
}

// The text being read, without its byte order mark.
struct Text {
    const char* data;
    qsizetype size;

    char At(qsizetype offset) const { return offset < size ? data[offset] : '\0'; }
};

// A number as Qt reads one: an integer where it is written as one and fits
// 64 bits, a double otherwise; nullopt beyond a double (1e400, 1e-400).
std::optional<QJsonValue> NumberValue(const char* text, size_t length) {
    const char* end = text + length;
    if (std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
        qint64 integer = 0;
        const auto [stop, error] = std::from_chars(text, end, integer);
        if (error == std::errc() && stop == end)
            return QJsonValue(integer);
    }
    bool inRange = false; // in the C locale whatever the user's, as JSON has them
    const double number = QByteArray::fromRawData(text, qsizetype(length)).toDouble(&inRange);
    if (!inRange)
        return std::nullopt;
    // A whole double within 64 bits is kept as that integer, as Qt does.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (number >= -kTwoTo63 && number < kTwoTo63 && number == std::trunc(number))
        return QJsonValue(qint64(number));
    return QJsonValue(number);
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

// Builds the values as RapidJSON reads them, with the open objects and
// arrays on a stack of its own.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
  public:
    ValueBuilder(const Text& text, const rapidjson::MemoryStream& stream)
        : text_(text), stream_(stream) {}

    bool Null() { return Add(QJsonValue(QJsonValue::Null)); }
    bool Bool(bool value) { return Add(QJsonValue(value)); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        std::optional<QJsonValue> number = NumberValue(text, length);
        if (!number)
            return Refuse(JsonFault::NumberOutOfRange, Here() - qsizetype(length));
        return Add(*std::move(number));
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (HoldsLoneSurrogate(text, length))
            return RefuseLoneSurrogate();
        return Add(QJsonValue(QString::fromUtf8(text, qsizetype(length))));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (HoldsLoneSurrogate(text, length))
            return RefuseLoneSurrogate();
        Open& object = open_.back();
        object.key = QString::fromUtf8(text, qsizetype(length));
        if (object.keys.contains(object.key))
            return Refuse(JsonFault::DuplicateKey, StartOfString(text_, Here()), PathOfKey());
        object.keys.insert(object.key);
        return true;
    }
    bool StartObject() { return Start(true); }
    bool StartArray() { return Start(false); }
    bool EndObject(rapidjson::SizeType) {
        std::vector<Member> members = std::move(open_.back().members);
        open_.pop_back();
        // In the order of the object's keys, each is added at its end.
        std::sort(members.begin(), members.end(),
                  [](const Member& a, const Member& b) { return a.first < b.first; });
        QJsonObject object;
        for (Member& member : members)
            object.insert(member.first, std::move(member.second));
        return Add(object);
    }
    bool EndArray(rapidjson::SizeType) {
        QJsonArray array = std::move(open_.back().items);
        open_.pop_back();
        return Add(array);
    }

    QJsonValue TakeValue() { return std::move(value_); }
    const std::optional<JsonSyntaxError>& Fault() const { return fault_; }

  private:
    using Member = std::pair<QString, QJsonValue>;
    struct Open {
        bool object;
        std::vector<Member> members; // of an object
        QSet<QString> keys;          // of an object, to find one given twice
        QString key;                 // of the member read now
        QJsonArray items;            // of an array
    };

    qsizetype Here() const { return qsizetype(stream_.Tell()); }

    bool Start(bool object) {
        if (open_.size() == kMaxJsonDepth)
            return Refuse(JsonFault::TooDeep, Here()); // at its bracket
        open_.push_back(Open{object, {}, {}, {}, {}});
        return true;
    }

    bool Add(QJsonValue value) {
        if (open_.empty())
            value_ = std::move(value);
        else if (Open& open = open_.back(); open.object)
            open.members.emplace_back(std::move(open.key), std::move(value));
        else
            open.items.append(std::move(value));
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

    // The dotted path of the key read now: the keys of the objects it is
    // in, and the place in each array ("devices[1].driver").
    QString PathOfKey() const {
        QString path;
        for (const Open& open : open_) {
            if (!open.object)
                path += QStringLiteral("[%1]").arg(open.items.size());
            else
                path += (path.isEmpty() ? QString() : QStringLiteral(".")) + open.key;
        }
        return path;
    }

    const Text& text_;
    const rapidjson::MemoryStream& stream_;
    std::vector<Open> open_;
    QJsonValue value_;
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
    if (!NumberValue(text.data + start, size_t(at - start)))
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

std::variant<QJsonValue, JsonSyntaxError> ReadJson(const QByteArray& bytes) {
    const qsizetype mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const Text text{bytes.constData() + mark, bytes.size() - mark};
    const auto inFile = [mark](JsonSyntaxError error) {
        error.offset += mark;
        return error;
    };
    rapidjson::MemoryStream stream(text.data, size_t(text.size));
    ValueBuilder builder(text, stream);
    rapidjson::Reader reader;
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
    if (builder.Fault())
        return inFile(*builder.Fault());
    if (result.IsError())
        return inFile(Explain(text, result.Code(), qsizetype(result.Offset())));
    // RapidJSON takes a NUL byte for the end of the text.
    if (const qsizetype end = qsizetype(stream.Tell()); end < text.size)
        return inFile(JsonSyntaxError{JsonFault::TextAfterEnd, end, {}});
    return builder.TakeValue();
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
