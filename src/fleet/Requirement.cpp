/*
 * Weighs the facts a baseline asks for against those of one machine and turns the outcome into
 * lines, JSON, JUnit XML or GitHub annotations. BaselineTrouble comes first: it returns a finished
 * verdict when the baseline cannot be used, and nullopt when Weigh may go on. Weigh lets a
 * Weighing walk the baseline's facts, which leaves a result for each requirement, with a Shortfall
 * in those that are not met. The writers further down only read that Verdict; the counts, the met
 * state and the folding of repeated lines are worked out from its results each time.
 */
#include "Requirement.h"

#include "ProbeParts.h"
#include "Version.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>
#include <algorithm>
#include <map>
#include <set>
#include <variant>

namespace {

constexpr MessageContext Tr("MachineComparison");

// The line of an extension that none of the lists key is met from offers.
QString MissingLine(const QString& key, const QString& name) {
    // This key is tested before the general case so that its line can speak of EGL platforms;
    // after the ListsMeeting test it could be caught by the shorter wording.
    if (key == "egl.extensions")
        return Tr("extension %1 is missing on every EGL platform", Printable(name));
    if (!ListsMeeting(key).isEmpty())
        return Tr("extension %1 is missing", Printable(name));
    // Dropping the last part of the key leaves the section that holds the list:
    // "profiles.core.extensions" is shown as "profiles.core".
    return Tr("extension %1 is missing in %2", Printable(name), Printable(key.section('.', 0, -2)));
}

// "<key> is <offered>; the baseline needs <needed> ..." as the limit's direction has it.
QString ShortLimitLine(const LimitRow* row, bool severalValues, const QString& key,
                       const QString& offered, const QString& needed) {
    const QString shownKey = Printable(key);
    // Without a row in the limits table there is no direction to go by, so the line can only ask
    // for the exact value.
    if (!row)
        return Tr("%1 is %2; the baseline needs exactly %3 (which is better is unknown)", shownKey,
                  offered, needed);
    // A limit of several values skips both one-sided wordings and ends at "or better", since "at
    // least" or "at most" would not say how an array is compared.
    if (row->better == LimitBetter::Higher && !severalValues)
        return Tr("%1 is %2; the baseline needs at least %3", shownKey, offered, needed);
    if (row->better == LimitBetter::Lower && !severalValues)
        return Tr("%1 is %2; the baseline needs at most %3", shownKey, offered, needed);
    return Tr("%1 is %2; the baseline needs %3 or better", shownKey, offered, needed);
}

// A fact that is absent and one that is not a string both come back as an empty string, which
// MetLine shows as "unknown" and VerdictJson writes as null.
QString StringOf(const FactsDocument& document, const char* key) {
    const Fact* fact = Find(document, QString::fromLatin1(key));
    return fact && fact->value.isString() ? fact->value.toString() : QString();
}

// The columns of the table a configuration of key comes from.
const std::vector<std::string_view>& ColumnsOf(const QString& key) {
    // Any key outside "glx." gets the EGL columns, so a table of configurations from a third
    // source would need its own branch here.
    return key.startsWith("glx.") ? GlxConfigColumns() : EglConfigColumns();
}

// Whether a baseline's fact asks something of a machine: a list that names
// an extension or a shading-language version, a limit, a version, a
// configuration, or accelerated: true.
bool AsksSomething(const Fact& fact) {
    // The row's type is looked at before the kind, in the same order as in Weighing::Check. The
    // two must stay in step: whatever is let through here has to find its branch there, because
    // Check sends what is left over to Accelerated.
    if (!fact.Offered())
        return false;
    if (fact.row->type == FactType::OfferedList || fact.row->type == FactType::Configs)
        return fact.value.isArray() && !fact.value.toArray().isEmpty();
    switch (fact.Kind()) {
    case FactKind::Extensions:
        return !Names(fact.value).isEmpty();
    case FactKind::Limit:
        return true;
    case FactKind::Version:
        return !fact.value.isNull();
    case FactKind::Accelerated:
        // Only true is a demand. A baseline taken on a machine without acceleration holds false,
        // and that must not make an accelerated machine fall short.
        return fact.value == QJsonValue(true);
    default:
        return false; // what a machine is, not what it offers
    }
}

// Weighs the machine's facts against a baseline's, one result a requirement.
class Weighing {
  public:
    // Both documents are kept by reference and have to outlive the object. The failed probes are
    // named here, before Results runs, because Offered and OfferedNames look them up for each key.
    Weighing(const FactsDocument& baseline, const FactsDocument& machine,
             const std::vector<ProbeFailure>& failedProbes)
        : baseline_(baseline), machine_(machine) {
        for (const ProbeFailure& failure : failedProbes)
            NameFailedProbe(failure);
    }

