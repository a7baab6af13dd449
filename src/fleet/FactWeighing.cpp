/*
 * Weighs facts against each other for the code that compares, requires or merges them. Limits are
 * spread into lists of numbers; CompareNumbers orders each pair, and BetterLimit joins those
 * orders into one verdict by the limit's row. WhatIsTold separates a value from an unknown and
 * from a thing that is not there, and turns to the sections above a key where the key itself is
 * absent. ConfigOffers weighs framebuffer configurations column by column with the same number and
 * name helpers. No state is kept apart from constant tables.
 */
#include "FactWeighing.h"

#include "GLVersion.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace {

// A float limit's value as the driver's float has it.
double AtPrecision(const LimitRow* row, double value) {
    // A float 0.1 widened to double is about 0.100000001, not the 0.1 of a JSON text; taking both
    // sides through float makes them equal.
    return row && row->type == LimitType::Float ? static_cast<double>(static_cast<float>(value))
                                                : value;
}

// Whether the value is a whole number that a qint64 holds exactly.
bool IsInteger(const QJsonValue& value) {
    // toInteger gives its argument back where the value is no integer: 1.5 yields 0 and 1, which
    // differ, while 7 yields 7 twice. With a single call, a real 0 could not be told from the
    // fallback.
    return value.toInteger(0) == value.toInteger(1);
}

} // namespace

const Fact* Find(const FactsDocument& document, QStringView key) {
    // The pointer returned leads into the document's own map, so it must not outlive the document
    // or the fact.
    const auto fact = document.facts.find(key);
    return fact == document.facts.end() ? nullptr : &fact->second;
}

std::vector<QString> SectionsAbove(const QString& key) {
    std::vector<QString> sections;
    // Each search starts one past the last dot, so the key's own last part is never included; a
    // key without a dot gives an empty list.
    for (qsizetype dot = key.indexOf('.'); dot >= 0; dot = key.indexOf('.', dot + 1))
        sections.push_back(key.left(dot));
    return sections;
}

LimitBetter Direction(const LimitRow& row, size_t i) {
    if (row.better != LimitBetter::Wider)
        return row.better;
    return i == 0 ? LimitBetter::Lower : LimitBetter::Higher;
}

