#include "CommonBaseline.h"

#include "GLVersion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {

// Facts in path order made into nested objects, each object built once: the
// facts from begin to end all have paths that go on at offset, and those of
// one section follow each other. No fact's
// path lies inside another's: the values kept (numbers, names, versions)
// have no keys of their own.
QJsonObject Nested(FactMap::const_iterator begin, FactMap::const_iterator end, qsizetype offset) {
    QJsonObject object;
    while (begin != end) {
        const QStringView rest = QStringView(begin->first).mid(offset);
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0) {
            object.insert(rest, begin->second.value);
            ++begin;
            continue;
        }
        const QStringView section = rest.left(dot + 1);
        const auto last = std::find_if(begin, end, [&](const FactMap::value_type& fact) {
            return !QStringView(fact.first).mid(offset).startsWith(section);
        });
        object.insert(section.chopped(1), Nested(begin, last, offset + dot + 1));
        begin = last;
    }
    return object;
}

// The weakest of the limit's values; nullopt where they cannot be weighed.
std::optional<QJsonValue> Weakest(const QString& key, const std::vector<QJsonValue>& values) {
    QJsonValue weakest = values.front();
    for (const QJsonValue& value : values) {
        const Better better = BetterLimit(key, weakest, value);
        if (better == Better::Unknown)
            return std::nullopt;
        if (better == Better::A)
            weakest = value;
        if (better != Better::Mixed)
            continue;
        // Value by value: each the weaker of the two, exactly as one of them has it.
        const LimitRow& row = *RowOf(key);
        const std::vector<QJsonValue> numbers = Numbers(weakest), other = Numbers(value);
        QJsonArray merged;
        for (size_t i = 0; i < numbers.size(); ++i) {
            const bool firstLower = CompareNumbers(numbers[i], other[i], &row) <= 0;
            const bool higherIsBetter = Direction(row, i) == LimitBetter::Higher;
            merged.append(firstLower == higherIsBetter ? numbers[i] : other[i]);
        }
        weakest = merged;
    }
    return weakest;
}

std::optional<QJsonValue> Lowest(const std::vector<QJsonValue>& values) {
    QJsonValue lowest = values.front();
    for (const QJsonValue& value : values) {
        if (!value.isString())
            return std::nullopt;
        if (HigherVersion(lowest, value) == Better::A)
            lowest = value;
    }
    return *GLVersionText(lowest.toString());
}

// The configurations of the first table that every other offers, without
// the numbers of the first's table.
QJsonArray CommonConfigs(const std::vector<QJsonValue>& tables) {
    QJsonArray common;
    for (const QJsonValue& config : tables.front().toArray()) {
        QJsonObject columns = config.toObject();
        for (const char* identity : {"id", "visual_id", "native_visual_id"})
            columns.remove(QLatin1String(identity));
        const auto offers = [&](const QJsonValue& table) {
            const QJsonArray configs = table.toArray();
            return std::any_of(configs.begin(), configs.end(), [&](const QJsonValue& offered) {
                return ConfigOffers(offered.toObject(), columns);
            });
        };
        if (!common.contains(columns) && std::all_of(tables.begin() + 1, tables.end(), offers))
            common.append(columns);
    }
    return common;
}

std::optional<QJsonValue> Common(const QString& key, const Fact& fact,
                                 const std::vector<QJsonValue>& values) {
    if (fact.row->type == FactType::Configs)
        return CommonConfigs(values);
    if (fact.row->type == FactType::OfferedList) {
        QStringList names = Names(values.front());
        for (auto value = values.begin() + 1; value != values.end(); ++value)
            names = Missing(names, Missing(names, Names(*value)));
        return QJsonArray::fromStringList(names);
    }
    switch (fact.Kind()) {
    case FactKind::Extensions: {
        // A list has every name it has: lists alike are their own common part.
        const auto alike = [&](const QJsonValue& value) { return value == values.front(); };
        if (std::all_of(values.begin() + 1, values.end(), alike))
            return values.front();
        QStringList names = Names(values.front());
        for (auto value = values.begin() + 1; value != values.end(); ++value)
            names = Missing(names, Missing(names, Names(*value)));
        return QJsonArray::fromStringList(names);
    }
    case FactKind::Limit:
        return Weakest(key, values);
    case FactKind::Version:
        return Lowest(values);
    case FactKind::Accelerated:
        for (const QJsonValue& value : values)
            if (value != QJsonValue(true))
                return std::nullopt;
        return QJsonValue(true);
    default:
        return std::nullopt;
    }
}

// Whether a baseline for every platform may need the document's fact.
bool Needable(const FactsDocument& document, const QString& key, const Fact& fact) {
    return fact.Offered() && fact.row->everywhere &&
           WhatIsTold(document, key, &fact) == Told::Value;
}

// The lists a baseline names by what any of several offers (egl.extensions:
// any EGL platform's), as the document's needable lists of each offer them
// together; a key none of whose lists the document can tell is left out.
FactMap ListsOfAny(const FactsDocument& document) {
    FactMap lists;
    for (const char* key : {"egl.extensions"}) {
        QStringList names;
        bool told = false;
        for (const QString& list : ListsMeeting(QString::fromLatin1(key)))
            if (const Fact* fact = Find(document, list); fact && Needable(document, list, *fact)) {
                names << Missing(Names(fact->value), names);
                told = true;
            }
        if (told)
            lists.emplace(QLatin1String(key),
                          Fact{QJsonArray::fromStringList(names), FindFactKey(key)});
    }
    return lists;
}

} // namespace

void RunningBaseline::Add(const FactsDocument& document) {
    const FactMap anyOf = ListsOfAny(document);
    const auto find = [&](const QString& key) {
        const auto list = anyOf.find(key);
        return list != anyOf.end() ? &list->second : Find(document, key);
    };
    if (!facts_) {
        facts_.emplace(anyOf);
        for (const auto& [key, fact] : document.facts) {
            if (!Needable(document, key, fact))
                continue;
            if (const std::optional<QJsonValue> common = Common(key, fact, {fact.value}))
                facts_->emplace(key, Fact{*common, fact.row});
        }
        return;
    }
    for (auto kept = facts_->begin(); kept != facts_->end();) {
        const Fact* other = find(kept->first);
        std::optional<QJsonValue> common;
        if (other && other->Kind() == kept->second.Kind() &&
            (anyOf.count(kept->first) || Needable(document, kept->first, *other)))
            common = Common(kept->first, kept->second, {kept->second.value, other->value});
        if (!common) {
            kept = facts_->erase(kept);
            continue;
        }
        kept->second.value = *std::move(common);
        ++kept;
    }
}

namespace {

QJsonObject BaselineOf(QJsonObject baseline) {
    baseline.insert("schema_version", kFactsSchemaVersion);
    return baseline;
}

} // namespace

QJsonObject RunningBaseline::Json() const {
    if (!facts_)
        return BaselineOf({});
    return BaselineOf(Nested(facts_->begin(), facts_->end(), 0));
}

QJsonObject CommonBaseline(const std::vector<FactsDocument>& documents) {
    RunningBaseline baseline;
    for (const FactsDocument& document : documents)
        baseline.Add(document);
    return baseline.Json();
}

std::string BaselineJson(const QJsonObject& baseline) {
    return PrintableJson(baseline);
}
