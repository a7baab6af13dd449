/*
 * Compares the facts of two machines, checks one machine against a baseline, and works out the
 * baseline that several machines share. Compare fills a Comparison, which ComparisonText and
 * ComparisonJson then write out; Shortfalls gives the lines that VerdictJson takes.
 * RunningBaseline takes one document at a time and narrows what it holds. All three jobs judge
 * limits through BetterLimit and versions through HigherVersion, so a change to either shifts
 * every result. Facts are matched by dotted keys, and a section sorts ahead of the keys in it,
 * which Compare depends on.
 */
#include "MachineComparison.h"

#include "LimitTable.h"
#include "Messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <set>

namespace {

template <typename... Arguments> QString Tr(const char* sourceText, const Arguments&... arguments) {
    return Translated("MachineComparison", sourceText, arguments...);
}

using Facts = std::map<QString, Fact>;

const Fact* Find(const FactsDocument& document, const QString& key) {
    const auto fact = document.facts.find(key);
    return fact == document.facts.end() ? nullptr : &fact->second;
}

// The paths of the sections a key lies in, the outermost first:
// "profiles.core.version" lies in "profiles" and "profiles.core".
std::vector<QString> SectionsAbove(const QString& key) {
    std::vector<QString> sections;
    for (qsizetype dot = key.indexOf('.'); dot >= 0; dot = key.indexOf('.', dot + 1))
        sections.push_back(key.left(dot));
    return sections;
}

// The added dot keeps "profiles2.x" from counting as under "profiles"; a section is not under
// itself either.
bool IsUnder(const QString& key, const QString& section) {
    return key.startsWith(section + '.');
}

// A single number becomes a list of one, so plain limits and ranges go through the same loops.
// Anything that is not a number reads as 0.
std::vector<double> Numbers(const QJsonValue& value) {
    if (!value.isArray())
        return {value.toDouble()};
    std::vector<double> numbers;
    for (const QJsonValue& number : value.toArray())
        numbers.push_back(number.toDouble());
    return numbers;
}

// Only the last part of the key counts: "limits.max_lights" finds the row "max_lights". The result
// is nullptr for a limit the table does not hold.
const LimitRow* RowOf(const QString& key) {
    return FindLimit(key.section('.', -1).toStdString());
}

// Which way value i of a limit is better: the first of a [smallest,
// largest] range lower, the second higher.
LimitBetter Direction(const LimitRow& row, size_t i) {
    if (row.better != LimitBetter::Wider)
        return row.better;
    return i == 0 ? LimitBetter::Lower : LimitBetter::Higher;
}

// A value at the precision the GL gives it: a float limit's 0.1 is the
// 0.10000000149011612 that the driver's 0.1f reads as.
double AtPrecision(const LimitRow& row, double value) {
    return row.type == LimitType::Float ? static_cast<double>(static_cast<float>(value)) : value;
}

// Weighs the values one by one and sums up. For a Wider row, [1, 10] against [0.5, 8] is Mixed: B
// reaches lower, A reaches higher. Without a row, or with lists of different length, the direction
// cannot be told, so equal numbers give Neither and others Unknown.
Better BetterLimit(const QString& key, const QJsonValue& a, const QJsonValue& b) {
    const LimitRow* row = RowOf(key);
    const std::vector<double> numbersA = Numbers(a), numbersB = Numbers(b);
    if (!row || numbersA.size() != numbersB.size())
        return numbersA == numbersB ? Better::Neither : Better::Unknown;
    bool aBetter = false, bBetter = false;
    for (size_t i = 0; i < numbersA.size(); ++i) {
        const double numberA = AtPrecision(*row, numbersA[i]);
        const double numberB = AtPrecision(*row, numbersB[i]);
        if (numberA == numberB)
            continue;
        // A side wins where "A is higher" agrees with "higher is better". For a Lower row with
        // 0.125 in A and 1 in B both are false, so they agree and A is better.
        const bool aHigher = numberA > numberB;
        (aHigher == (Direction(*row, i) == LimitBetter::Higher) ? aBetter : bBetter) = true;
    }
    if (aBetter && bBetter)
        return Better::Mixed;
    return aBetter ? Better::A : bBetter ? Better::B : Better::Neither;
}

// Neither stands for equal numbers and also for a text in which no number is found, so it is no
// proof that the versions are equal.
Better HigherVersion(const QJsonValue& a, const QJsonValue& b) {
    const std::optional<QString> numberA = VersionNumber(a.toString());
    const std::optional<QString> numberB = VersionNumber(b.toString());
    if (!numberA || !numberB)
        return Better::Neither;
    const int order = CompareVersionNumbers(*numberA, *numberB);
    return order > 0 ? Better::A : order < 0 ? Better::B : Better::Neither;
}

Better BetterOf(const QString& key, FactKind kind, const QJsonValue& a, const QJsonValue& b) {
    if (kind == FactKind::Limit)
        return BetterLimit(key, a, b);
    if (kind == FactKind::Version)
        return HigherVersion(a, b);
    return Better::Neither;
}

// A section as the comparison shows it: a profile by its version.
std::optional<QJsonValue> SectionShown(const FactsDocument& document, const QString& key) {
    const Fact* section = Find(document, key);
    if (!section)
        return std::nullopt;
    // "profiles.core" is shown as the value of "profiles.core.version". "profiles" is not under
    // itself and keeps its own value.
    if (const Fact* version = Find(document, key + ".version"); version && IsUnder(key, "profiles"))
        return version->value;
    return section->value;
}

// An absent section and one recorded as null both count as not there.
bool IsObject(const Fact* fact) {
    return fact && fact->value.isObject();
}

QStringList Names(const QJsonValue& extensions) {
    QStringList names;
    for (const QJsonValue& name : extensions.toArray())
        names << name.toString();
    return names;
}

// Keeps the order of names, which Common relies on for a steady order of extensions.
QStringList Missing(const QStringList& names, const QStringList& from) {
    const std::set<QString> present(from.begin(), from.end());
    QStringList missing;
    for (const QString& name : names)
        if (!present.count(name))
            missing << name;
    return missing;
}

// The set is sorted, and a prefix sorts first, so "profiles.core" comes before
// "profiles.core.version".
std::set<QString> AllKeys(const FactsDocument& a, const FactsDocument& b) {
    std::set<QString> keys;
    for (const auto& [key, fact] : a.facts)
        keys.insert(key);
    for (const auto& [key, fact] : b.facts)
        keys.insert(key);
    return keys;
}

} // namespace

