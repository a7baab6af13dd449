/*
 * Checks a machine's facts against a baseline and words each shortfall as a line in the locale's
 * language. Shortfalls runs a Requirement, whose Check goes through the baseline's facts and picks
 * a rule by kind. The rules get the machine's side through Offered or OfferedNames, which add the
 * line themselves when there is nothing to compare. ScopeOf counts what was checked, for MetLine
 * and VerdictJson, by conditions that mirror those rules, so a change to one side needs the same
 * change in the other.
 */
#include "Requirement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>

namespace {

// The context is part of the lookup key, so the translations of these texts must be filed under
// "MachineComparison".
template <typename... Arguments> QString Tr(const char* sourceText, const Arguments&... arguments) {
    return Translated("MachineComparison", sourceText, arguments...);
}

// The lists an extension of the top-level list may come from: any desktop profile's.
const char* const kDesktopExtensionLists[] = {"extensions", "profiles.compatibility.extensions",
                                              "profiles.core.extensions"};

// "<key> is <offered>; the baseline needs <needed> ..." as the limit's direction has it.
QString ShortLimitLine(const LimitRow* row, bool severalValues, const QString& key,
                       const QString& offered, const QString& needed) {
    const QString shownKey = Printable(key);
    if (!row)
        return Tr("%1 is %2; the baseline needs exactly %3 (which is better is unknown)", shownKey,
                  offered, needed);
    // "At least" and "at most" suit a single number. Lists, and limits with any other direction,
    // get the "or better" wording at the end.
    if (row->better == LimitBetter::Higher && !severalValues)
        return Tr("%1 is %2; the baseline needs at least %3", shownKey, offered, needed);
    if (row->better == LimitBetter::Lower && !severalValues)
        return Tr("%1 is %2; the baseline needs at most %3", shownKey, offered, needed);
    return Tr("%1 is %2; the baseline needs %3 or better", shownKey, offered, needed);
}

// Checks the machine's facts against a baseline's, one shortfall a line.
class Requirement {
  public:
    Requirement(const FactsDocument& baseline, const FactsDocument& machine)
        : baseline_(baseline), machine_(machine) {}

    QStringList Check() {
        // Only what the baseline names is visited, so whatever else the machine has plays no part.
        // The lines follow the order of the baseline's facts.
        for (const auto& [key, fact] : baseline_.facts)
            if (fact.Offered())
                Check(key, fact);
        return lines_;
    }

