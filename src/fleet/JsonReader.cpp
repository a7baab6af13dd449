#include "JsonReader.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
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
// kMaxJsonDepth, and where asked to, a key given twice in an object. What
// it lets pass it hands on to the sink (a document being built), numbers as
// Qt's reader takes them: an integer within 64 bits as it is, any other as
// the nearest double.
template <typename Sink>
class Checker {
  public:
    Checker(Sink& sink, const Text& text, const rapidjson::MemoryStream& stream,
            bool findKeysGivenTwice)
        : sink_(sink), text_(text), stream_(stream), findKeysGivenTwice_(findKeysGivenTwice) {}

    bool Null() { return Value() && sink_.Null(); }
    bool Bool(bool b) { return Value() && sink_.Bool(b); }
    bool Int(int i) { return Value() && sink_.Int(i); }
    bool Uint(unsigned u) { return Value() && sink_.Uint(u); }
    bool Int64(int64_t i) { return Value() && sink_.Int64(i); }
    bool Uint64(uint64_t u) { return Value() && sink_.Uint64(u); }
    bool Double(double d) { return Value() && sink_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const QByteArray number = QByteArray::fromRawData(text, qsizetype(length));
        bool inRange = false; // in the C locale whatever the user's, as JSON has them
        const double nearest = number.toDouble(&inRange);
        if (!inRange)
            return Refuse(JsonFault::NumberOutOfRange, Here() - qsizetype(length));
        if (!Value())
            return false;
        bool exact = false;
        const qlonglong whole = IsWrittenAsInteger(number) ? number.toLongLong(&exact) : 0;
        if (exact)
            return sink_.Int64(whole);
        // A whole double within 64 bits is an integer too: 1.0, 1e2, -2^63.
        constexpr double kTwoTo63 = 9223372036854775808.0;
        if (std::trunc(nearest) == nearest && nearest >= -kTwoTo63 && nearest < kTwoTo63)
            return sink_.Int64(qint64(nearest));
        return sink_.Double(nearest);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        if (HoldsLoneSurrogate(text, length))
            return RefuseLoneSurrogate();
        return Value() && sink_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        if (HoldsLoneSurrogate(text, length))
            return RefuseLoneSurrogate();
        if (findKeysGivenTwice_)
            open_.back().keys.push_back({std::string(text, length), StartOfString(text_, Here())});
        return sink_.Key(text, length, copy);
    }
    bool StartObject() { return Start(true) && sink_.StartObject(); }
    bool StartArray() { return Start(false) && sink_.StartArray(); }
    bool EndObject(rapidjson::SizeType members) {
        std::vector<KeyRead>& keys = open_.back().keys;
        // In the order of the keys, one given twice is found beside itself.
        const auto byName = [](const KeyRead& a, const KeyRead& b) { return a.name < b.name; };
        if (!std::is_sorted(keys.begin(), keys.end(), byName))
            std::stable_sort(keys.begin(), keys.end(), byName);
        if (const KeyRead* twice = SecondOfKeyGivenTwice(keys))
            return Refuse(JsonFault::DuplicateKey, twice->offset, PathOf(twice->name));
        open_.pop_back();
        return Value() && sink_.EndObject(members);
    }
    bool EndArray(rapidjson::SizeType items) {
        open_.pop_back();
        return Value() && sink_.EndArray(items);
    }

    bool RootIsObject() const { return rootIsObject_; }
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

    // Without a point or an exponent.
    static bool IsWrittenAsInteger(const QByteArray& number) {
        return !number.contains('.') && !number.contains('e') && !number.contains('E');
    }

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

    Sink& sink_;
    const Text& text_;
    const rapidjson::MemoryStream& stream_;
    std::vector<Open> open_;
    const bool findKeysGivenTwice_;
    bool rootIsObject_ = false;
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

struct Checked {
    rapidjson::ParseResult result;
    qsizetype end; // where RapidJSON stopped
    bool rootIsObject;
    std::optional<JsonSyntaxError> fault;
};

template <typename Sink>
Checked Check(Sink& sink, const Text& text, bool findKeysGivenTwice) {
    rapidjson::MemoryStream stream(text.data, size_t(text.size));
    Checker<Sink> checker(sink, text, stream, findKeysGivenTwice);
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, JsonAllocator> reader;
    constexpr unsigned kFlags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, checker);
    return {result, qsizetype(stream.Tell()), checker.RootIsObject(), checker.Fault()};
}

// The first key given twice, where the text is read again to find it.
std::optional<JsonSyntaxError> KeyGivenTwice(const Text& text) {
    rapidjson::BaseReaderHandler<> nothing;
    return Check(nothing, text, true).fault;
}

