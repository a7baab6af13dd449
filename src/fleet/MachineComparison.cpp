/*
 * Compares two facts documents key by key and sorts what it finds into differences, extension
 * differences, values unknown on one side, and observations. Result merges the two ordered fact
 * maps and passes a key, with its fact or null for either side, to Key, which hands observed
 * facts, sections and extensions to their own methods. When a section is reported as a whole, its
 * key goes into skipped_ and the walk passes over the keys below it. This works because a
 * section's key comes before its own keys in the walk.
 */
#include "MachineComparison.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <set>
#include <utility>

namespace {

// A missing fact and a section given as null both count as no object.
bool IsObject(const Fact* fact) {
    return fact && fact->value.isObject();
}

// A section as the comparison shows it: a profile by its version.
std::optional<QJsonValue> SectionShown(const FactsDocument& document, const QString& key) {
    const Fact* section = Find(document, key);
    if (!section)
        return std::nullopt;
    // For "profiles.core", a "profiles.core.version" fact stands for the whole profile; without
    // one the section is shown in full.
    if (const Fact* version = Find(document, key + ".version");
        version && key.startsWith("profiles."))
        return version->value;
    return SectionValue(document, key);
}

// nullopt means that the key is absent; a fact whose value is JSON null gives an optional that
// holds null. Observed relies on the difference.
std::optional<QJsonValue> ValueOf(const Fact* fact) {
    return fact ? std::optional(fact->value) : std::nullopt;
}

// A fact's value, a section's whole as its file gives it.
std::optional<QJsonValue> WholeValueOf(const FactsDocument& document, const QString& key,
                                       const Fact* fact) {
    if (fact && fact->Kind() == FactKind::Section && fact->value.isObject())
        return SectionValue(document, key);
    return ValueOf(fact);
}

// The items of an array without one key: what each offers, not how this run
// saw it (an EGL device's in_use) or how the driver numbers it (a
// configuration's id).
QJsonValue Without(const QJsonValue& items, const char* key) {
    QJsonArray offered;
    for (const QJsonValue& item : items.toArray()) {
        QJsonObject object = item.toObject();
        object.remove(QLatin1String(key));
        offered.append(object);
    }
    return offered;
}

// The row of a decides for both sides. The order of the items still counts, as arrays are compared
// element by element.
bool SameValue(const Fact& a, const Fact& b) {
    if (a.row && a.row->type == FactType::Devices)
        return Without(a.value, "in_use") == Without(b.value, "in_use");
    if (a.row && a.row->type == FactType::Configs)
        return Without(a.value, "id") == Without(b.value, "id");
    return a.value == b.value;
}

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

FactsSource SourceOf(const FactsDocument& document) {
    // A missing fact, or one that is no string, such as null, gives nullopt rather than an empty
    // string.
    const auto text = [&](const char* key) -> std::optional<QString> {
        const Fact* fact = Find(document, key);
        if (!fact || !fact->value.isString())
            return std::nullopt;
        return fact->value.toString();
    };
    return {document.source, text("collection.host"), text("renderer"), text("collection.time")};
}

class Comparer {
  public:
    // Keeps references to both documents, so they must outlive the Comparer.
    Comparer(const FactsDocument& a, const FactsDocument& b)
        : a_(a), b_(b), comparison_{SourceOf(a), SourceOf(b), {}, {}, {}, {}} {}

    Comparison Result() {
        // Both in path order: each key of either file once, with its facts on both sides.
        auto a = a_.facts.begin(), b = b_.facts.begin();
        // A key on both sides sets inA and inB and advances both iterators; otherwise the smaller
        // key goes first, alone. With "a", "c" against "b", "c" the turns are a, b, then c with
        // both facts.
        while (a != a_.facts.end() || b != b_.facts.end()) {
            const bool inA = a != a_.facts.end() && (b == b_.facts.end() || a->first <= b->first);
            const bool inB = b != b_.facts.end() && (a == a_.facts.end() || b->first <= a->first);
            const QString& key = inA ? a->first : b->first;
            if (!InSkippedSection(key))
                Key(key, inA ? &a->second : nullptr, inB ? &b->second : nullptr);
            a = inA ? std::next(a) : a;
            b = inB ? std::next(b) : b;
        }
        const auto byGroup = [](const Difference& x, const Difference& y) {
            return x.group() < y.group();
        };
        // The sort is stable so that differences within a group stay in path order. The other
        // lists keep the order of the walk.
        if (!std::is_sorted(comparison_.differences.begin(), comparison_.differences.end(),
                            byGroup))
            std::stable_sort(comparison_.differences.begin(), comparison_.differences.end(),
                             byGroup);
        // Moves the result out, so Result is good for one call.
        return std::move(comparison_);
    }

  private:
    // Looks up the dotted prefixes short of the key itself: for "a.b.c" these are "a" and "a.b".
    bool InSkippedSection(const QString& key) const {
        if (skipped_.empty())
            return false;
        for (qsizetype dot = key.indexOf('.'); dot >= 0; dot = key.indexOf('.', dot + 1))
            if (skipped_.count(QStringView(key).left(dot)))
                return true;
        return false;
    }