Comparison Compare(const FactsDocument& a, const FactsDocument& b) {
    Comparison comparison{a.source, b.source, {}, {}, {}};
    std::set<QString> sectionsOnOneSide;
    for (const QString& key : AllKeys(a, b)) {
        // A section that one side lacks is reported once, and the keys in it are then skipped.
        // This works only because the section itself has been visited before them.
        const std::vector<QString> above = SectionsAbove(key);
        if (std::any_of(above.begin(), above.end(), [&](const QString& section) {
                return sectionsOnOneSide.count(section) > 0;
            }))
            continue;
        const Fact* factA = Find(a, key);
        const Fact* factB = Find(b, key);
        // The key came from one of the two documents, so at least one pointer is set. Where both
        // are, A's kind and group decide.
        const Fact& fact = factA ? *factA : *factB;
        if (fact.kind == FactKind::Extensions) {
            const QStringList namesA = factA ? Names(factA->value) : QStringList();
            const QStringList namesB = factB ? Names(factB->value) : QStringList();
            comparison.onlyInA = Missing(namesA, namesB);
            comparison.onlyInB = Missing(namesB, namesA);
        } else if (fact.kind == FactKind::Section) {
            // With the section on both sides, its keys are compared on their own, so the section
            // adds no line. With an object on neither side there is nothing to tell either.
            if (IsObject(factA) == IsObject(factB))
                continue;
            sectionsOnOneSide.insert(key);
            comparison.differences.push_back(
                {fact.group, key, fact.kind, IsObject(factA) ? SectionShown(a, key) : std::nullopt,
                 IsObject(factB) ? SectionShown(b, key) : std::nullopt, Better::Neither});
        } else if (!factA || !factB) {
            comparison.differences.push_back(
                {fact.group, key, fact.kind, factA ? std::optional(factA->value) : std::nullopt,
                 factB ? std::optional(factB->value) : std::nullopt, Better::Neither});
        } else if (factA->value != factB->value) {
            const Better better = BetterOf(key, fact.kind, factA->value, factB->value);
            // A file's 0.1 and a driver's 0.10000000149011612 differ as JSON but are one float, so
            // BetterLimit gives Neither.
            if (fact.kind == FactKind::Limit && better == Better::Neither)
                continue; // the same value at the precision the GL gives it
            comparison.differences.push_back(
                {fact.group, key, fact.kind, factA->value, factB->value, better});
        }
    }
    // Brings each group together, as ComparisonText needs to print a heading once. The stable sort
    // keeps the keys in order within a group.
    std::stable_sort(comparison.differences.begin(), comparison.differences.end(),
                     [](const Difference& x, const Difference& y) { return x.group < y.group; });
    return comparison;
}