// Puts the members of an object into the order of their keys' code points,
// which is that of their UTF-8 bytes; false where it has a key twice, which
// that order puts beside itself.
bool IntoKeyOrder(JsonMember* begin, JsonMember* end) {
    const auto before = [](const JsonMember& a, const JsonMember& b) {
        return NameOf(a) < NameOf(b);
    };
    if (!std::is_sorted(begin, end, before))
        std::sort(begin, end, before);
    const auto same = [](const JsonMember& a, const JsonMember& b) {
        return NameOf(a) == NameOf(b);
    };
    return std::adjacent_find(begin, end, same) == end;
}

// IntoKeyOrder for every object in value.
bool IntoKeyOrder(JsonValue& root) {
    std::vector<JsonValue*> open{&root};
    const auto within = [&open](JsonValue& value) {
        if (value.IsArray() || value.IsObject())
            open.push_back(&value);
    };
    while (!open.empty()) {
        JsonValue& value = *open.back();
        open.pop_back();
        if (value.IsArray()) {
            std::for_each(value.Begin(), value.End(), within);
            continue;
        }
        if (value.MemberCount() == 0)
            continue;
        JsonMember* const begin = &*value.MemberBegin();
        JsonMember* const end = begin + value.MemberCount();
        if (!IntoKeyOrder(begin, end))
            return false;
        for (JsonMember* member = begin; member != end; ++member)
            within(member->value);
    }
    return true;
}

} // namespace

std::variant<std::unique_ptr<JsonDocument>, JsonSyntaxError, JsonNotAnObject>
ReadJsonObject(const QByteArray& bytes) {
    const qsizetype mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const Text text{bytes.constData() + mark, bytes.size() - mark};
    const auto inFile = [mark](JsonSyntaxError error) {
        error.offset += mark;
        return error;
    };
    auto document = std::make_unique<JsonDocument>();
    std::optional<Checked> checked;
    const auto build = [&](auto& values) {
        checked = Check(values, text, false);
        return !checked->result.IsError();
    };
    document->Populate(build);
    if (checked->fault)
        return inFile(*checked->fault);
    if (checked->result.IsError())
        return inFile(Explain(text, checked->result.Code(), qsizetype(checked->result.Offset())));
    // RapidJSON takes a NUL byte for the end of the text.
    if (checked->end < text.size)
        return inFile(JsonSyntaxError{JsonFault::TextAfterEnd, checked->end, {}});
    if (!checked->rootIsObject)
        return JsonNotAnObject{};
    if (!IntoKeyOrder(*document))
        if (const std::optional<JsonSyntaxError> twice = KeyGivenTwice(text))
            return inFile(*twice);
    return document;
}

namespace {

void AddQtJson(JsonValue& into, const QJsonValue& value, JsonDocument::AllocatorType& allocator) {
    switch (value.type()) {
    case QJsonValue::Bool:
        into.SetBool(value.toBool());
        return;
    case QJsonValue::Double: {
        const QCborValue number = QCborValue::fromJsonValue(value);
        if (number.isInteger())
            into.SetInt64(number.toInteger());
        else
            into.SetDouble(number.toDouble());
        return;
    }
    case QJsonValue::String: {
        const QByteArray text = value.toString().toUtf8();
        into.SetString(text.constData(), rapidjson::SizeType(text.size()), allocator);
        return;
    }
    case QJsonValue::Array:
        into.SetArray();
        for (const QJsonValue& item : value.toArray()) {
            JsonValue added;
            AddQtJson(added, item, allocator);
            into.PushBack(added, allocator);
        }
        return;
    case QJsonValue::Object: {
        into.SetObject();
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QByteArray key = it.key().toUtf8();
            JsonValue name(key.constData(), rapidjson::SizeType(key.size()), allocator);
            JsonValue added;
            AddQtJson(added, it.value(), allocator);
            into.AddMember(name, added, allocator);
        }
        return;
    }
    default:
        into.SetNull();
    }
}

} // namespace

std::unique_ptr<JsonDocument> JsonDocumentOf(const QJsonObject& object) {
    auto document = std::make_unique<JsonDocument>();
    AddQtJson(*document, object, document->GetAllocator());
    return document;
}

QJsonValue QtJsonOf(const JsonValue& value) {
    switch (value.GetType()) {
    case rapidjson::kFalseType:
        return false;
    case rapidjson::kTrueType:
        return true;
    case rapidjson::kNumberType:
        return value.IsInt64() ? QJsonValue(qint64(value.GetInt64())) : value.GetDouble();
    case rapidjson::kStringType:
        return StringOf(value);
    case rapidjson::kArrayType: {
        QJsonArray array;
        for (const JsonValue& item : value.GetArray())
            array.append(QtJsonOf(item));
        return array;
    }
    case rapidjson::kObjectType: {
        QJsonObject object;
        for (const JsonMember& member : value.GetObject())
            object.insert(StringOf(member.name), QtJsonOf(member.value));
        return object;
    }
    default:
        return QJsonValue::Null;
    }
}

std::string_view NameOf(const JsonMember& member) {
    return {member.name.GetString(), member.name.GetStringLength()};
}

QString StringOf(const JsonValue& string) {
    return QString::fromUtf8(string.GetString(), qsizetype(string.GetStringLength()));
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