    // The results follow the order of the baseline's facts. They are moved out at the end, so an
    // object is good for one call.
    std::vector<RequirementResult> Results() {
        for (const auto& [key, fact] : baseline_.facts)
            if (AsksSomething(fact))
                Check(key, fact);
        return std::move(results_);
    }

  private:
    // Each probe that failed is said once, by the first key of the baseline it would tell.
    void NameFailedProbe(const ProbeFailure& failure) {
        // The search stops at the first key the probe would tell, so the line names that key even
        // when the probe would tell several. A probe that tells none of the baseline's keys leaves
        // no entry and has no effect on the verdict.
        for (const auto& [key, fact] : baseline_.facts)
            if (ProbePartTells(failure.part, key.toStdString())) {
                failedProbes_.emplace_back(
                    failure.part,
                    Translated("AcrossMachines", "%1 cannot be told here: %2", Printable(key),
                               FromLocaleText(ProbeFailureMessage(failure))));
                return;
            }
    }

    // The line of the failed probe that would have told key, or nullptr.
    const QString* FailedProbeLine(const QString& key) const {
        // The pointer leads into failedProbes_, which grows only while the constructor runs, so it
        // stays valid for as long as the object lives.
        for (const auto& [part, line] : failedProbes_)
            if (ProbePartTells(part, key.toStdString()))
                return &line;
        return nullptr;
    }

    // Picks the check by type first and by kind after that. The default branch may assume an
    // accelerated fact only because Results has already dropped what AsksSomething refuses.
    void Check(const QString& key, const Fact& needed) {
        if (needed.row->type == FactType::OfferedList)
            return ListedVersions(key, needed.value);
        if (needed.row->type == FactType::Configs)
            return Configs(key, needed.value);
        switch (needed.Kind()) {
        case FactKind::Extensions:
            return Extensions(key, needed.value);
        case FactKind::Limit:
            return Limit(key, needed.value);
        case FactKind::Version:
            return Version(key, needed.value);
        default:
            return Accelerated(key, needed.value);
        }
    }

    // A result without a shortfall means the requirement is met. Met requirements are recorded
    // too, since ScopeOf counts them and VerdictJUnit writes a test case for each.
    void Add(FactKind kind, const QString& key, const QJsonValue& needed,
             std::optional<Shortfall> shortfall = std::nullopt) {
        results_.push_back({kind, key, needed, std::move(shortfall)});
    }

    // The machine's fact, or the shortfall that says why it has none.
    std::variant<const Fact*, Shortfall> Offered(const QString& key, const QJsonValue& needed) {
        // A failed probe outranks whatever the machine's document holds for the key, so a
        // requirement that depends on it cannot pass on a value found there.
        if (const QString* line = FailedProbeLine(key))
            return Shortfall{ShortfallReason::ProbeFailed, QJsonValue::Null, *line};
        const Fact* fact = Find(machine_, key);
        // Callers dereference the fact they get without testing it, so Told::Value has to mean
        // that there is one. The other answers split into a machine that cannot tell and one that
        // does not report.
        const Told told = WhatIsTold(machine_, key, fact);
        if (told == Told::Value)
            return fact;
        const ShortfallReason reason =
            told == Told::Unknown ? ShortfallReason::CannotBeTold : ShortfallReason::NotReported;
        // When a whole section is untold, try_emplace writes its line for the first key alone and
        // later keys reuse that text. Five limits of one such section thus give five shortfalls
        // with one message, which FirstOfEachLine folds into a single printed line. The reason is
        // still worked out for each key.
        if (const std::optional<QString>& section = UntoldSection(machine_, key)) {
            // One line for the section: that of the first key it leaves out.
            auto [line, first] = sectionLines_.try_emplace(*section);
            if (first)
                line->second = told == Told::Unknown
                                   ? Tr("%1 cannot be told here (%2); the baseline needs %3 %4",
                                        Printable(*section), PlatformOf(machine_), Printable(key),
                                        Shown(needed))
                                   : Tr("%1 is missing here; the baseline needs %2 %3",
                                        Printable(*section), Printable(key), Shown(needed));
            return Shortfall{reason, QJsonValue::Null, line->second};
        }
        return Shortfall{reason, QJsonValue::Null,
                         told == Told::Unknown
                             ? Tr("%1 cannot be told here (%2); the baseline needs %3",
                                  Printable(key), PlatformOf(machine_), Shown(needed))
                             : Tr("%1 is not reported here; the baseline needs %2", Printable(key),
                                  Shown(needed))};
    }

