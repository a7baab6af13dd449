/*
 * Turns a finished Comparison into text for the user or into one JSON object. The text is gathered
 * line by line in a Lines object: the two sources, the differences under their headings, a line
 * counting them, then what one side could not tell and how the facts were taken. Limits are held
 * back and grouped first, so that one line can stand for several profiles, and the number of those
 * lines is handed on to the counting line. The JSON takes the same differences ungrouped, one
 * entry for each key.
 */
#include "ComparisonReport.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr MessageContext Tr("MachineComparison");

// Framebuffer has no case of its own and gets the default. Extensions must not be passed here, as
// they would get that heading too; theirs come from ExtensionsHeading.
QString Heading(FactGroup group) {
    switch (group) {
    case FactGroup::Device:
        return Tr("Device and driver:");
    case FactGroup::Versions:
        return Tr("Versions:");
    case FactGroup::Limits:
        return Tr("Limits:");
    default:
        return Tr("Framebuffer configurations:");
    }
}

// The report's text, a line at a time.
class Lines {
  public:
    Lines& operator<<(const QString& line) {
        AppendMessageText(text_, line);
        text_.push_back('\n');
        return *this;
    }
    // A line under a heading.
    void Indented(const QString& line) {
        text_.append("  ");
        *this << line;
    }
    // The text in the locale's encoding.
    std::string Text() && { return std::move(text_); }

  private:
    // Text() moves this out and can be called only on an rvalue, so it has to be the last use of a
    // Lines object.
    std::string text_;
};

// What is returned starts with a space, as DifferenceLine appends it straight to a finished line.
// A version is called higher, not better.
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

// A configuration by what it offers: its ID is only the driver's numbering.
QString Offered(const QJsonValue& config) {
    // toObject gives an object of its own, so removing the ID leaves the comparison's value as it
    // was. QJsonObject keeps its keys sorted, so equal configurations give equal text.
    QJsonObject object = config.toObject();
    object.remove(QStringLiteral("id"));
    return CompactJson(object);
}

// How many of configs have no equal one in others: the configurations one
// side offers that the other does not.
qsizetype NotIn(const QJsonArray& configs, const QJsonArray& others) {
    // Counts equal configurations instead of just noting them, so that duplicates matter: with X,
    // X, Y in configs and a single X in others, the first X uses up the one there, the second X
    // and Y are missing, and the result is 2.
    QHash<QString, qsizetype> left;
    for (const QJsonValue& other : others)
        ++left[Offered(other)];
    qsizetype missing = 0;
    for (const QJsonValue& config : configs) {
        // A configuration others lacks is inserted here with a count of 0, and so falls to the
        // missing side below.
        qsizetype& count = left[Offered(config)];
        count > 0 ? --count : ++missing;
    }
    return missing;
}

// Two tables of configurations, by their counts: hundreds of objects each
// would make a line no one reads.
std::optional<QString> ConfigsLine(const Difference& difference, const QString& key) {
    // Only two arrays can be counted against each other. With a side absent, or a value that is no
    // array, DifferenceLine falls back to its general wording.
    if (difference.row->type != FactType::Configs || !difference.a || !difference.b ||
        !difference.a->isArray() || !difference.b->isArray())
        return std::nullopt;
    const QJsonArray a = difference.a->toArray(), b = difference.b->toArray();
    return Tr("%1: A %2 configurations, %3 of them not in B; B %4 configurations, %5 of them "
              "not in A",
              key, a.size(), NotIn(a, b), b.size(), NotIn(b, a));
}

// "only in A (value)", or the two values side by side.
QString DifferenceLine(const Difference& difference, const QString& key) {
    // The counts stand alone: returning here leaves out the note on which side is better.
    if (const std::optional<QString> configs = ConfigsLine(difference, key))
        return *configs;
    // A section that is no string is named without its value. At least one side must be present,
    // since the one that is gets dereferenced here.
    const bool shownValue = difference.kind != FactKind::Section ||
                            (difference.a ? difference.a : difference.b)->isString();
    if (!difference.b)
        return shownValue ? Tr("%1: only in A (%2)", key, Shown(*difference.a))
                          : Tr("%1: only in A", key);
    if (!difference.a)
        return shownValue ? Tr("%1: only in B (%2)", key, Shown(*difference.b))
                          : Tr("%1: only in B", key);
    return Tr("%1: A %2, B %3", key, Shown(*difference.a), Shown(*difference.b)) + Note(difference);
}