  private:
    void Check(const QString& key, const Fact& needed) {
        switch (needed.kind) {
        case FactKind::Extensions:
            return Extensions(key, needed.value);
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

    // The names the machine offers where the baseline's list asks for them,
    // or nullopt after saying it cannot tell.
    std::optional<QStringList> OfferedNames(const QString& key, const QJsonValue& needed) {
        // The top-level and the compatibility list are met by any desktop profile, so an extension
        // found only in the core list satisfies them. A baseline that names
        // profiles.core.extensions is held to that list alone.
        const bool anyDesktop = key == "extensions" || key == "profiles.compatibility.extensions";
        QStringList names;
        bool told = false;
        for (const QString& list : anyDesktop ? QStringList(std::begin(kDesktopExtensionLists),
                                                            std::end(kDesktopExtensionLists))
                                              : QStringList{key}) {
            // One list is enough for an answer, and an empty array is an answer too: each needed
            // name is then reported missing, instead of one line saying that the list cannot be
            // told.
            if (const Fact* fact = Find(machine_, list); fact && fact->value.isArray()) {
                names << Names(fact->value);
                told = true;
            }
        }
        if (told)
            return names;
        (void)Offered(key, needed); // says why there is none
        return std::nullopt;
    }

    void Extensions(const QString& key, const QJsonValue& needed) {
        const std::optional<QStringList> offered = OfferedNames(key, needed);
        if (!offered)
            return;
        const bool anyDesktop = key == "extensions" || key == "profiles.compatibility.extensions";
        // For a list of one profile the line names the profile by dropping the last part of the
        // path: "profiles.core.extensions" becomes "profiles.core".
        for (const QString& name : Missing(Names(needed), *offered))
            lines_ << (anyDesktop ? Tr("extension %1 is missing", Printable(name))
                                  : Tr("extension %1 is missing in %2", Printable(name),
                                       Printable(key.section('.', 0, -2))));
    }

    // The machine's fact, or nullptr after saying why it has none.
    const Fact* Offered(const QString& key, const QJsonValue& needed) {
        const Fact* fact = Find(machine_, key);
        // The fact may be null here. The result separates what the platform cannot tell from what
        // is merely not there, and the wording below depends on it.
        const Told told = WhatIsTold(machine_, key, fact);
        if (told == Told::Value)
            return fact;
        if (const std::optional<QString>& section = UntoldSection(machine_, key)) {
            // insert reports true only the first time, so a missing section gets one line however
            // many of its facts the baseline needs. If 20 needed limits lie in the same missing
            // section, the first is named and the other 19 add nothing, so the number of lines can
            // be lower than the number of unmet facts.
            if (reportedSections_.insert(*section).second)
                lines_ << (told == Told::Unknown
                               ? Tr("%1 cannot be told here (%2); the baseline needs %3 %4",
                                    Printable(*section), PlatformOf(machine_), Printable(key),
                                    Shown(needed))
                               : Tr("%1 is missing here; the baseline needs %2 %3",
                                    Printable(*section), Printable(key), Shown(needed)));
            return nullptr;
        }
        lines_ << (told == Told::Unknown ? Tr("%1 cannot be told here (%2); the baseline needs %3",
                                              Printable(key), PlatformOf(machine_), Shown(needed))
                                         : Tr("%1 is not reported here; the baseline needs %2",
                                              Printable(key), Shown(needed)));
        return nullptr;
    }

    void Limit(const QString& key, const QJsonValue& needed) {
        const Fact* offered = Offered(key, needed);
        if (!offered)
            return;
        // The baseline's value is passed as A and the machine's as B. Equal or B is enough: where
        // higher is better, 8192 needed and 16384 offered gives B. A, Mixed and Unknown all count
        // as a shortfall, so a limit without a known direction must match exactly.
        const Better better = BetterLimit(key, needed, offered->value);
        if (better == Better::Neither || better == Better::B)
            return;
        lines_ << ShortLimitLine(RowOf(key), needed.isArray(), key, Shown(offered->value),
                                 Shown(needed));
    }

    void Version(const QString& key, const QJsonValue& needed) {
        // A null version asks for nothing, so it returns before Offered could add a line about the
        // machine.
        if (needed.isNull())
            return;
        const Fact* offered = Offered(key, needed);
        // Needed is A again, and only A falls short: 4.5 needed against 4.3 offered adds a line,
        // 4.3 against 4.5 does not.
        if (offered && HigherVersion(needed, offered->value) == Better::A)
            lines_ << Tr("%1 is %2; the baseline needs %3 or higher", Printable(key),
                         Shown(offered->value), Shown(needed));
    }

    void Accelerated(const QString& key, const QJsonValue& needed) {
        // A baseline with false does not ask for software rendering; it makes no demand at all.
        if (needed != QJsonValue(true))
            return;
        const Fact* offered = Offered(key, needed);
        if (offered && offered->value != QJsonValue(true))
            lines_ << Tr("%1 is %2; the baseline needs true", Printable(key),
                         Shown(offered->value));
    }

    // Both documents are held by reference and must outlive the object. Shortfalls keeps to this
    // by using it within a single expression.
    const FactsDocument& baseline_;
    const FactsDocument& machine_;
    QStringList lines_;
    // The sections that already have their line; see Offered.
    std::set<QString> reportedSections_;
};

} // namespace

QStringList Shortfalls(const FactsDocument& baseline, const FactsDocument& machine) {
    return Requirement(baseline, machine).Check();
}

BaselineScope ScopeOf(const FactsDocument& baseline) {
    BaselineScope scope;
    for (const auto& [key, fact] : baseline.facts) {
        if (!fact.Offered())
            continue;
        // Names are added up per list, so an extension named in both the top-level and the core
        // list counts twice. Null versions and accelerated: false are not counted, as they are not
        // checked either.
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

// Met follows from the list being empty, so it must be the full result of Shortfalls for this same
// baseline. The source goes in without Printable, since JSON does its own escaping, and the text
// is UTF-8 whatever the locale.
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

QStringList UncheckedKeys(const FactsDocument& baseline) {
    return baseline.unknownKeys;
}