    // The names the machine offers where the baseline's list asks for them,
    // or the shortfall of each name where it cannot tell.
    std::variant<QStringList, Shortfall> OfferedNames(const QString& key,
                                                      const QJsonValue& needed) {
        QStringList names;
        bool told = false;
        const QStringList& meeting = ListsMeeting(key);
        // An extension may be met from several lists, so the names of all those the machine has
        // are gathered. A key without such lists is looked up under itself.
        for (const QString& list : meeting.isEmpty() ? QStringList{key} : meeting) {
            if (const Fact* fact = Find(machine_, list); fact && fact->value.isArray()) {
                names << Names(fact->value);
                told = true;
            }
        }
        // One readable list is enough to go on, unless the probe for this key failed: then Offered
        // returns that failure and the names found are dropped. If Offered does have a fact
        // although no list was an array, the names stay empty and each needed one is reported
        // missing.
        if (!told || FailedProbeLine(key))
            if (auto offered = Offered(key, needed); std::holds_alternative<Shortfall>(offered))
                return std::get<Shortfall>(std::move(offered));
        return names;
    }

    // Leaves one result for each name instead of one for the list, so that counts and test cases
    // are by extension. If the machine's names cannot be told, each needed name gets a copy of the
    // same shortfall.
    void Extensions(const QString& key, const QJsonValue& needed) {
        const QStringList neededNames = Names(needed);
        const auto offered = OfferedNames(key, needed);
        if (const auto* none = std::get_if<Shortfall>(&offered)) {
            for (const QString& name : neededNames)
                Add(FactKind::Extensions, key, name, *none);
            return;
        }
        const QStringList missing = Missing(neededNames, std::get<QStringList>(offered));
        const std::set<QString> lacking(missing.begin(), missing.end());
        // The loop runs over the needed names and not over the missing ones, which keeps the
        // baseline's order and records the names that are met as well.
        for (const QString& name : neededNames) {
            if (!lacking.count(name)) {
                Add(FactKind::Extensions, key, name);
                continue;
            }
            const QString line = MissingLine(key, name);
            Add(FactKind::Extensions, key, name,
                Shortfall{ShortfallReason::ExtensionMissing, QJsonValue::Null, line});
        }
    }

    void Limit(const QString& key, const QJsonValue& needed) {
        const auto offered = Offered(key, needed);
        if (const auto* none = std::get_if<Shortfall>(&offered))
            return Add(FactKind::Limit, key, needed, *none);
        const QJsonValue& value = std::get<const Fact*>(offered)->value;
        // The needed value is side A and the machine's is side B, so swapping the arguments would
        // turn the verdict round. Where higher is better, 16384 needed and 32768 offered gives B
        // and is met; 8192 offered gives A and falls short. Any answer other than Neither or B
        // counts as short.
        const Better better = BetterLimit(key, needed, value);
        if (better == Better::Neither || better == Better::B)
            return Add(FactKind::Limit, key, needed);
        Add(FactKind::Limit, key, needed,
            Shortfall{
                ShortfallReason::LimitShort, value,
                ShortLimitLine(RowOf(key), needed.isArray(), key, Shown(value), Shown(needed))});
    }

