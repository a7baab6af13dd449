/*
 * Reduces the facts of several documents to one baseline that holds the weakest value of each
 * shared fact, as nested JSON. The first document added seeds the running facts with those a
 * baseline may need; each later one can only weaken a value or drop a key, so a dropped key never
 * comes back. Common settles the values by the fact's kind and drops what it cannot weigh. Json
 * then hands the dotted keys in sorted order to a PathTree, which builds the objects.
 */
#include "CommonBaseline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringTokenizer>
#include <utility>

namespace {

// Values by their paths, made into nested objects in one pass: each object
// is built once, whatever the number of keys in it.
struct PathTree {
    std::optional<QJsonValue> value;
    std::map<QString, PathTree> children;

    // "limits.a" and "limits.b" share one child "limits" with two children of its own. A node
    // given a value is a leaf: Json returns that value and leaves its children out.
    void Set(const QString& path, const QJsonValue& leaf) {
        PathTree* node = this;
        // The paths come sorted, so a new key mostly belongs at the end.
        for (const QStringView key : qTokenize(path, u'.'))
            node = &node->children.try_emplace(node->children.end(), key.toString())->second;
        node->value = leaf;
    }

    QJsonValue Json() const {
        if (value)
            return *value;
        QJsonObject object;
        for (const auto& [key, child] : children)
            object.insert(key, child.Json());
        return object;
    }
};

// The weakest of the limit's values; nullopt where they cannot be weighed.
std::optional<QJsonValue> Weakest(const QString& key, const std::vector<QJsonValue>& values) {
    // values must not be empty. The loop compares the first value with itself too, so even a
    // single value is dropped if BetterLimit cannot weigh it.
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
            // Where higher is better, 4 against 8 keeps 4; where lower is better, 1 against 2
            // keeps 2. The loop needs both values to hold equally many numbers.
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
    // The result is the version number taken from the string, not the whole string.
    return *VersionNumber(lowest.toString());
}

std::optional<QJsonValue> Common(const QString& key, FactKind kind,
                                 const std::vector<QJsonValue>& values) {
    switch (kind) {
    case FactKind::Extensions: {
        // Taking away twice leaves the intersection: for {a, b, c} and {b, c, d} the inner call
        // gives {a}, the outer {b, c}. No common name gives an empty array, not a dropped fact.
        QStringList names = Names(values.front());
        for (const QJsonValue& value : values)
            names = Missing(names, Missing(names, Names(value)));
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
    return fact.Offered() && fact.row->everywhere && WhatIsTold(document, key) == Told::Value;
}

} // namespace

void RunningBaseline::Add(const FactsDocument& document) {
    // No map yet means no document yet; an empty map means that nothing is left in common, and
    // must not be seeded again.
    if (!facts_) {
        facts_.emplace();
        for (const auto& [key, fact] : document.facts) {
            if (!Needable(document, key, fact))
                continue;
            if (const std::optional<QJsonValue> common = Common(key, fact.kind, {fact.value}))
                facts_->emplace_hint(facts_->end(), key,
                                     Fact{fact.group, fact.kind, *common, fact.row});
        }
        return;
    }
    // Erases while walking: erase returns the next iterator, and the kept branch steps on by
    // itself.
    for (auto it = facts_->begin(); it != facts_->end();) {
        const Fact* other = Find(document, it->first);
        std::optional<QJsonValue> common;
        if (other && other->kind == it->second.kind && Needable(document, it->first, *other))
            common = Common(it->first, it->second.kind, {it->second.value, other->value});
        if (common)
            (it++)->second.value = *common;
        else
            it = facts_->erase(it);
    }
}

void RunningBaseline::Add(FactsDocument&& document) {
    if (facts_)
        return Add(std::as_const(document));
    // Which facts are kept is asked of the whole document before any leaves it.
    std::vector<std::pair<FactMap::iterator, QJsonValue>> kept;
    for (auto it = document.facts.begin(); it != document.facts.end(); ++it) {
        if (!Needable(document, it->first, it->second))
            continue;
        if (std::optional<QJsonValue> common =
                Common(it->first, it->second.kind, {it->second.value}))
            kept.emplace_back(it, std::move(*common));
    }
    facts_.emplace();
    for (auto& [it, common] : kept) {
        // Moves the map node out, so key and fact are not copied; the other iterators in kept stay
        // valid. The document loses these facts.
        auto node = document.facts.extract(it);
        node.mapped().value = std::move(common);
        facts_->insert(facts_->end(), std::move(node));
    }
}

namespace {

QJsonObject BaselineOf(const PathTree& tree) {
    QJsonObject baseline = tree.Json().toObject();
    baseline.insert("schema_version", kFactsSchemaVersion);
    return baseline;
}

} // namespace

QJsonObject RunningBaseline::Json() const& {
    PathTree tree;
    if (facts_)
        for (const auto& [key, fact] : *facts_)
            tree.Set(key, fact.value);
    return BaselineOf(tree);
}

QJsonObject RunningBaseline::Json() && {
    PathTree tree;
    // Frees each fact as soon as it is in the tree, so the facts and their tree are not both held
    // in full.
    if (facts_)
        for (auto it = facts_->begin(); it != facts_->end(); it = facts_->erase(it))
            tree.Set(it->first, it->second.value);
    // Back to the state before the first document, so the next Add seeds anew.
    facts_.reset();
    return BaselineOf(tree);
}

QJsonObject CommonBaseline(const std::vector<FactsDocument>& documents) {
    RunningBaseline baseline;
    for (const FactsDocument& document : documents)
        baseline.Add(document);
    return baseline.Json();
}

std::string BaselineJson(const QJsonObject& baseline) {
    return QJsonDocument(baseline).toJson(QJsonDocument::Indented).toStdString();
}
