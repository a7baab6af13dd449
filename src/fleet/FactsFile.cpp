/*
 * Turns the bytes of a facts file, or a JSON object already in memory, into a FactsDocument: a
 * flat map from dotted path to a value and its vocabulary row. Bytes pass through ReadFactsBytes
 * and ParseObject; both kinds of input then meet in FactsOfJson, which checks the schema version,
 * refuses a file without collected facts and lets Reader walk the tree. Input that is refused ends
 * in Fail, which throws, so no half-read document reaches a caller. The parsed tree stays in the
 * document beside the map, and SectionValue answers from it. The remaining functions write values
 * as compact JSON, sort facts into kinds and order version numbers.
 */
#include "FactsFile.h"

#include "FileNames.h"
#include "GLVersion.h"
#include "JsonReader.h"
#include "LimitTable.h"
#include "Messages.h"
#include "Version.h"

#include <QCborValue>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace {

constexpr MessageContext Tr("FactsFile");

// Only source is made printable here; what goes into the message as it stands, so callers escape
// the file's text before they build it.
[[noreturn]] void Fail(const QString& source, const QString& what) {
    throw FactsFileError(Printable(source) + ": " + what);
}

// Reads the whole descriptor straight into the bytes, but never more than
// the limit and one byte. Room is made for the size expected and one byte
// more, where the end shows.
QByteArray ReadAtMost(int fd, const QString& source, qint64 expectedSize = 0) {
    // The extra byte tells a file of exactly the limit, which still ends with a read of 0, from
    // one that is larger.
    constexpr qint64 kMostRead = kMaxFactsFileBytes + 1;
    constexpr qint64 kFirstRoom = 65536;
    // With no size known the buffer starts at 65536 bytes. A file of 100000 bytes gets 100001, so
    // the last read, which returns 0, has room and the buffer need not grow. The bytes start
    // uninitialized; truncate() cuts off those never written.
    QByteArray bytes(qsizetype(std::clamp<qint64>(expectedSize + 1, kFirstRoom, kMostRead)),
                     Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        // This must come before the read: with a full buffer read() would be asked for 0 bytes,
        // and its answer of 0 would pass for the end of the file.
        if (size == bytes.size()) {
            if (size == kMostRead)
                Fail(source, Tr("larger than 16 MiB; talmiro --json writes some kilobytes"));
            // Doubling keeps the copying in proportion to the size, and the cap makes the buffer
            // end at exactly kMostRead, which the test above relies on.
            bytes.resize(qsizetype(std::min<qint64>(2 * qint64(size), kMostRead)));
        }
        const ssize_t got = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (got == 0) {
            bytes.truncate(size);
            return bytes;
        }
        if (got < 0) {
            // A signal that arrives before any byte was read is no failure of the file; the same
            // read is made again.
            if (errno == EINTR)
                continue;
            Fail(source, Tr("cannot be read (%1)", FromLocaleText(std::strerror(errno))));
        }
        // read() may give fewer bytes than asked for, as from a pipe, so a short read only moves
        // size on and the loop goes round again.
        size += got;
    }
}

// Owns an open descriptor and closes it on every way out of the scope, a throw from Fail included.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        // A failed open() leaves -1 here, and there is nothing to close.
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same number twice, and by the second time it could belong to another
    // file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