    void Version(const QString& key, const QJsonValue& needed) {
        const auto offered = Offered(key, needed);
        if (const auto* none = std::get_if<Shortfall>(&offered))
            return Add(FactKind::Version, key, needed, *none);
        const QJsonValue& value = std::get<const Fact*>(offered)->value;
        // Again the needed version is side A, and only A falls short: with 4.6 needed, 4.5 is too
        // low, while 4.6 and higher pass.
        if (HigherVersion(needed, value) != Better::A)
            return Add(FactKind::Version, key, needed);
        Add(FactKind::Version, key, needed,
            Shortfall{ShortfallReason::VersionLow, value,
                      Tr("%1 is %2; the baseline needs %3 or higher", Printable(key), Shown(value),
                         Shown(needed))});
    }

    // Each listed version has to be found by its exact name, so a newer one does not stand in for
    // it: a baseline asking for "430" is not met by a list that holds only "460". The results have
    // kind Version and are counted with the versions.
    void ListedVersions(const QString& key, const QJsonValue& needed) {
        const auto offered = Offered(key, needed);
        const auto* none = std::get_if<Shortfall>(&offered);
        const QStringList names =
            none ? QStringList() : Names(std::get<const Fact*>(offered)->value);
        for (const QJsonValue& name : needed.toArray()) {
            if (none) {
                Add(FactKind::Version, key, name, *none);
            } else if (names.contains(name.toString())) {
                Add(FactKind::Version, key, name);
            } else {
                Add(FactKind::Version, key, name,
                    Shortfall{ShortfallReason::NotOffered, QJsonValue::Null,
                              Tr("shading language version %1 is not offered in %2", Shown(name),
                                 Printable(key.section('.', 0, -2)))});
            }
        }
    }

    // Each configuration asked for is searched for on its own among all those of the machine, so
    // one of the machine's may meet several. The results have kind Plain, which ScopeOf, CaseName
    // and CaseClass take to mean a configuration.
    void Configs(const QString& key, const QJsonValue& needed) {
        const auto offered = Offered(key, needed);
        const auto* none = std::get_if<Shortfall>(&offered);
        const QJsonArray configs =
            none ? QJsonArray() : std::get<const Fact*>(offered)->value.toArray();
        for (const QJsonValue& config : needed.toArray()) {
            if (none) {
                Add(FactKind::Plain, key, config, *none);
                continue;
            }
            const bool found =
                std::any_of(configs.begin(), configs.end(), [&](const QJsonValue& candidate) {
                    // The order of arguments matters: the machine's configuration comes first and
                    // the one asked for second.
                    return ConfigOffers(candidate.toObject(), config.toObject());
                });
            if (found)
                Add(FactKind::Plain, key, config);
            else
                Add(FactKind::Plain, key, config,
                    Shortfall{
                        ShortfallReason::NotOffered, QJsonValue::Null,
                        Tr("no configuration of %1 offers %2", Printable(key), Shown(config))});
        }
    }

    void Accelerated(const QString& key, const QJsonValue& needed) {
        const auto offered = Offered(key, needed);
        if (const auto* none = std::get_if<Shortfall>(&offered))
            return Add(FactKind::Accelerated, key, needed, *none);
        const QJsonValue& value = std::get<const Fact*>(offered)->value;
        // The comparison is with the JSON value true, so a string such as "true" would not count
        // as accelerated.
        if (value == QJsonValue(true))
            return Add(FactKind::Accelerated, key, needed);
        Add(FactKind::Accelerated, key, needed,
            Shortfall{ShortfallReason::NotAccelerated, value,
                      Tr("%1 is %2; the baseline needs true", Printable(key), Shown(value))});
    }