int CompareNumbers(const QJsonValue& a, const QJsonValue& b, const LimitRow* row) {
    // A double cannot hold each integer above 2^53: 9007199254740993 would come out equal to
    // 9007199254740992. Only where one side is no integer do both go through double.
    if (IsInteger(a) && IsInteger(b)) {
        const qint64 x = a.toInteger(), y = b.toInteger();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const double x = AtPrecision(row, a.toDouble()), y = AtPrecision(row, b.toDouble());
    return x < y ? -1 : x > y ? 1 : 0;
}

std::vector<QJsonValue> Numbers(const QJsonValue& value) {
    // A lone value becomes a list of one, so callers go through positions without asking which
    // shape the limit has.
    if (!value.isArray())
        return {value};
    std::vector<QJsonValue> numbers;
    for (const QJsonValue& number : value.toArray())
        numbers.push_back(number);
    return numbers;
}

Better BetterLimit(const QString& key, const QJsonValue& a, const QJsonValue& b) {
    const LimitRow* row = RowOf(key);
    const std::vector<QJsonValue> numbersA = Numbers(a), numbersB = Numbers(b);
    // Without a row there is no direction, and with different lengths no pairing; such values can
    // only be found equal or not weighable.
    if (!row || numbersA.size() != numbersB.size()) {
        bool same = numbersA.size() == numbersB.size();
        for (size_t i = 0; same && i < numbersA.size(); ++i)
            same = CompareNumbers(numbersA[i], numbersB[i], row) == 0;
        return same ? Better::Neither : Better::Unknown;
    }
    bool aBetter = false, bBetter = false;
    for (size_t i = 0; i < numbersA.size(); ++i) {
        // a wins a position where it is larger and higher is better, or smaller and lower is
        // better. For a range, [1, 64] against [2, 128]: a wins the first position, b the second,
        // and the result is Mixed.
        const int order = CompareNumbers(numbersA[i], numbersB[i], row);
        if (order == 0)
            continue;
        ((order > 0) == (Direction(*row, i) == LimitBetter::Higher) ? aBetter : bBetter) = true;
    }
    if (aBetter && bBetter)
        return Better::Mixed;
    return aBetter ? Better::A : bBetter ? Better::B : Better::Neither;
}

Better HigherVersion(const QJsonValue& a, const QJsonValue& b) {
    const std::optional<QString> numberA = GLVersionText(a.toString());
    const std::optional<QString> numberB = GLVersionText(b.toString());
    // Neither therefore means not only equal versions but also text in which no version number is
    // found.
    if (!numberA || !numberB)
        return Better::Neither;
    const int order = CompareVersionNumbers(*numberA, *numberB);
    return order > 0 ? Better::A : order < 0 ? Better::B : Better::Neither;
}

QStringList Names(const QJsonValue& extensions) {
    QStringList names;
    for (const QJsonValue& name : extensions.toArray())
        names << name.toString();
    return names;
}

QStringList Missing(const QStringList& names, const QStringList& from) {
    // Applied twice this gives what two lists share: Missing(a, Missing(a, b)) keeps the names of
    // a that b has too, in a's order.
    const QSet<QString> present(from.begin(), from.end());
    QStringList missing;
    for (const QString& name : names)
        if (!present.contains(name))
            missing << name;
    return missing;
}

std::optional<QString> UntoldSection(const FactsDocument& document, QStringView key) {
    // Goes from the outermost section inwards and stops at the first gap: with a null "profiles",
    // "profiles.core.version" yields "profiles", and "profiles.core" is not looked up.
    for (qsizetype dot = key.indexOf('.'); dot >= 0; dot = key.indexOf('.', dot + 1)) {
        const QStringView section = key.left(dot);
        const Fact* fact = Find(document, section);
        if (!fact || !fact->value.isObject())
            return section.toString();
    }
    return std::nullopt;
}

Told WhatIsTold(const FactsDocument& document, const QString& key) {
    return WhatIsTold(document, key, Find(document, key));
}

Told WhatIsTold(const FactsDocument& document, QStringView key, const Fact* fact) {
    if (fact) {
        const FactKey* row = fact->row;
        // What a null says depends on the row: that there is none, or, also for a fact without a
        // row, that nobody knows.
        if (fact->value.isNull())
            return row && row->null == NullMeans::None ? Told::None : Told::Unknown;
        if (row && row->type == FactType::Id && IsInteger(fact->value) &&
            fact->value.toInteger() == kUnknownId)
            return Told::Unknown;
        return Told::Value;
    }
    // The outermost gap decides. A section that is missing has no fact and gives Unknown; one that
    // is null gives None if its row says so.
    if (const std::optional<QString> section = UntoldSection(document, key)) {
        const Fact* fact = Find(document, *section);
        return fact && fact->row && fact->row->null == NullMeans::None ? Told::None : Told::Unknown;
    }
    // Inside limits that are there, a limit that is not is one the context lacks.
    const qsizetype dot = key.lastIndexOf('.');
    const FactKey* parent = dot < 0 ? nullptr : FindFactKey(key.left(dot));
    return parent && parent->type == FactType::Limits ? Told::None : Told::Unknown;
}

QString Shown(const QJsonValue& value) {
    return Printable(CompactJson(value));
}

QString PlatformOf(const FactsDocument& document) {
    const Fact* platform = Find(document, "platform");
    return platform && platform->value.isString() ? Printable(platform->value.toString())
                                                  : QStringLiteral("?");
}

const QStringList& ListsMeeting(QStringView key) {
    static const QStringList desktop{"extensions", "profiles.compatibility.extensions",
                                     "profiles.core.extensions"};
    static const QStringList egl{"egl.platforms.x11.extensions", "egl.platforms.wayland.extensions",
                                 "egl.platforms.gbm.extensions",
                                 "egl.platforms.surfaceless.extensions",
                                 "egl.platforms.device.extensions"};
    static const QStringList none;
    // The core profile's own list is not among these keys: it gets the empty list and is met from
    // itself alone.
    if (key == u"extensions" || key == u"profiles.compatibility.extensions")
        return desktop;
    return key == u"egl.extensions" ? egl : none;
}

namespace {

// Columns of which a configuration with more is as good: sizes and samples.
bool AtLeastColumn(const QString& column) {
    static const QSet<QString> columns{"buffer_size", "red",           "green",      "blue",
                                       "alpha",       "aux_buffers",   "depth",      "stencil",
                                       "accum_red",   "accum_green",   "accum_blue", "accum_alpha",
                                       "samples",     "sample_buffers"};
    return columns.contains(column);
}

// Columns that number a configuration in this run's table: another
// machine's (or another driver's) numbers say nothing of what it offers.
bool IdentityColumn(const QString& column) {
    return column == "id" || column == "visual_id" || column == "native_visual_id";
}

// Whether a configuration's column offers what a baseline's asks: at least
// its size, every name of a list, or the same value.
bool ColumnOffers(const QString& column, const QJsonValue& offered, const QJsonValue& needed) {
    if (IdentityColumn(column))
        return true;
    // Where either side is no number, a size column falls through to the plain comparison below.
    if (AtLeastColumn(column) && offered.isDouble() && needed.isDouble())
        return CompareNumbers(offered, needed, nullptr) >= 0;
    if (needed.isArray())
        return offered.isArray() && Missing(Names(needed), Names(offered)).isEmpty();
    // A column the offered configuration lacks is Undefined here, which differs from every JSON
    // value, null included.
    return offered == needed;
}

} // namespace

bool ConfigOffers(const QJsonObject& offered, const QJsonObject& needed) {
    // Only the needed columns are walked: extra offered ones do not matter, and an empty needed
    // object is met by any configuration.
    for (auto column = needed.begin(); column != needed.end(); ++column)
        if (!ColumnOffers(column.key(), offered.value(column.key()), column.value()))
            return false;
    return true;
}