namespace {

QString Heading(FactGroup group) {
    switch (group) {
    case FactGroup::Device:
        return Tr("Device and driver:");
    case FactGroup::Versions:
        return Tr("Versions:");
    case FactGroup::Limits:
        return Tr("Limits:");
    default:
        return Tr("Framebuffer granted:");
    }
}

// The notes start with a space because they are appended straight to the line. Values that differ
// with no better side get no note.
QString Note(const Difference& difference) {
    const bool version = difference.kind == FactKind::Version;
    switch (difference.better) {
    case Better::A:
        return version ? Tr(" (higher in A)") : Tr(" (better in A)");
    case Better::B:
        return version ? Tr(" (higher in B)") : Tr(" (better in B)");
    case Better::Mixed:
        return Tr(" (some values better in A, some in B)");
    case Better::Unknown:
        return Tr(" (which is better is unknown)");
    default:
        return {};
    }
}

// A value read from a file as a line of text shows it.
QString Shown(const QJsonValue& value) {
    return Printable(CompactJson(value));
}

// "only in A (value)", or the two values side by side.
QString DifferenceLine(const Difference& difference) {
    // A section's value goes into the line only if it is a string, such as a profile's version; an
    // object would put its whole JSON there. At least one side must hold a value, as Compare
    // ensures.
    const bool shownValue = difference.kind != FactKind::Section ||
                            (difference.a ? difference.a : difference.b)->isString();
    const QString key = Printable(difference.key);
    if (!difference.b)
        return shownValue ? Tr("%1: only in A (%2)", key, Shown(*difference.a))
                          : Tr("%1: only in A", key);
    if (!difference.a)
        return shownValue ? Tr("%1: only in B (%2)", key, Shown(*difference.b))
                          : Tr("%1: only in B", key);
    return Tr("%1: A %2, B %3", key, Shown(*difference.a), Shown(*difference.b)) + Note(difference);
}

void AppendList(QStringList& lines, const QString& heading, const QStringList& names) {
    if (names.isEmpty())
        return;
    lines << heading;
    for (const QString& name : names)
        lines << "  " + Printable(name);
}

// nullptr for Neither makes DifferenceJson leave out the "better" key.
const char* BetterName(Better better) {
    switch (better) {
    case Better::A:
        return "a";
    case Better::B:
        return "b";
    case Better::Mixed:
        return "mixed";
    case Better::Unknown:
        return "unknown";
    default:
        return nullptr;
    }
}

const char* GroupKey(FactGroup group) {
    switch (group) {
    case FactGroup::Device:
        return "device";
    case FactGroup::Versions:
        return "versions";
    case FactGroup::Limits:
        return "limits";
    default:
        return "framebuffer";
    }
}

// A side without a value gets no key at all, so a null under "a" or "b" is a value recorded as
// null.
QJsonObject DifferenceJson(const Difference& difference) {
    QJsonObject entry{{"key", difference.key}};
    if (difference.a)
        entry["a"] = *difference.a;
    if (difference.b)
        entry["b"] = *difference.b;
    if (const char* better = BetterName(difference.better))
        entry["better"] = better;
    return entry;
}

} // namespace

std::string ComparisonText(const Comparison& comparison) {
    if (comparison.Same())
        return {};
    QStringList lines{"A: " + Printable(comparison.a), "B: " + Printable(comparison.b)};
    std::optional<FactGroup> group;
    bool extensionsDone = false;
    // The extension lists are kept apart from the differences, so they have to be fitted in at
    // their group's place. They go ahead of the first difference whose group sorts after
    // Extensions, or at the end if there is none. The order of the FactGroup values therefore sets
    // the order of the text.
    auto appendExtensions = [&] {
        AppendList(lines, Tr("Extensions only in A:"), comparison.onlyInA);
        AppendList(lines, Tr("Extensions only in B:"), comparison.onlyInB);
        extensionsDone = true;
    };
    for (const Difference& difference : comparison.differences) {
        if (!extensionsDone && difference.group > FactGroup::Extensions)
            appendExtensions();
        // group starts out empty and so differs from any value, which gives the first difference
        // its heading too.
        if (group != difference.group)
            lines << Heading(difference.group);
        group = difference.group;
        lines << "  " + DifferenceLine(difference);
    }
    if (!extensionsDone)
        appendExtensions();
    return MessageText(lines.join('\n') + '\n');
}