QString FaultText(JsonFault fault) {
    switch (fault) {
    case JsonFault::ExpectedValue:
        return Tr("expected a value: a string, a number, an object, an array, true, false or null");
    case JsonFault::UnquotedKey:
        return Tr("a key must be a string in double quotes");
    case JsonFault::SingleQuotes:
        return Tr("single quotes; JSON takes double quotes");
    case JsonFault::ExpectedColon:
        return Tr("expected ':' after the key");
    case JsonFault::ExpectedCommaOrBrace:
        return Tr("expected ',' or '}'");
    case JsonFault::ExpectedCommaOrBracket:
        return Tr("expected ',' or ']'");
    case JsonFault::TrailingComma:
        return Tr("a comma with no value after it");
    case JsonFault::LeadingZero:
        return Tr("a number with a leading zero");
    case JsonFault::HexNumber:
        return Tr("a hexadecimal number; JSON takes decimal ones");
    case JsonFault::IncompleteNumber:
        return Tr("an incomplete number");
    case JsonFault::NumberOutOfRange:
        return Tr("a number out of the range of a double");
    case JsonFault::ControlInString:
        return Tr("a control character inside a string; JSON takes escapes such as \\n");
    case JsonFault::UnknownEscape:
        return Tr("an escape that JSON does not know");
    case JsonFault::TextAfterEnd:
        return Tr("more text after the end of the JSON");
    case JsonFault::TooDeep:
        return Tr("nested deeper than %1 levels", kMaxJsonDepth);
    // Truncated lands here, as does any fault without a case of its own. DuplicateKey does not
    // come this far, since FailAt words it with the key's name.
    default:
        return Tr("the JSON ends before it is complete (a truncated file?)");
    }
}

// ASCII white space, as QByteArray::trimmed() takes it away.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

[[noreturn]] void FailAt(const QByteArray& bytes, const QString& source,
                         const JsonSyntaxError& error) {
    const TextPosition at = PositionOf(bytes, error.offset);
    // Both special faults have to be dealt with before the general message. Fail does not return,
    // so each test ends the function; a duplicate key that fell through would be described by
    // FaultText's default, as a truncated file.
    if (error.fault == JsonFault::Truncated)
        Fail(source, FaultText(error.fault));
    if (error.fault == JsonFault::DuplicateKey)
        Fail(source, Tr("'%1' is given twice (again at line %2, column %3)", Printable(error.key),
                        at.line, at.column));
    Fail(source,
         Tr("not JSON at line %1, column %2: %3", at.line, at.column, FaultText(error.fault)));
}

std::unique_ptr<JsonDocument> ParseObject(const QByteArray& bytes, const QString& source) {
    // all_of is true for no bytes at all, so an empty file and one of blanks alone get the same
    // message.
    if (std::all_of(bytes.begin(), bytes.end(), IsBlank))
        Fail(source, Tr("empty; expected a JSON object"));
    // Checked before parsing, so that the parser and the texts of its errors start from valid
    // UTF-8.
    if (!bytes.isValidUtf8())
        Fail(source, Tr("holds bytes that are not UTF-8"));
    auto read = ReadJsonObject(bytes);
    if (const JsonSyntaxError* error = std::get_if<JsonSyntaxError>(&read))
        FailAt(bytes, source, *error);
    if (std::holds_alternative<JsonNotAnObject>(read))
        Fail(source, Tr("holds no JSON object"));
    // The error and the non-object are ruled out above, so the variant holds the document; a
    // unique_ptr cannot be copied, hence the move.
    return std::get<std::unique_ptr<JsonDocument>>(std::move(read));
}

QString TypeName(const JsonValue& value) {
    switch (value.GetType()) {
    case rapidjson::kNullType:
        return Tr("null");
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
        return Tr("true or false");
    case rapidjson::kNumberType:
        return Tr("a number");
    case rapidjson::kStringType:
        return Tr("a string");
    case rapidjson::kArrayType:
        return Tr("an array");
    default:
        return Tr("an object");
    }
}

bool IsNumberArray(const JsonValue& value) {
    // The test for an empty array is needed because all_of over no items is true, and [] would
    // pass as a limit's values.
    if (!value.IsArray() || value.Empty())
        return false;
    const auto array = value.GetArray();
    return std::all_of(array.begin(), array.end(),
                       [](const JsonValue& item) { return item.IsNumber(); });
}

bool IsScalar(const JsonValue& value) {
    return !value.IsArray() && !value.IsObject();
}

bool IsStringOrNull(const JsonValue& value) {
    return value.IsString() || value.IsNull();
}