    const FactsDocument& baseline_;
    const FactsDocument& machine_;
    std::vector<RequirementResult> results_;
    // The line of each untold section, by the section's name, so that later keys repeat the first
    // one's text to the letter.
    std::map<QString, QString> sectionLines_;
    // A probe's part with its finished message. FailedProbeLine takes the first entry that fits,
    // so the order in which the failures were passed in decides when two could tell the same key.
    std::vector<std::pair<ProbePart, QString>> failedProbes_;
};

// The results whose shortfall's line is not that of an earlier one: one for
// each line --require prints.
std::vector<const RequirementResult*> FirstOfEachLine(const Verdict& verdict) {
    // These pointers lead into verdict.results, so the verdict must outlive the returned vector
    // and its results must not change meanwhile.
    std::vector<const RequirementResult*> first;
    std::set<QString> said;
    // insert(...).second is true only for a message not seen before. Lines are compared by their
    // text, so two requirements that must both be printed need messages that differ.
    for (const RequirementResult& result : verdict.results)
        if (result.shortfall && said.insert(result.shortfall->message).second)
            first.push_back(&result);
    return first;
}

QString Counted(const char* singular, const char* plural, int n) {
    return TranslatedCount("Requirement", singular, plural, n);
}

// "1 extension, 295 limits and 6 versions", and accelerated rendering where
// asked; what the baseline names none of is left out.
QString CheckedText(const BaselineScope& scope) {
    // At least one part has to come out, because first() below may not be called on an empty list.
    // That holds for a verdict with at least one result; BaselineTrouble turns away baselines that
    // ask for nothing.
    QStringList parts;
    if (scope.extensions)
        parts << Counted("%n extension", "%n extensions", scope.extensions);
    if (scope.limits)
        parts << Counted("%n limit", "%n limits", scope.limits);
    if (scope.versions)
        parts << Counted("%n version", "%n versions", scope.versions);
    if (scope.configs)
        parts << Counted("%n configuration", "%n configurations", scope.configs);
    if (scope.accelerated)
        parts << Translated("Requirement", "accelerated rendering");
    QString text = parts.first();
    // Joins from the left, with "and" before the last part only. With three parts, i = 1 gives 2 <
    // 3 and a comma, and i = 2 gives 3 < 3, which is false, and so "and". Two parts get "and" at
    // once.
    for (qsizetype i = 1; i < parts.size(); ++i)
        text = Translated("Requirement", i + 1 < parts.size() ? "%1, %2" : "%1 and %2", text,
                          parts[i]);
    return text;
}

QString OrUnknown(const QString& text) {
    return text.isEmpty() ? Translated("Requirement", "unknown") : Printable(text);
}

QString MetLine(const Verdict& verdict) {
    return Translated("Requirement", "%1 is met on %2 by %3, OpenGL %4: %5 checked",
                      Printable(verdict.baseline), OrUnknown(verdict.host),
                      OrUnknown(verdict.renderer), OrUnknown(verdict.version),
                      CheckedText(ScopeOf(verdict)));
}

} // namespace

// These codes are written to the JSON and to the JUnit failure type, so changing one changes what
// readers of those outputs have to match. The switch has no default, which lets a compiler warn
// when a new reason has no code.
const char* ReasonCode(ShortfallReason reason) {
    switch (reason) {
    case ShortfallReason::ExtensionMissing:
        return "extension_missing";
    case ShortfallReason::LimitShort:
        return "limit_short";
    case ShortfallReason::VersionLow:
        return "version_low";
    case ShortfallReason::NotAccelerated:
        return "not_accelerated";
    case ShortfallReason::CannotBeTold:
        return "cannot_be_told";
    case ShortfallReason::NotReported:
        return "not_reported";
    case ShortfallReason::ProbeFailed:
        return "probe_failed";
    case ShortfallReason::NotOffered:
        return "not_offered";
    }
    return "";
}

const char* TroubleCode(GateTrouble trouble) {
    switch (trouble) {
    case GateTrouble::UnreadableBaseline:
        return "unreadable_baseline";
    case GateTrouble::UnknownKeys:
        return "unknown_keys";
    case GateTrouble::NothingToCheck:
        return "nothing_to_check";
    case GateTrouble::NoOpenGL:
        return "no_opengl";
    }
    return "";
}

// The trouble has to be asked about as well: a verdict made by TroubleVerdict has no results, so
// its shortfall count is 0 although nothing was met.
bool Verdict::Met() const {
    return !trouble && ShortfallCount() == 0;
}

// Counts requirements, not printed lines, so it can be greater than the number of lines
// VerdictLines returns.
size_t Verdict::ShortfallCount() const {
    return size_t(std::count_if(results.begin(), results.end(),
                                [](const RequirementResult& result) { return result.shortfall; }));
}