// A value told on one side alone.
QString UnknownLine(const Difference& difference) {
    // Expects a value on exactly one side: with both, B's would be passed over and called not
    // told.
    const QString key = Printable(difference.key);
    const QJsonValue& told = difference.a ? *difference.a : *difference.b;
    if (difference.kind == FactKind::Section && !told.isString())
        return difference.a ? Tr("%1: not told in B", key) : Tr("%1: not told in A", key);
    return difference.a ? Tr("%1: A %2, not told in B", key, Shown(*difference.a))
                        : Tr("%1: not told in A, B %2", key, Shown(*difference.b));
}

// The profile a limit's path belongs to: "compatibility" for the top-level
// limits, "core" for profiles.core.limits.
QString ProfileOfLimit(const QString& key) {
    // In "profiles.core.limits.max_texture_size", section 0 is "profiles" and section 1 is "core".
    return key.startsWith("profiles.") ? key.section('.', 1, 1) : QStringLiteral("compatibility");
}

// Limits that differ alike: the same name and the same values on each side.
struct AlikeLimits {
    // Points into the comparison's differences, which must stay in place while the groups are
    // used.
    const Difference* first;
    std::vector<const Difference*> more; // in other profiles
    std::optional<QString> values;       // spelled out once another limit of the name differs
    // 0 is free to mean none: a later group of a name is added only when an earlier one exists, so
    // its index is at least 1.
    size_t nextOfName = 0;               // the next group of the same name, 0 for none
};

// An absent side leaves its half empty, and the space between keeps the sides apart: 8 in A alone
// gives "8 ", 8 in B alone gives " 8", so the two are not taken as alike.
QString ValuesOf(const Difference& difference) {
    return (difference.a ? CompactJson(*difference.a) : QString()) + ' ' +
           (difference.b ? CompactJson(*difference.b) : QString());
}

// The group of a limit that differs, in the order of their first limits.
class LimitGroups {
  public:
    // Groups of one name form a chain through nextOfName. If compatibility and core both have
    // 16384 against 8192, they share group 0; if a third profile has 16384 against 4096, it
    // becomes group 1 and group 0 links to it.
    void Add(const Difference* difference) {
        const auto first = firstOfName_.constFind(LastName(difference->key));
        if (first == firstOfName_.constEnd()) {
            // The size before push_back is the index the new group will get, so the name is
            // inserted first.
            firstOfName_.insert(LastName(difference->key), groups_.size());
            return groups_.push_back({difference, {}, std::nullopt});
        }
        const QString values = ValuesOf(*difference);
        for (size_t index = *first;; index = groups_[index].nextOfName) {
            AlikeLimits& group = groups_[index];
            // Spelled out only when a second limit of the name arrives, so a name that occurs once
            // costs no JSON text.
            if (!group.values)
                group.values = ValuesOf(*group.first);
            if (*group.values == values)
                return group.more.push_back(difference);
            if (!group.nextOfName) {
                // The link is set before push_back, which may move the groups and leave the
                // reference group dangling.
                group.nextOfName = groups_.size();
                return groups_.push_back({difference, {}, values});
            }
        }
    }

    const std::vector<AlikeLimits>& Groups() const { return groups_; }

  private:
    // Without a dot, lastIndexOf gives -1 and the whole key is the name. The result is a view of
    // key's characters, so the keys in firstOfName_ last only as long as the differences they come
    // from.
    static QStringView LastName(const QString& key) {
        return QStringView(key).mid(key.lastIndexOf('.') + 1);
    }

    std::vector<AlikeLimits> groups_;
    QHash<QStringView, size_t> firstOfName_; // the first group of each name
};