// Searches member by member and returns a pointer into the tree, or nullptr. The value passed must
// be an object, as GetObject() requires; SectionValue checks that before it calls.
const JsonValue* MemberOf(const JsonValue& object, std::string_view name) {
    for (const JsonMember& member : object.GetObject())
        if (NameOf(member) == name)
            return &member.value;
    return nullptr;
}

// Reads one object of the document into its facts, key by key in their
// order, each by its row of the facts' vocabulary.
class Reader {
  public:
    explicit Reader(FactsDocument& document) : document_(document) {}

    void TopLevel(const JsonValue& object);

  private:
    [[noreturn]] void WrongType(const QString& path, const JsonValue& value,
                                const QString& expected) const {
        Fail(document_.source,
             Tr("'%1' is %2; expected %3", Printable(path), TypeName(value), expected));
    }

    // The path of a key in the object at path. A dot in the key would make a
    // path that names another fact, and a baseline that cannot be read back.
    QString Child(const QString& path, const JsonMember& member) const {
        const std::string_view name = NameOf(member);
        if (name.find('.') != std::string_view::npos)
            Fail(document_.source, Tr("'%1' holds the key \"%2\"; no key of the facts has a dot",
                                      Printable(path), Printable(StringOf(member.name))));
        // At the top level the path is the key alone; a leading dot would keep it from matching
        // any row.
        if (path.isEmpty())
            return StringOf(member.name);
        QString child;
        child.reserve(path.size() + 1 + qsizetype(name.size())); // UTF-16 is no longer than UTF-8
        child.append(path).append(u'.');
        // ASCII, as the keys of the facts are, is Latin-1 too: no string of its own to decode into.
        if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return child.append(QLatin1StringView(name.data(), qsizetype(name.size())));
        return child.append(StringOf(member.name));
    }

    // No path comes twice: the keys of an object differ and hold no dot.
    void Put(QString path, const FactKey& row, QJsonValue value) {
        // The hint is right while paths arrive in sorted order, and the insertion then needs no
        // search; otherwise the map finds the place itself, so a file's key order changes the time
        // and not the result. The fact keeps the row's address, so row must be an entry that
        // outlives the document, never a local copy.
        document_.facts.emplace_hint(document_.facts.end(), std::move(path),
                                     Fact{std::move(value), &row});
    }

    void String(const QString& path, const FactKey& row, const JsonValue& value) {
        if (!IsStringOrNull(value))
            WrongType(path, value, Tr("a string or null"));
        Put(path, row, QtJsonOf(value));
    }

    void Scalar(const QString& path, const FactKey& row, const JsonValue& value) {
        if (!IsScalar(value))
            WrongType(path, value, Tr("a string, a number, true, false or null"));
        Put(path, row, QtJsonOf(value));
    }

    void Version(const QString& path, const FactKey& row, const JsonValue& value) {
        if (!IsStringOrNull(value))
            WrongType(path, value, Tr("a version string or null"));
        // This only tests that a number can be found. The string is stored whole, and
        // HigherVersion extracts the number again when it compares.
        if (value.IsString() && !GLVersionText(StringOf(value)))
            Fail(document_.source, Tr("'%1' is \"%2\", which holds no version number like 4.5",
                                      Printable(path), Printable(StringOf(value))));
        Put(path, row, QtJsonOf(value));
    }

    // An object, or where the row allows it also null: there is none.
    bool Section(const QString& path, const FactKey& row, const JsonValue& value) {
        const bool nullable = row.null != NullMeans::NotNull;
        if (!value.IsObject() && !(nullable && value.IsNull()))
            WrongType(path, value, nullable ? Tr("an object or null") : Tr("an object"));
        // A section that is there is stored as an empty object whatever it holds, since its
        // members get facts of their own. The marker is what UntoldSection tests with isObject(),
        // and a null stays null so that WhatIsTold can read its meaning from the row.
        Put(path, row, value.IsObject() ? QJsonObject() : QJsonValue());
        // True means there are members to walk; on null the callers stop, as GetObject() may not
        // be called on it.
        return value.IsObject();
    }