std::string ComparisonJson(const Comparison& comparison, bool bIsThisMachine) {
    QJsonObject groups;
    // Each of these groups gets an array, empty where nothing differs, so its key is there in any
    // case.
    for (FactGroup group :
         {FactGroup::Device, FactGroup::Versions, FactGroup::Limits, FactGroup::Framebuffer}) {
        // Differences come by group: each group's are one run of them.
        QJsonArray entries;
        for (const Difference& difference : comparison.differences)
            if (difference.group == group)
                entries.append(DifferenceJson(difference));
        groups[GroupKey(group)] = entries;
    }
    groups["extensions"] =
        QJsonObject{{"only_in_a", QJsonArray::fromStringList(comparison.onlyInA)},
                    {"only_in_b", QJsonArray::fromStringList(comparison.onlyInB)}};
    groups["a"] = comparison.a;
    // With bIsThisMachine set, "b" is null and comparison.b is not written.
    groups["b"] = bIsThisMachine ? QJsonValue(QJsonValue::Null) : QJsonValue(comparison.b);
    groups["same"] = comparison.Same();
    return QJsonDocument(groups).toJson(QJsonDocument::Indented).toStdString();
}

namespace {

// "<key> is <offered>; the baseline needs <needed> ..." as the limit's direction has it.
QString ShortLimitLine(const LimitRow* row, bool severalValues, const QString& key,
                       const QString& offered, const QString& needed) {
    const QString shownKey = Printable(key);
    if (!row)
        return Tr("%1 is %2; the baseline needs exactly %3 (which is better is unknown)", shownKey,
                  offered, needed);
    if (row->better == LimitBetter::Higher && !severalValues)
        return Tr("%1 is %2; the baseline needs at least %3", shownKey, offered, needed);
    if (row->better == LimitBetter::Lower && !severalValues)
        return Tr("%1 is %2; the baseline needs at most %3", shownKey, offered, needed);
    // Left over are ranges and other limits with several values, where "at least" or "at most"
    // would not suit a whole list.
    return Tr("%1 is %2; the baseline needs %3 or better", shownKey, offered, needed);
}

// Checks the machine's facts against a baseline's, one shortfall a line.
class Requirement {
  public:
    // Both documents are kept by reference and must outlive the object. Check() is meant to run
    // once for each object, since lines_ and reportedSections_ are not cleared between runs.
    Requirement(const FactsDocument& baseline, const FactsDocument& machine)
        : baseline_(baseline), machine_(machine) {}

    QStringList Check() {
        for (const auto& [key, fact] : baseline_.facts)
            Check(key, fact);
        return lines_;
    }

  private:
    void Check(const QString& key, const Fact& needed) {
        switch (needed.kind) {
        case FactKind::Extensions:
            return Extensions(needed.value);
        case FactKind::Limit:
            return Limit(key, needed.value);
        case FactKind::Version:
            return Version(key, needed.value);
        case FactKind::Accelerated:
            return Accelerated(key, needed.value);
        default:
            return; // what a machine is, not what it offers
        }
    }

    void Extensions(const QJsonValue& needed) {
        // A machine that has no "extensions" fact is taken to offer none, so each needed name gets
        // a line.
        const Fact* offered = Find(machine_, "extensions");
        for (const QString& name :
             Missing(Names(needed), offered ? Names(offered->value) : QStringList()))
            lines_ << Tr("extension %1 is missing", Printable(name));
    }

    // The machine's fact, or nullptr after saying it has none.
    const Fact* Offered(const QString& key, const QJsonValue& needed) {
        // A fact recorded as null counts as not reported.
        if (const Fact* fact = Find(machine_, key); fact && !fact->value.isNull())
            return fact;
        // Looks for the outermost section that the baseline has and the machine lacks. If the
        // machine has "profiles" but not "profiles.core", the loop passes over the first and
        // reports the second.
        for (const QString& section : SectionsAbove(key)) {
            const Fact* fact = Find(baseline_, section);
            if (!fact || fact->kind != FactKind::Section || IsObject(Find(machine_, section)))
                continue;
            // insert tells whether the section is new, so only the first needed key in it gets a
            // line. The later ones still return nullptr and add nothing, which keeps one missing
            // profile from filling the list.
            if (reportedSections_.insert(section).second)
                lines_ << Tr("%1 is missing here; the baseline needs %2 %3", Printable(section),
                             Printable(key), Shown(needed));
            return nullptr;
        }
        lines_ << Tr("%1 is not reported here; the baseline needs %2", Printable(key),
                     Shown(needed));
        return nullptr;
    }