// Does not look for trouble in the baseline itself; that is for BaselineTrouble, called
// beforehand. Host, renderer and version only describe the machine in the outputs and play no part
// in the weighing. The version shown is that of the compatibility profile.
Verdict Weigh(const FactsDocument& baseline, const FactsDocument& machine,
              const std::vector<ProbeFailure>& failedProbes) {
    Verdict verdict;
    verdict.baseline = baseline.source;
    verdict.host = StringOf(machine, "collection.host");
    verdict.renderer = StringOf(machine, "renderer");
    verdict.version = StringOf(machine, "profiles.compatibility.version");
    verdict.results = Weighing(baseline, machine, failedProbes).Results();
    return verdict;
}

Verdict TroubleVerdict(const QString& baseline, GateTrouble trouble, const QString& message) {
    Verdict verdict;
    verdict.baseline = baseline;
    verdict.trouble = trouble;
    verdict.troubleMessage = message;
    return verdict;
}

namespace {

// The columns a baseline's configurations name that their table lacks, as
// "glx.fbconfigs[0].samplez": one no machine could offer.
QStringList UnknownColumns(const FactsDocument& baseline) {
    QStringList unknown;
    for (const auto& [key, fact] : baseline.facts) {
        // A fact without a row has no type to test, so it is passed over here before the row is
        // read.
        if (!fact.row || fact.row->type != FactType::Configs)
            continue;
        const std::vector<std::string_view>& columns = ColumnsOf(key);
        const QJsonArray configs = fact.value.toArray();
        // The index counts from 0 within the baseline's own array, so an unknown column in the
        // second configuration is named with [1].
        for (qsizetype i = 0; i < configs.size(); ++i)
            for (const QString& column : configs[i].toObject().keys())
                if (std::find(columns.begin(), columns.end(), column.toStdString()) ==
                    columns.end())
                    unknown << QString("%1[%2].%3").arg(key).arg(i).arg(column);
    }
    return unknown;
}

} // namespace

std::optional<Verdict> BaselineTrouble(const FactsDocument& baseline) {
    const QString source = Printable(baseline.source);
    // Unknown keys and columns are dealt with before the question whether anything is asked. A
    // misspelt key would otherwise drop out unnoticed, or a baseline holding nothing else would be
    // reported as merely empty. One of them is enough to stop the whole check.
    if (const QStringList unknown = baseline.unknownKeys + UnknownColumns(baseline);
        !unknown.isEmpty()) {
        QStringList keys;
        for (const QString& key : unknown)
            keys << "'" + Printable(key) + "'";
        return TroubleVerdict(
            baseline.source, GateTrouble::UnknownKeys,
            Translated("Requirement",
                       "%1: %2 is no key that talmiro %3 knows (it reads schema_version 1 and 2); "
                       "nothing was checked",
                       source, keys.join(", "), TALMIRO_VERSION));
    }
    // Uses the same test as Weighing::Results, so a baseline that passes here yields at least one
    // result.
    const bool asksSomething =
        std::any_of(baseline.facts.begin(), baseline.facts.end(),
                    [](const auto& keyAndFact) { return AsksSomething(keyAndFact.second); });
    if (!asksSomething)
        return TroubleVerdict(baseline.source, GateTrouble::NothingToCheck,
                              Translated("Requirement",
                                         "%1 names nothing to check (no extension, limit, "
                                         "version or accelerated: true); nothing was checked",
                                         source));
    return std::nullopt;
}

// Counts results, not keys: a list of three extensions adds 3 and a single limit adds 1.
// Acceleration is only noted as asked for, however many keys ask for it.
BaselineScope ScopeOf(const Verdict& verdict) {
    BaselineScope scope;
    for (const RequirementResult& result : verdict.results) {
        if (result.kind == FactKind::Extensions)
            ++scope.extensions;
        else if (result.kind == FactKind::Limit)
            ++scope.limits;
        else if (result.kind == FactKind::Version)
            ++scope.versions;
        else if (result.kind == FactKind::Accelerated)
            scope.accelerated = true;
        else if (result.kind == FactKind::Plain)
            ++scope.configs;
    }
    return scope;
}

// In case of trouble there are no lines, so a caller that gets an empty list has to look at the
// verdict's trouble and its message. Otherwise there is the one line that says it is met, or each
// distinct shortfall line.
QStringList VerdictLines(const Verdict& verdict) {
    if (verdict.trouble)
        return {};
    if (verdict.Met())
        return {MetLine(verdict)};
    QStringList lines;
    for (const RequirementResult* result : FirstOfEachLine(verdict))
        lines << result->shortfall->message;
    return lines;
}