    void Extensions(const QString& path, const FactKey& row, const JsonValue& value) {
        const auto isName = [](const JsonValue& name) {
            return name.IsString() && name.GetStringLength() > 0;
        };
        // IsArray() has to be tested first, because Begin() and End() may only be called on an
        // array. An empty array passes: a context may have no extensions.
        if (!value.IsArray() || !std::all_of(value.Begin(), value.End(), isName))
            WrongType(path, value, Tr("an array of extension names"));
        Put(path, row, QtJsonOf(value));
    }

    void Limit(QString path, const FactKey& limits, std::string_view key, const JsonValue& value) {
        // The limit's own row serves only to check the shape. The fact is stored with the row of
        // the table it lies in, and Fact::Kind tells the two apart by the type of the value.
        const LimitRow* row = FindLimit(key);
        if (row && row->count > 1) {
            // The length must match exactly: a limit of two values takes [1, 64], but neither [1]
            // nor a bare 64.
            if (!IsNumberArray(value) || value.Size() != unsigned(row->count))
                WrongType(path, value, Tr("an array of %1 numbers", row->count));
        } else if (row) {
            if (!value.IsNumber())
                WrongType(path, value, Tr("a number"));
        } else if (!value.IsNumber() && !IsNumberArray(value)) {
            // A limit without a row may have either shape. BetterLimit can still find two such
            // values equal, though not say which is better.
            WrongType(path, value, Tr("a number or an array of numbers"));
        }
        Put(std::move(path), limits, QtJsonOf(value));
    }

    void Limits(const QString& path, const FactKey& row, const JsonValue& value) {
        // For null limits the section's fact is all that is stored; what a limit below it means is
        // then worked out from that null.
        if (!Section(path, row, value))
            return;
        for (const JsonMember& member : value.GetObject())
            Limit(Child(path, member), row, NameOf(member), member.value);
    }

    void Buffers(const QString& path, const FactKey& row, const JsonValue& value) {
        if (!Section(path, row, value))
            return;
        const std::vector<std::string_view>& keys = BufferKeys();
        for (const JsonMember& member : value.GetObject()) {
            const QString key = Child(path, member);
            const std::string_view name = NameOf(member);
            // The configuration's id is accepted beside the keys of BufferKeys. Any other key is
            // noted as unknown and passed over with its value unchecked, so it does not make the
            // file unreadable.
            if (std::find(keys.begin(), keys.end(), name) == keys.end() && name != kConfigIdKey) {
                document_.unknownKeys << key;
                continue;
            }
            if (!member.value.IsNumber() && !member.value.IsBool())
                WrongType(key, member.value, Tr("a number, true or false"));
            Put(key, row, QtJsonOf(member.value));
        }
    }

    // An array of objects: the EGL devices, configurations, the failed probes.
    void Devices(const QString& path, const FactKey& row, const JsonValue& value) {
        const auto isObject = [](const JsonValue& device) { return device.IsObject(); };
        if (!value.IsArray() || !std::all_of(value.Begin(), value.End(), isObject))
            WrongType(path, value, Tr("an array of objects"));
        // The whole array becomes a single fact; the objects in it get no paths of their own.
        Put(path, row, QtJsonOf(value));
    }

    void Capability(const QString& path, const FactKey& row, const JsonValue& value) {
        if (!value.IsBool() && !value.IsNull())
            WrongType(path, value, Tr("true, false or null"));
        Put(path, row, QtJsonOf(value));
    }