    void Limit(const QString& key, const QJsonValue& needed) {
        const Fact* offered = Offered(key, needed);
        if (!offered)
            return;
        // The baseline stands as A here, so Neither and B mean that the machine is good enough.
        // Mixed falls short: for a needed range of [1, 10], an offer of [0.5, 8] does not reach
        // 10. Unknown falls short too, as nothing shows that the offer is enough.
        const Better better = BetterLimit(key, needed, offered->value);
        if (better == Better::Neither || better == Better::B)
            return;
        lines_ << ShortLimitLine(RowOf(key), needed.isArray(), key, Shown(offered->value),
                                 Shown(needed));
    }

    void Version(const QString& key, const QJsonValue& needed) {
        // A null version in the baseline asks for nothing, and ScopeOf leaves it out of its count
        // in the same way.
        if (needed.isNull())
            return;
        const Fact* offered = Offered(key, needed);
        if (offered && HigherVersion(needed, offered->value) == Better::A)
            lines_ << Tr("%1 is %2; the baseline needs %3 or higher", Printable(key),
                         Shown(offered->value), Shown(needed));
    }

    void Accelerated(const QString& key, const QJsonValue& needed) {
        // Only true is a demand; a baseline that says false or null is met by any machine.
        if (needed != QJsonValue(true))
            return;
        const Fact* offered = Find(machine_, key);
        if (!offered || offered->value != QJsonValue(true))
            lines_ << Tr("%1 is %2; the baseline needs true", Printable(key),
                         offered ? Shown(offered->value) : Tr("not reported"));
    }

    const FactsDocument& baseline_;
    const FactsDocument& machine_;
    QStringList lines_;
    std::set<QString> reportedSections_;
};

// Values by their paths, made into nested objects in one pass: each object
// is built once, whatever the number of keys in it.
struct PathTree {
    std::optional<QJsonValue> value;
    std::map<QString, PathTree> children;

    void Set(const QString& path, const QJsonValue& leaf) {
        PathTree* node = this;
        // Nodes missing on the way are created, so the paths may come in any order.
        for (const QString& key : path.split('.'))
            node = &node->children[key];
        node->value = leaf;
    }