// Weighs without any failed probes, and returns an empty list when all is met, where VerdictLines
// would return its line of success.
QStringList Shortfalls(const FactsDocument& baseline, const FactsDocument& machine) {
    const Verdict verdict = Weigh(baseline, machine);
    return verdict.Met() ? QStringList() : VerdictLines(verdict);
}

std::string VerdictJson(const Verdict& verdict) {
    const BaselineScope scope = ScopeOf(verdict);
    QJsonArray shortfalls;
    // Every unmet requirement gets its own entry here, even where several share one message, so a
    // reader sees each key with what it needed.
    for (const RequirementResult& result : verdict.results)
        if (const std::optional<Shortfall>& shortfall = result.shortfall)
            shortfalls.append(QJsonObject{{"key", result.key},
                                          {"found", shortfall->found},
                                          {"needed", result.needed},
                                          {"reason", ReasonCode(shortfall->reason)},
                                          {"message", shortfall->message}});
    const auto orNull = [](const QString& text) {
        return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
    };
    QJsonObject document{{"baseline", verdict.baseline},
                         {"met", verdict.Met()},
                         {"checked", QJsonObject{{"extensions", scope.extensions},
                                                 {"limits", scope.limits},
                                                 {"versions", scope.versions},
                                                 {"configs", scope.configs},
                                                 {"accelerated", scope.accelerated}}},
                         {"shortfalls", shortfalls}};
    // The document holds either "trouble" or "machine", never both, so readers can tell from the
    // key that is present whether a machine was weighed.
    if (verdict.trouble)
        document.insert("trouble", QJsonObject{{"reason", TroubleCode(*verdict.trouble)},
                                               {"message", verdict.troubleMessage}});
    else
        document.insert("machine", QJsonObject{{"host", orNull(verdict.host)},
                                               {"renderer", orNull(verdict.renderer)},
                                               {"version", orNull(verdict.version)}});
    return PrintableJson(document);
}