    // The keys of an object, each by its row; a key without one is unknown.
    void Keys(const QString& path, const JsonValue& object) {
        for (const JsonMember& member : object.GetObject()) {
            // SchemaVersion has read this key already and it is no fact. Deeper down, a key of
            // that name is treated like any other.
            if (path.isEmpty() && NameOf(member) == "schema_version")
                continue;
            const QString key = Child(path, member);
            // A path without a row ends the descent: the key is noted and whatever lies below it
            // is neither checked nor stored. A file with additional keys can therefore still be
            // read.
            if (const FactKey* row = FindFactKey(QStringView(key)))
                Key(key, *row, member.value);
            else
                document_.unknownKeys << key;
        }
    }

    // Chooses the check by the row's type, not by the value's, so a value of the wrong type is
    // reported against what its path calls for.
    void Key(const QString& path, const FactKey& row, const JsonValue& value) {
        switch (row.type) {
        case FactType::String:
            return String(path, row, value);
        case FactType::Integer:
        case FactType::Id:
            return Scalar(path, row, value);
        case FactType::Strings:
        case FactType::OfferedList:
            return Put(path, row, QtJsonOf(value));
        case FactType::Boolean:
            return Scalar(path, row, value);
        case FactType::Capability:
            return Capability(path, row, value);
        case FactType::Version:
            return Version(path, row, value);
        case FactType::Extensions:
            return Extensions(path, row, value);
        case FactType::Limits:
            return Limits(path, row, value);
        case FactType::Buffers:
            return Buffers(path, row, value);
        case FactType::Devices:
        case FactType::Configs:
        case FactType::Failures:
            return Devices(path, row, value);
        case FactType::Section:
            // Keys and Key call each other here, one level of sections at a time. Section has
            // stored the marker first, so a section's fact goes in before those of its members.
            if (Section(path, row, value))
                Keys(path, value);
            return;
        }
    }

    // Borrowed: the document must outlive the Reader, which FactsOfJson uses only as a temporary.
    FactsDocument& document_;
};

void Reader::TopLevel(const JsonValue& object) {
    // The whole file has to be walked first; only then is it known whether the compatibility
    // profile gives a version of its own.
    Keys(QString(), object);
    // The top-level version is the compatibility context's: one fact under one
    // name, whether a file gives it there, in its profiles or in both.
    const auto version = document_.facts.find(u"version");
    if (version == document_.facts.end())
        return;
    const auto section = [](const char* path) { return Fact{QJsonObject{}, FindFactKey(path)}; };
    // Copied before the erase below, which destroys the map's fact and would leave version
    // dangling.
    Fact moved = version->second;
    document_.facts.erase(version);
    // Where both places give a version, the profile's is kept and the top-level one, erased
    // already, is dropped.
    if (document_.facts.count(u"profiles.compatibility.version"))
        return;
    // emplace leaves a section that is already there untouched. A file without profiles gets both
    // markers, without which UntoldSection would name "profiles" as missing above the moved
    // version.
    document_.facts.emplace("profiles", section("profiles"));
    document_.facts.emplace("profiles.compatibility", section("profiles.compatibility"));
    // The row has to change with the path, or the fact would go on being judged by the row of the
    // place it left.
    moved.row = FindFactKey("profiles.compatibility.version");
    document_.facts.emplace("profiles.compatibility.version", moved);
}

int SchemaVersion(const JsonValue& object, const QString& source, SchemaVersionRule rule) {
    // An absent key becomes Undefined, which is kept apart from a null in the file: only absence
    // can be excused by the rule, and a null is refused under either one.
    const JsonValue* given = MemberOf(object, "schema_version");
    const QJsonValue version = given ? QtJsonOf(*given) : QJsonValue(QJsonValue::Undefined);
    // toInt gives 0 for whatever is no whole number within an int, so 1.5 and the string "2" both
    // become 0, which the last test refuses.
    const int number = version.toInt(0);
    if (version.isUndefined() && rule == SchemaVersionRule::CurrentWhereAbsent)
        return kFactsSchemaVersion;
    if (version.isUndefined())
        Fail(source, Tr("no schema_version; expected 1 or 2"));
    // This has to precede the general refusal, which would also catch a 3 but without telling the
    // user that a later program can read the file.
    if (version.isDouble() && version.toDouble() == number && number > kFactsSchemaVersion)
        Fail(source, Tr("schema_version %1 is newer than talmiro %2 reads (1 or 2); a later "
                        "talmiro reads it",
                        number, TALMIRO_VERSION));
    if (!version.isDouble() || (number != 1 && number != 2) || version.toDouble() != number)
        Fail(source, Tr("schema_version %1; expected 1 or 2", CompactJson(version)));
    return number;
}

