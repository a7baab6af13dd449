#pragma once
// What comparing, requiring and the common baseline share: which of two
// values of a fact is better, what a facts file knows, and a value shown in
// a line. Numbers are weighed exactly: a 64-bit integer as an integer, a
// float limit at the precision the GL gives it.

#include "FactsFile.h"
#include "LimitTable.h"

#include <QStringList>
#include <optional>
#include <vector>

// Of two values, which one a program that needs them would rather have.
enum class Better { Neither, A, B, Mixed, Unknown };

const Fact* Find(const FactsDocument& document, QStringView key);
inline const Fact* Find(const FactsDocument& document, const QString& key) {
    return Find(document, QStringView(key));
}

// The paths of the sections a key lies in, the outermost first:
// "profiles.core.version" lies in "profiles" and "profiles.core".
std::vector<QString> SectionsAbove(const QString& key);

// Which way value i of a limit is better: the first of a [smallest,
// largest] range lower, the second higher.
LimitBetter Direction(const LimitRow& row, size_t i);

// Two JSON numbers in order (<0, 0, >0): integers exactly, a float limit's
// values at float precision (0.1 is the driver's 0.1f).
int CompareNumbers(const QJsonValue& a, const QJsonValue& b, const LimitRow* row);

// The values of a limit, one or several.
std::vector<QJsonValue> Numbers(const QJsonValue& value);

Better BetterLimit(const QString& key, const QJsonValue& a, const QJsonValue& b);
Better HigherVersion(const QJsonValue& a, const QJsonValue& b);

QStringList Names(const QJsonValue& extensions);

// The names not in from, in their order.
QStringList Missing(const QStringList& names, const QStringList& from);

// What a file says of a key.
enum class Told {
    Value,   // a value
    Unknown, // the platform (or an older file) does not tell: null, Mesa's 0xFFFFFFFF, or absent
    None,    // absent as there is none: a limit the context lacks, or a section that is null
};
Told WhatIsTold(const FactsDocument& document, const QString& key);
// The same, where the key's fact in the document (or nullptr) is at hand.
Told WhatIsTold(const FactsDocument& document, QStringView key, const Fact* fact);

// The section above key that is null or missing in the document, and so
// leaves key untold; nullopt where every section above is there.
std::optional<QString> UntoldSection(const FactsDocument& document, QStringView key);

// The value as one line of JSON, with what input could hold escaped.
QString Shown(const QJsonValue& value);

// The platform a document was taken on ("surfaceless"), or "?" where it does not say.
QString PlatformOf(const FactsDocument& document);

// The lists a baseline's list of names may be met from where it names no one
// context or platform: the top-level extensions from any desktop profile's,
// egl.extensions from any EGL platform's; empty for any other key, which is
// met from its own list alone.
const QStringList& ListsMeeting(QStringView key);

// Whether an offered configuration has every column the needed one names: a
// size at least as large, every name of a list, any other value the same; the
// numbers of a table (id, visual_id, native_visual_id) are not weighed.
bool ConfigOffers(const QJsonObject& offered, const QJsonObject& needed);