// The limits' differences, one line for a limit that differs alike in
// several profiles: "max_texture_size (compatibility, core): A 16384, B 8192".
int LimitLines(const std::vector<const Difference*>& limits, Lines& lines) {
    LimitGroups alike;
    for (const Difference* difference : limits)
        alike.Add(difference);
    if (alike.Groups().empty())
        return 0;
    lines << Heading(FactGroup::Limits);
    for (const AlikeLimits& group : alike.Groups()) {
        const Difference& first = *group.first;
        // A limit alone in its group keeps its full path, which tells it from another group of the
        // same name.
        if (group.more.empty()) {
            lines.Indented(DifferenceLine(first, Printable(first.key)));
            continue;
        }
        QStringList profiles{ProfileOfLimit(first.key)};
        for (const Difference* difference : group.more)
            profiles << ProfileOfLimit(difference->key);
        const QString key =
            Printable(first.key.section('.', -1)) + " (" + profiles.join(", ") + ")";
        lines.Indented(DifferenceLine(first, key));
    }
    return int(alike.Groups().size());
}

QString ExtensionsHeading(const QString& key, bool inA) {
    if (key == "extensions")
        return inA ? Tr("Extensions only in A:") : Tr("Extensions only in B:");
    const QString list = Printable(key);
    return inA ? Tr("%1 only in A:", list) : Tr("%1 only in B:", list);
}

void AppendList(Lines& lines, const QString& heading, const QStringList& names) {
    if (names.isEmpty())
        return;
    lines << heading;
    for (const QString& name : names)
        lines.Indented(Printable(name));
}

// Both texts are message keys, translated here. A count of 0 would take the plural, so CountLine
// asks only for counts that are not zero.
QString Count(int count, const char* one, const char* several) {
    return count == 1 ? Tr(one) : Tr(several, count);
}

// "3 extensions, 13 limits, 2 versions": what differs, as the lines above count it.
QString CountLine(const Comparison& comparison, int limitLines) {
    // Limits are not counted here but taken from limitLines: one that differs alike in three
    // profiles is one line and counts once. An extension counts once for each list and side it
    // stands in.
    int device = 0, versions = 0, extensions = 0, configs = 0;
    for (const Difference& difference : comparison.differences) {
        device += difference.group() == FactGroup::Device;
        versions += difference.group() == FactGroup::Versions;
        configs += difference.group() == FactGroup::Framebuffer;
    }
    for (const ExtensionDifference& list : comparison.extensions)
        extensions += int(list.onlyInA.size() + list.onlyInB.size());
    QStringList parts;
    if (device)
        parts << Count(device, "1 device or driver fact", "%1 device or driver facts");
    if (versions)
        parts << Count(versions, "1 version", "%1 versions");
    if (extensions)
        parts << Count(extensions, "1 extension", "%1 extensions");
    if (limitLines)
        parts << Count(limitLines, "1 limit", "%1 limits");
    if (configs)
        parts << Count(configs, "1 configuration table", "%1 configuration tables");
    return Tr("Different: %1", parts.join(", "));
}

QString SourceLine(const char* side, const FactsSource& source) {
    QStringList about;
    for (const std::optional<QString>& part : {source.host, source.renderer, source.time})
        if (part)
            about << Printable(*part);
    const QString name = Printable(source.name);
    return QString::fromLatin1(side) + ": " +
           (about.isEmpty() ? name : name + " (" + about.join(", ") + ")");
}