FactsDocument FactsOfJson(std::shared_ptr<const JsonDocument> json, const QString& source,
                          SchemaVersionRule rule) {
    FactsDocument document;
    document.source = source;
    // A version that cannot be read is refused here, before any key is looked at.
    document.schemaVersion = SchemaVersion(*json, source, rule);
    // A machine without OpenGL is no machine that offers less.
    if (const JsonValue* collected = MemberOf(*json, "collected"); collected && collected->IsFalse())
        Fail(source, Tr("holds no facts: talmiro could not collect them on that machine"));
    Reader(document).TopLevel(*json);
    // The move comes last because the lines above still read through json. The document then
    // shares ownership of the tree, which SectionValue needs later.
    document.json = std::move(json);
    return document;
}

} // namespace

namespace {

// A number as Qt's JSON writer has it: an integer as it was read, a double
// in its shortest form.
QString JsonNumber(const QJsonValue& number) {
    // QJsonValue calls integers and doubles alike Double; a QCborValue tells them apart, so
    // 9007199254740993 is printed digit for digit instead of being rounded through a double.
    const QCborValue value = QCborValue::fromJsonValue(number);
    if (value.isInteger())
        return QString::number(value.toInteger());
    const double d = value.toDouble();
    // JSON has no way to write an infinity or a NaN, and Qt's own writer puts null for them as
    // well.
    if (!qIsFinite(d))
        return QStringLiteral("null");
    // The shortest form that reads back as the same double: 0.1 stays 0.1 and does not grow a tail
    // of digits.
    return QString::fromLatin1(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
}

// The values of a limit, most of what comparisons print, without a JSON
// document for each: nullopt for any other value.
std::optional<QString> NumbersJson(const QJsonValue& value) {
    if (value.isDouble())
        return JsonNumber(value);
    if (!value.isArray())
        return std::nullopt;
    // For [1, 64] the text grows from "[" to "[1," and "[1,64,", and the last comma is then
    // overwritten by the closing bracket.
    QString text(1, u'[');
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isDouble())
            return std::nullopt;
        text.append(JsonNumber(item)).append(u',');
    }
    text.back() = u']';
    // For an empty array back() was the opening bracket itself, which leaves a lone "]". The
    // length of 1 gives that away, and CompactJson writes the value through QJsonDocument instead.
    return text.size() > 1 ? std::optional(text) : std::nullopt;
}

} // namespace

// The fact must have a row, which is read without a test; WhatIsTold, by contrast, also accepts a
// fact without one.
FactKind Fact::Kind() const {
    // The row of a limit or a framebuffer bit is that of its table, whose own
    // value is an object (or null); a member's is a number, an array or a boolean.
    const bool table = value.isObject() || value.isNull();
    switch (row->type) {
    case FactType::Version:
        return FactKind::Version;
    case FactType::Extensions:
        return FactKind::Extensions;
    case FactType::Capability:
        return FactKind::Accelerated;
    case FactType::Section:
        return FactKind::Section;
    case FactType::Limits:
        return table ? FactKind::Section : FactKind::Limit;
    case FactType::Buffers:
        return table ? FactKind::Section : FactKind::Plain;
    default:
        return FactKind::Plain;
    }
}