namespace {

bool IsListedVersion(const QString& key) {
    const FactKey* row = FindFactKey(QStringView(key));
    return row && row->type == FactType::OfferedList;
}

// A test case's name: the key, and for an extension its name.
QString CaseName(const RequirementResult& result) {
    // Results of one list share their key, so the name has to carry more to tell the cases apart:
    // the whole configuration, the extension or the listed version. A plain version or a limit has
    // one result for its key and needs only that.
    if (result.kind == FactKind::Plain)
        return Printable(result.key) + ": " + Shown(result.needed);
    return result.kind == FactKind::Extensions ||
                   (result.needed.isString() && IsListedVersion(result.key))
               ? Printable(result.key) + ": " + Printable(result.needed.toString())
               : Printable(result.key);
}

QString CaseClass(const RequirementResult& result) {
    switch (result.kind) {
    case FactKind::Extensions:
        return "talmiro.require.extension";
    case FactKind::Limit:
        return "talmiro.require.limit";
    case FactKind::Version:
        return "talmiro.require.version";
    case FactKind::Plain:
        return "talmiro.require.config";
    default:
        return "talmiro.require.accelerated";
    }
}

void WriteCase(QXmlStreamWriter& xml, const RequirementResult& result) {
    xml.writeStartElement("testcase");
    xml.writeAttribute("name", CaseName(result));
    xml.writeAttribute("classname", CaseClass(result));
    // JUnit takes a test case without a child element as passed, so a met requirement is written
    // with its two attributes and nothing inside.
    if (const std::optional<Shortfall>& shortfall = result.shortfall) {
        xml.writeStartElement("failure");
        xml.writeAttribute("type", ReasonCode(shortfall->reason));
        xml.writeAttribute("message", shortfall->message);
        xml.writeCharacters(Translated("Requirement", "found: %1\nneeded: %2\n",
                                       Printable(CompactJson(shortfall->found)),
                                       Printable(CompactJson(result.needed))));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

std::string VerdictJUnit(const Verdict& verdict) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Trouble is counted as one test case with one error and no failures, which matches the single
    // case written below. Otherwise the number of cases is that of the results.
    const QString cases = QString::number(verdict.trouble ? 1 : verdict.results.size());
    const QString failures = QString::number(verdict.ShortfallCount());
    const QString errors = verdict.trouble ? "1" : "0";
    xml.writeStartElement("testsuites");
    xml.writeAttribute("name", "talmiro --require");
    xml.writeAttribute("tests", cases);
    xml.writeAttribute("failures", failures);
    xml.writeAttribute("errors", errors);
    xml.writeStartElement("testsuite");
    xml.writeAttribute("name", Printable(verdict.baseline));
    xml.writeAttribute("tests", cases);
    xml.writeAttribute("failures", failures);
    xml.writeAttribute("errors", errors);
    if (!verdict.host.isEmpty())
        xml.writeAttribute("hostname", Printable(verdict.host));
    if (verdict.trouble) {
        xml.writeStartElement("testcase");
        xml.writeAttribute("name", Printable(verdict.baseline));
        xml.writeAttribute("classname", "talmiro.require");
        xml.writeStartElement("error");
        xml.writeAttribute("type", TroubleCode(*verdict.trouble));
        xml.writeAttribute("message", verdict.troubleMessage);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // A verdict from TroubleVerdict has no results, so nothing follows the error case then.
    for (const RequirementResult& result : verdict.results)
        WriteCase(xml, result);
    // Also closes the testsuite and testsuites elements, which are still open here.
    xml.writeEndDocument();
    return bytes.toStdString();
}

namespace {

// A workflow command's message: %, CR and LF escaped as GitHub reads them.
QString CommandData(const QString& text) {
    QString escaped = text;
    // The percent sign has to go first, or it would escape the escapes: "50%" with a line feed
    // becomes "50%25%0A", while the other order would turn the line feed into "%250A".
    return escaped.replace('%', "%25").replace('\r', "%0D").replace('\n', "%0A");
}

// A workflow command's property value: the message's escapes, and its separators.
QString CommandProperty(const QString& text) {
    // CommandData runs first for the same reason. The colon and comma are separators in a command,
    // so a file named "a,b.json" has to be written as "a%2Cb.json" to stay one value.
    return CommandData(text).replace(':', "%3A").replace(',', "%2C");
}

// "file=baseline.json,title=..." naming the baseline where it is a file.
QString Properties(const Verdict& verdict, const QString& title) {
    QString properties;
    // A baseline whose source is the name given to "-" has no path to point at, so the annotation
    // carries a title alone.
    if (verdict.baseline != SourceName("-"))
        properties = "file=" + CommandProperty(verdict.baseline) + ",";
    return properties + "title=" + CommandProperty(title);
}

} // namespace

std::string VerdictAnnotations(const Verdict& verdict) {
    QStringList commands;
    if (verdict.trouble)
        commands << "::error " + Properties(verdict, "talmiro --require") +
                        "::" + CommandData(verdict.troubleMessage);
    else if (verdict.Met())
        commands << "::notice " + Properties(verdict, "talmiro --require") +
                        "::" + CommandData(MetLine(verdict));
    // Adds nothing after trouble or a met verdict, as neither has a shortfall. The title names
    // only the first key that led to the line.
    for (const RequirementResult* result : FirstOfEachLine(verdict))
        commands << "::error " +
                        Properties(verdict, "talmiro --require: " + Printable(result->key)) +
                        "::" + CommandData(result->shortfall->message);
    std::string text;
    for (const QString& command : commands)
        text += command.toStdString() + "\n";
    return text;
}

const std::vector<VerdictOutput>& VerdictOutputs() {
    // The table is built once, on the first call, and the reference stays valid until the program
    // ends. A further format needs a row here with a function that takes a Verdict and returns the
    // text. The json row has a null description, so code that reads the descriptions has to allow
    // for that.
    static const std::vector<VerdictOutput> outputs{
        {"json", nullptr, VerdictJson},
        {"junit", "With --require: print the verdict as JUnit XML, a test case per requirement.",
         VerdictJUnit},
        {"github-annotations",
         "With --require: print the verdict as GitHub Actions annotations (::error lines).",
         VerdictAnnotations},
    };
    return outputs;
}