    void Key(const QString& key, const Fact* factA, const Fact* factB) {
        // At least one fact is non-null, as the walk takes its keys from the maps. A's fact gives
        // the row and kind for both sides when A has the key.
        const Fact& fact = factA ? *factA : *factB;
        if (!fact.Offered())
            return Observed(key, fact, factA, factB);
        const FactKind kind = fact.Kind();
        const Told toldA = WhatIsTold(a_, key, factA), toldB = WhatIsTold(b_, key, factB);
        if (kind == FactKind::Section)
            return Section(key, fact, factA, factB, toldA, toldB);
        if (toldA == Told::Unknown || toldB == Told::Unknown) {
            // Unknown on both sides leaves nothing to tell; unknown on one, the entry carries just
            // the other side's value.
            if (toldA != toldB)
                comparison_.unknown.push_back(
                    {fact.row, key, kind, toldA == Told::Unknown ? std::nullopt : ValueOf(factA),
                     toldB == Told::Unknown ? std::nullopt : ValueOf(factB), Better::Neither});
            return;
        }
        if (kind == FactKind::Extensions)
            return Extensions(key, factA, factB);
        if (!factA || !factB) {
            // A limit one context lacks; a None section above is shown on its own.
            if (!UntoldSection(a_, key) && !UntoldSection(b_, key))
                comparison_.differences.push_back(
                    {fact.row, key, kind, ValueOf(factA), ValueOf(factB), Better::Neither});
            return;
        }
        if (SameValue(*factA, *factB))
            return;
        // Only limits and versions are ranked; other kinds that differ are recorded as Neither.
        const Better better = kind == FactKind::Limit ? BetterLimit(key, factA->value, factB->value)
                              : kind == FactKind::Version
                                  ? HigherVersion(factA->value, factB->value)
                                  : Better::Neither;
        if (kind == FactKind::Limit && better == Better::Neither)
            return; // the same value at the precision the GL gives it
        comparison_.differences.push_back(
            {fact.row, key, kind, factA->value, factB->value, better});
    }

    void Observed(const QString& key, const Fact& fact, const Fact* factA, const Fact* factB) {
        const bool section = fact.Kind() == FactKind::Section;
        // Two objects are not compared here: their keys come up later in the walk.
        if (section && IsObject(factA) && IsObject(factB))
            return;
        if (factA && factB && factA->value == factB->value)
            return;
        std::optional<QJsonValue> a =
            section && !IsObject(factA) ? std::nullopt : WholeValueOf(a_, key, factA);
        std::optional<QJsonValue> b =
            section && !IsObject(factB) ? std::nullopt : WholeValueOf(b_, key, factB);
        // If A has null and B lacks the key, both are nullopt until here; then a holds JSON null
        // and b stays empty, which tells them apart.
        if (!a && !b) { // a section that one side gives as null, the other not at all
            a = ValueOf(factA);
            b = ValueOf(factB);
        }
        comparison_.observed.push_back(
            {fact.row, key, fact.Kind(), std::move(a), std::move(b), Better::Neither});
        if (section && !fact.row->everywhere)
            return; // its keys are offered: each is told on one side, or on none
        if (section)
            skipped_.insert(key);
    }

    void Section(const QString& key, const Fact& fact, const Fact* factA, const Fact* factB,
                 Told toldA, Told toldB) {
        // Two objects are compared through their keys, and with an object on neither side there is
        // nothing to show.
        if (IsObject(factA) == IsObject(factB))
            return;
        // Done before the unknown case returns, so that the section's keys are not listed again
        // one by one in either outcome.
        skipped_.insert(key);
        if (toldA == Told::Unknown || toldB == Told::Unknown) {
            comparison_.unknown.push_back(
                {fact.row, key, fact.Kind(), IsObject(factA) ? SectionShown(a_, key) : std::nullopt,
                 IsObject(factB) ? SectionShown(b_, key) : std::nullopt, Better::Neither});
            return;
        }
        comparison_.differences.push_back(
            {fact.row, key, fact.Kind(), IsObject(factA) ? SectionShown(a_, key) : std::nullopt,
             IsObject(factB) ? SectionShown(b_, key) : std::nullopt, Better::Neither});
    }

    void Extensions(const QString& key, const Fact* factA, const Fact* factB) {
        if (factA->value == factB->value)
            return;
        const QStringList namesA = Names(factA->value), namesB = Names(factB->value);
        ExtensionDifference difference{key, Sorted(Missing(namesA, namesB)),
                                       Sorted(Missing(namesB, namesA))};
        // Unequal lists may still hold the same names in another order; then neither side has a
        // name of its own and no entry is made.
        if (!difference.onlyInA.isEmpty() || !difference.onlyInB.isEmpty())
            comparison_.extensions.push_back(difference);
    }

    const FactsDocument& a_;
    const FactsDocument& b_;
    Comparison comparison_;
    std::set<QString, PathOrder> skipped_; // sections shown as a whole: their keys are not
};

} // namespace

Comparison Compare(const FactsDocument& a, const FactsDocument& b) {
    return Comparer(a, b).Result();
}