QString CompactJson(const QJsonValue& value) {
    if (std::optional<QString> numbers = NumbersJson(value))
        return *std::move(numbers);
    // A document holds arrays and objects alone: the value goes in one and out again.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Cuts off the brackets of the helper array: true was written as [true], and the middle is
    // what was asked for.
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

bool IsStandardInput(const QString& name) {
    // A file that is really named "-" can still be given as "./-".
    return name == "-";
}

QString SourceName(const QString& name) {
    return IsStandardInput(name) ? Tr("standard input") : name;
}

QByteArray ReadFactsBytes(const QString& name) {
    const QString source = SourceName(name);
    // Standard input is read without a FileDescriptor around it, so it stays open afterwards.
    if (IsStandardInput(name))
        return ReadAtMost(STDIN_FILENO, source);
    // O_CLOEXEC keeps the descriptor from being inherited by a program started meanwhile. The
    // temporary bytes of the name live until open() has returned, so the pointer into them holds.
    const FileDescriptor file(::open(BytesOfFileName(name).constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT)
            Fail(source, Tr("no such file"));
        Fail(source, Tr("cannot be opened (%1)", FromLocaleText(std::strerror(errno))));
    }
    struct stat status {};
    // Asking the open descriptor rather than the name describes the very file that will be read,
    // even if the name has come to mean another. A failing fstat is no error: it only costs the
    // size and the directory test.
    const bool known = ::fstat(file.get(), &status) == 0;
    // Opening a directory for reading succeeds, and only read() would fail; testing here gives a
    // plainer message.
    if (known && S_ISDIR(status.st_mode))
        Fail(source, Tr("a directory, not a file"));
    // Only a regular file's st_size says how much there is to read. It is a hint for the first
    // buffer: a file that has grown since is still read to its end, within the limit.
    return ReadAtMost(file.get(), source, known && S_ISREG(status.st_mode) ? status.st_size : 0);
}

FactsDocument ParseFacts(const QByteArray& bytes, const QString& source, SchemaVersionRule rule) {
    return FactsOfJson(ParseObject(bytes, source), source, rule);
}

FactsDocument FactsOfObject(const QJsonObject& object, const QString& source,
                            SchemaVersionRule rule) {
    // The object becomes the same kind of tree that parsing yields, so it goes through the very
    // checks a file does.
    return FactsOfJson(JsonDocumentOf(object), source, rule);
}

QJsonValue SectionValue(const FactsDocument& document, QStringView path) {
    // Walks the parsed tree and not the facts, where a section is just an empty marker; a
    // section's full contents, unknown keys among them, can be had only here.
    const JsonValue* section = document.json.get();
    for (const QStringView key : path.split(u'.')) {
        const QByteArray name = key.toUtf8();
        // Once a part is not found, section stays null and the remaining parts pass through
        // without a lookup. name is a local of the loop body because the view made from it needs
        // its bytes during the search.
        section = section && section->IsObject()
                      ? MemberOf(*section, std::string_view(name.constData(), size_t(name.size())))
                      : nullptr;
    }
    // A path that is not there gives an empty object, while a null in the file comes back as null.
    return section ? QtJsonOf(*section) : QJsonObject();
}

FactsDocument ReadFactsFile(const QString& name, SchemaVersionRule rule) {
    try {
        // Only a lack of memory is caught here; a FactsFileError goes on to the caller unchanged.
        // By the time the handler runs, the buffer and the partly built tree have been released,
        // which leaves room to build the message.
        return ParseFacts(ReadFactsBytes(name), SourceName(name), rule);
    } catch (const std::bad_alloc&) {
        FailForLackOfMemory(name);
    }
}

void FailForLackOfMemory(const QString& name) {
    Fail(SourceName(name), Tr("too little memory to read it"));
}

int CompareVersionNumbers(const QString& a, const QString& b) {
    // Text without a version number counts as 0.0, so the comparison always has an answer.
    // HigherVersion sorts such text out beforehand and reports Neither for it.
    return CompareGLVersions(ParseGLVersion(a.toStdString()).value_or(GLVersion{"0", "0", "0.0"}),
                             ParseGLVersion(b.toStdString()).value_or(GLVersion{"0", "0", "0.0"}));
}
