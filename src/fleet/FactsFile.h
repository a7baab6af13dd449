#pragma once
// A facts file read back: what talmiro --json printed on some machine, or a
// baseline (written by --common or by hand, naming only what it needs). Each
// value the comparisons read is kept under its JSON path ("limits.max_lights",
// "profiles.core.version"), checked for its type on the way in.

#include "FactsVocabulary.h"
#include "Messages.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <map>
#include <memory>
#include <optional>
#include <string>

// How a comparison weighs a value; it follows from the type of the value's row.
enum class FactKind {
    Plain,       // compared for equality
    Version,     // a GL version string: its leading major.minor counts
    Limit,       // a number or an array of numbers, better by the limits table
    Extensions,  // the array of extension names
    Accelerated, // true, false or null
    Section,     // an object (its keys follow under its path) or null: there is none
};

struct Fact {
    // For a section: an empty object where it is one (its keys are facts of
    // their own, SectionValue() has it whole), or null.
    QJsonValue value;
    // Its row of the facts' vocabulary: for a limit that of its limits, for
    // a framebuffer bit that of its framebuffer.
    const FactKey* row = nullptr;

    bool Offered() const { return row && row->Offered(); }
    // Where a comparison shows it: its row's group.
    FactGroup group() const { return row->group; }
    FactKind Kind() const;
};

// Paths in the order of QString's operator<; a path is found by a view of it
// too, without copying it into a string of its own.
struct PathOrder {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a.compare(b) < 0; }
    // A path written out in ASCII.
    bool operator()(QStringView a, const char* b) const { return a.compare(QLatin1String(b)) < 0; }
    bool operator()(const char* a, QStringView b) const { return b.compare(QLatin1String(a)) > 0; }
};

// Facts by path, walked in path order beside another file's.
using FactMap = std::map<QString, Fact, PathOrder>;

class JsonDocument;

struct FactsDocument {
    QString source; // as the user named it, for messages
    int schemaVersion = 0;
    FactMap facts;           // by JSON path
    QStringList unknownKeys; // paths of keys this program does not know
    // What the facts were read from, for the sections shown whole.
    std::shared_ptr<const JsonDocument> json;
};

// The section at path as the document gives it; an empty object for one
// that it gives no keys of (a version 1 file's profiles).
QJsonValue SectionValue(const FactsDocument& document, QStringView path);

// A file that cannot be read as facts; what() is one line in the locale's
// language and encoding, naming the file. One of the program's failures.
class FactsFileError : public Failure {
  public:
    using Failure::Failure;
};

// The largest facts file read; talmiro --json prints some kilobytes.
constexpr qint64 kMaxFactsFileBytes = 16 * 1024 * 1024;

// The value as JSON on one line: 8, 0.125, [1,255], "text", null.
QString CompactJson(const QJsonValue& value);

// The name "-" stands for standard input.
bool IsStandardInput(const QString& name);

// How messages name a file: as given, or "standard input".
QString SourceName(const QString& name);

// The bytes of the named file (standard input for "-"); throws FactsFileError
// when it is missing, a directory, unreadable or larger than kMaxFactsFileBytes.
QByteArray ReadFactsBytes(const QString& name);

// Whether a file must say its schema_version: a facts file must; a baseline
// written by hand may leave it out, and means the current one.
enum class SchemaVersionRule { Required, CurrentWhereAbsent };

// Parses bytes read from source; throws FactsFileError for anything that is
// not a facts object of schema_version 1 or 2 with keys of the right types.
FactsDocument ParseFacts(const QByteArray& bytes, const QString& source,
                         SchemaVersionRule rule = SchemaVersionRule::Required);

// The facts of an object as ParseFacts reads them.
FactsDocument FactsOfObject(const QJsonObject& object, const QString& source,
                            SchemaVersionRule rule = SchemaVersionRule::Required);

// ReadFactsBytes and ParseFacts; running out of memory on the way is a
// FactsFileError too.
FactsDocument ReadFactsFile(const QString& name,
                            SchemaVersionRule rule = SchemaVersionRule::Required);

// Throws the FactsFileError of a file whose facts did not fit into memory.
[[noreturn]] void FailForLackOfMemory(const QString& name);

// Compares two "major.minor" numbers: <0, 0 or >0. The minor part counts as
// a decimal fraction, as GLSL writes it: "4.50" equals "4.5" and is below "4.6".
int CompareVersionNumbers(const QString& a, const QString& b);