// The lines of what is offered; returns how many lines the limits have.
int OfferedLines(const Comparison& comparison, Lines& lines) {
    // Unset at first, so the first difference outside the limits prints its heading. The
    // differences must come ordered by group, or a heading would appear again.
    std::optional<FactGroup> group;
    bool extensionsDone = false;
    const auto appendExtensions = [&] {
        for (const ExtensionDifference& list : comparison.extensions) {
            AppendList(lines, ExtensionsHeading(list.key, true), list.onlyInA);
            AppendList(lines, ExtensionsHeading(list.key, false), list.onlyInB);
        }
        extensionsDone = true;
    };
    std::vector<const Difference*> limits;
    for (const Difference& difference : comparison.differences) {
        // Extensions are kept apart from the differences, so they are slotted in before the first
        // difference of a group that FactGroup orders after them. If none comes, the call after
        // the loop prints them.
        if (!extensionsDone && difference.group() > FactGroup::Extensions)
            appendExtensions();
        // Set aside until the loop ends, because grouping needs all of them; their lines therefore
        // come last.
        if (difference.group() == FactGroup::Limits) {
            limits.push_back(&difference);
            continue;
        }
        if (group != difference.group())
            lines << Heading(difference.group());
        group = difference.group();
        lines.Indented(DifferenceLine(difference, Printable(difference.key)));
    }
    if (!extensionsDone)
        appendExtensions();
    return LimitLines(limits, lines);
}

// nullptr makes DifferenceJson leave out "better" altogether.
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

// A side without a value has no key at all, which keeps it distinct from a value that is JSON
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

QJsonArray DifferencesJson(const std::vector<Difference>& differences) {
    QJsonArray entries;
    for (const Difference& difference : differences)
        entries.append(DifferenceJson(difference));
    return entries;
}

QJsonObject OnlyInJson(const QStringList& onlyInA, const QStringList& onlyInB) {
    return {{"only_in_a", QJsonArray::fromStringList(onlyInA)},
            {"only_in_b", QJsonArray::fromStringList(onlyInB)}};
}

} // namespace

std::string ComparisonText(const Comparison& comparison) {
    if (comparison.Empty())
        return {};
    Lines lines;
    lines << SourceLine("A", comparison.a) << SourceLine("B", comparison.b);
    // Has to run before CountLine, which needs the number of limit lines it returns.
    const int limitLines = OfferedLines(comparison, lines);
    // Where only unknown or observed values are left to show, there is no counting line.
    if (!comparison.Same())
        lines << CountLine(comparison, limitLines);
    if (!comparison.unknown.empty()) {
        lines << Tr("Told on one side only (not a difference):");
        for (const Difference& difference : comparison.unknown)
            lines.Indented(UnknownLine(difference));
    }
    if (!comparison.observed.empty()) {
        lines << Tr("How the facts were taken (not a difference):");
        for (const Difference& difference : comparison.observed)
            lines.Indented(DifferenceLine(difference, Printable(difference.key)));
    }
    return std::move(lines).Text();
}

std::string ComparisonJson(const Comparison& comparison, bool bIsThisMachine) {
    QJsonObject groups;
    // Each of these groups gets its array even when nothing in it differs, so a script finds the
    // key in either case.
    for (FactGroup group :
         {FactGroup::Device, FactGroup::Versions, FactGroup::Limits, FactGroup::Framebuffer}) {
        QJsonArray entries;
        for (const Difference& difference : comparison.differences)
            if (difference.group() == group)
                entries.append(DifferenceJson(difference));
        groups[GroupKey(group)] = entries;
    }
    // Set beforehand so that both lists exist, though empty, when the comparison has no
    // "extensions" entry; the loop replaces it otherwise. Lists under other keys go to
    // profile_extensions.
    groups["extensions"] = OnlyInJson({}, {});
    QJsonObject profileExtensions;
    for (const ExtensionDifference& list : comparison.extensions) {
        if (list.key == "extensions")
            groups["extensions"] = OnlyInJson(list.onlyInA, list.onlyInB);
        else
            profileExtensions[list.key] = OnlyInJson(list.onlyInA, list.onlyInB);
    }
    groups["profile_extensions"] = profileExtensions;
    groups["observed"] = DifferencesJson(comparison.observed);
    groups["unknown"] = DifferencesJson(comparison.unknown);
    groups["a"] = comparison.a.name;
    groups["b"] = bIsThisMachine ? QJsonValue(QJsonValue::Null) : QJsonValue(comparison.b.name);
    groups["same"] = comparison.Same();
    return PrintableJson(groups);
}