    QJsonValue Json() const {
        // A node's own value hides its children. A stored section would thus swallow the keys in
        // it; Common gives no value for Section facts, so RunningBaseline holds none.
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
    // There must be at least one value. The first is also weighed against itself, which gives
    // Neither even for a limit without a row, so a lone unknown limit is kept.
    QJsonValue weakest = values.front();
    for (const QJsonValue& value : values) {
        const Better better = BetterLimit(key, weakest, value);
        // Numbers that differ without a known direction have no weaker side, and the limit drops
        // out of the baseline.
        if (better == Better::Unknown)
            return std::nullopt;
        if (better == Better::A)
            weakest = value;
        if (better != Better::Mixed)
            continue;
        // Value by value: each the weaker of the two.
        const LimitRow& row = *RowOf(key);
        // For [1, 10] and [0.5, 8] this gives [1, 8], the range both machines cover. Mixed comes
        // only from limits that have a row and lists of equal length, so the row pointer and
        // other[i] are valid.
        std::vector<double> numbers = Numbers(weakest);
        const std::vector<double> other = Numbers(value);
        QJsonArray merged;
        for (size_t i = 0; i < numbers.size(); ++i)
            merged.append(Direction(row, i) == LimitBetter::Higher
                              ? std::min(numbers[i], other[i])
                              : std::max(numbers[i], other[i]));
        weakest = merged;
    }
    return weakest;
}

std::optional<QJsonValue> Lowest(const std::vector<QJsonValue>& values) {
    QJsonValue lowest = values.front();
    for (const QJsonValue& value : values) {
        // One machine without a version text, such as a null, leaves no version they all offer.
        if (!value.isString())
            return std::nullopt;
        if (HigherVersion(lowest, value) == Better::A)
            lowest = value;
    }
    return *VersionNumber(lowest.toString());
}

// What the machines all offer for one key; nullopt takes the key out of the baseline. Device facts
// and other kinds not named here end that way, since they demand nothing.
std::optional<QJsonValue> Common(const QString& key, FactKind kind,
                                 const std::vector<QJsonValue>& values) {
    switch (kind) {
    case FactKind::Extensions: {
        QStringList names = Names(values.front());
        // Taking away what the other list lacks leaves the names in both: from a, b, c and b, c, d
        // the inner call gives a, the outer b, c. An empty result stays as an empty array.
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

} // namespace

QStringList Shortfalls(const FactsDocument& baseline, const FactsDocument& machine) {
    return Requirement(baseline, machine).Check();
}

// Counts only what Requirement checks, so null versions and an accelerated value other than true
// are left out. Extensions count by name, not as one fact.
BaselineScope ScopeOf(const FactsDocument& baseline) {
    BaselineScope scope;
    for (const auto& [key, fact] : baseline.facts) {
        if (fact.kind == FactKind::Extensions)
            scope.extensions += int(Names(fact.value).size());
        else if (fact.kind == FactKind::Limit)
            ++scope.limits;
        else if (fact.kind == FactKind::Version && !fact.value.isNull())
            ++scope.versions;
        else if (fact.kind == FactKind::Accelerated && fact.value == QJsonValue(true))
            scope.accelerated = true;
    }
    return scope;
}

// Says that the baseline is met without checking it, so it is to be called only when Shortfalls
// came back empty.
QString MetLine(const FactsDocument& baseline) {
    const BaselineScope scope = ScopeOf(baseline);
    const QString source = Printable(baseline.source);
    if (scope.accelerated)
        return Tr("%1 is met: %2 extensions, %3 limits, %4 versions and accelerated rendering "
                  "checked",
                  source, scope.extensions, scope.limits, scope.versions);
    return Tr("%1 is met: %2 extensions, %3 limits and %4 versions checked", source,
              scope.extensions, scope.limits, scope.versions);
}

// "met" rests on the list alone, so the shortfalls must come from a check against this same
// baseline.
std::string VerdictJson(const FactsDocument& baseline, const QStringList& shortfalls) {
    const BaselineScope scope = ScopeOf(baseline);
    QJsonArray entries;
    for (const QString& line : shortfalls)
        entries.append(QJsonObject{{"message", line}});
    const QJsonObject verdict{{"baseline", baseline.source},
                              {"met", shortfalls.isEmpty()},
                              {"checked", QJsonObject{{"extensions", scope.extensions},
                                                      {"limits", scope.limits},
                                                      {"versions", scope.versions},
                                                      {"accelerated", scope.accelerated}}},
                              {"shortfalls", entries}};
    return QJsonDocument(verdict).toJson(QJsonDocument::Indented).toStdString();
}

void RunningBaseline::Add(const FactsDocument& document) {
    // Having no facts_ yet differs from having an empty map: once the machines share nothing, a
    // further document must not start the baseline anew.
    if (!facts_) {
        facts_.emplace();
        // The first document goes through Common as well, alone, so that kinds which demand
        // nothing are dropped from the start.
        for (const auto& [key, fact] : document.facts)
            if (const std::optional<QJsonValue> common = Common(key, fact.kind, {fact.value}))
                facts_->emplace_hint(facts_->end(), key, Fact{fact.group, fact.kind, *common});
        return;
    }
    // Later documents can only narrow the baseline: a key the first one lacked is never added. A
    // key that is missing here, or has another kind, leaves common empty and is erased. The
    // iterator moves on before or through the erase, so it stays valid.
    for (auto it = facts_->begin(); it != facts_->end();) {
        const Fact* other = Find(document, it->first);
        std::optional<QJsonValue> common;
        if (other && other->kind == it->second.kind)
            common = Common(it->first, it->second.kind, {it->second.value, other->value});
        if (common)
            (it++)->second.value = *common;
        else
            it = facts_->erase(it);
    }
}

QJsonObject RunningBaseline::Json() const {
    PathTree tree;
    if (facts_)
        for (const auto& [key, fact] : *facts_)
            tree.Set(key, fact.value);
    QJsonObject baseline = tree.Json().toObject();
    // Goes in last and so replaces any value of that name from the tree. With no document added,
    // it is the only entry.
    baseline.insert("schema_version", 2);
    return baseline;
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

// Shortfalls does not look at this list, so a baseline can be met while keys remain in it.
QStringList UncheckedKeys(const FactsDocument& baseline) {
    return baseline.unknownKeys;
}
