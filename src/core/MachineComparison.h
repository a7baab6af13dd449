#pragma once
// Facts of two machines side by side, a machine's facts against what a
// baseline needs, and the baseline that several machines all meet. Which of
// two limits is better comes from the limits table (LimitTable.h); a limit
// it does not know is compared for equality alone.

#include "FactsFile.h"

#include <QJsonObject>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Of two values, which one a program that needs them would rather have.
enum class Better { Neither, A, B, Mixed, Unknown };

struct Difference {
    FactGroup group;
    QString key; // the JSON path
    FactKind kind;
    std::optional<QJsonValue> a, b;  // nullopt: not in that file
    Better better = Better::Neither; // limits by the table, versions by number
};

struct Comparison {
    QString a, b;                        // the sources
    std::vector<Difference> differences; // by group, then by key
    QStringList onlyInA, onlyInB;        // extensions, in their file's order

    bool Same() const { return differences.empty() && onlyInA.empty() && onlyInB.empty(); }
};

Comparison Compare(const FactsDocument& a, const FactsDocument& b);

// The differences as lines under a heading per group, in the locale's
// language; empty when there are none.
std::string ComparisonText(const Comparison& comparison);

// The same as one JSON object (data/compare.schema.json); bSource null stands
// for this machine.
std::string ComparisonJson(const Comparison& comparison, bool bIsThisMachine);

// What the machine lacks of what the baseline names: one line each, in the
// locale's language. Only extensions, limits, versions (by major.minor) and
// accelerated: true are checked.
QStringList Shortfalls(const FactsDocument& baseline, const FactsDocument& machine);

// What Shortfalls checks of a baseline: how many extensions, limits and
// versions it names, and whether it asks for accelerated rendering.
struct BaselineScope {
    int extensions = 0, limits = 0, versions = 0;
    bool accelerated = false;
};

BaselineScope ScopeOf(const FactsDocument& baseline);

// The line that says a baseline was checked and met: what it named.
QString MetLine(const FactsDocument& baseline);

// The verdict as one JSON object (data/require.schema.json): the baseline,
// met, what was checked and the shortfalls.
std::string VerdictJson(const FactsDocument& baseline, const QStringList& shortfalls);

// The baseline that every document added so far meets: the extensions all
// have, the weakest value of each limit, the lowest versions, accelerated
// only where all are. It keeps that baseline alone, so its memory does not
// grow with the number of documents; none added yields a baseline that
// needs nothing.
class RunningBaseline {
  public:
    void Add(const FactsDocument& document);
    QJsonObject Json() const;

  private:
    std::optional<std::map<QString, Fact>> facts_; // by path; nullopt before the first
};

// The RunningBaseline of the documents.
QJsonObject CommonBaseline(const std::vector<FactsDocument>& documents);

// A baseline as indented JSON text.
std::string BaselineJson(const QJsonObject& baseline);

// The keys of the baseline that Shortfalls does not check because this
// program does not know them ("extension" for "extensions", say).
QStringList UncheckedKeys(const FactsDocument& baseline);
