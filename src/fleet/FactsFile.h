#pragma once
// A facts file read back: what talmiro --json printed on some machine, or a
// baseline (written by --common or by hand, naming only what it needs). Each
// value the comparisons read is kept under its JSON path ("limits.max_lights",
// "profiles.core.version"), checked for its type on the way in.

#include "FactsVocabulary.h"
#include "HugePages.h"
#include "Messages.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

enum class FactKind {
    Plain,       // compared for equality
    Version,     // a GL version string: its leading major.minor counts
    Limit,       // a number or an array of numbers, better by the limits table
    Extensions,  // the array of extension names
    Accelerated, // true, false or null
    Section,     // an object (its keys follow under its path) or null: there is none
};

struct Fact {
    FactGroup group;
    FactKind kind;
    QJsonValue value;
    // Its row of the facts' vocabulary: for a limit that of its limits, for
    // a framebuffer bit that of its framebuffer.
    const FactKey* row = nullptr;

    bool Offered() const { return row && row->nature == FactNature::Offered; }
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

// Facts by path, in one sorted array: read once, then found by binary search
// and walked in path order beside another file's.
class FactMap {
  public:
    using value_type = std::pair<QString, Fact>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    iterator begin() { return facts_.begin(); }
    iterator end() { return facts_.end(); }
    const_iterator begin() const { return facts_.begin(); }
    const_iterator end() const { return facts_.end(); }
    size_t size() const { return facts_.size(); }
    bool empty() const { return facts_.empty(); }

    // The fact of a path (a QStringView, or a path written out in ASCII).
    template <typename Path> iterator find(const Path& path) { return Find(facts_, path); }
    template <typename Path> const_iterator find(const Path& path) const {
        return Find(facts_, path);
    }
    template <typename Path> size_t count(const Path& path) const {
        return find(path) != end() ? 1 : 0;
    }
    // The fact of a path that is there; throws std::out_of_range otherwise.
    template <typename Path> const Fact& at(const Path& path) const {
        const auto fact = find(path);
        if (fact == end())
            throw std::out_of_range("no fact of that path");
        return fact->second;
    }

    // Adds a fact in its place; false (and nothing added) where its path is there.
    bool Insert(QString path, Fact fact);
    // Adds a fact at the end, where its path belongs or not: Sort() puts it
    // in its place. Paths must not repeat.
    void Append(QString path, Fact fact) { facts_.emplace_back(std::move(path), std::move(fact)); }
    // Puts appended facts in path order (mostly they come in it already).
    void Sort();
    iterator erase(const_iterator fact) { return facts_.erase(fact); }
    // Asks keep(path, fact) of each fact in path order (it may change the
    // fact) and keeps those it says yes to.
    template <typename Keep> void KeepIf(Keep keep) {
        auto kept = facts_.begin();
        for (auto fact = facts_.begin(); fact != facts_.end(); ++fact) {
            if (!keep(std::as_const(fact->first), fact->second))
                continue;
            if (kept != fact)
                *kept = std::move(*fact);
            ++kept;
        }
        facts_.erase(kept, facts_.end());
    }
    void reserve(size_t size) {
        facts_.reserve(size);
        AdviseHugePagesFor(facts_);
    }

  private:
    static QStringView Key(const value_type& fact) { return fact.first; }
    // An iterator of facts (const or not) to the fact of path, or its end.
    template <typename Facts, typename Path> static auto Find(Facts& facts, const Path& path) {
        const auto at = LowerBound(facts.begin(), facts.end(), path);
        return at != facts.end() && !PathOrder()(path, Key(*at)) ? at : facts.end();
    }
    template <typename Iterator, typename Path>
    static Iterator LowerBound(Iterator begin, Iterator end, const Path& path) {
        return std::lower_bound(begin, end, path, [](const value_type& fact, const Path& p) {
            return PathOrder()(Key(fact), p);
        });
    }

    std::vector<value_type> facts_;
};

struct FactsDocument {
    QString source; // as the user named it, for messages
    int schemaVersion = 0;
    FactMap facts;           // by JSON path
    QStringList unknownKeys; // paths of keys this program does not know
};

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

// A version string's leading "major.minor" (for OpenGL ES after its prefix),
// as written there; nullopt when it has none.
std::optional<QString> VersionNumber(const QString& version);

// Compares two "major.minor" numbers: <0, 0 or >0. The minor part counts as
// a decimal fraction, as GLSL writes it: "4.50" equals "4.5" and is below "4.6".
int CompareVersionNumbers(const QString& a, const QString& b);
