#include "ComparisonReport.h"

#include "HugePages.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>

namespace {

constexpr MessageContext Tr("MachineComparison");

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

// The report's text, a line at a time.
class Lines {
  public:
    explicit Lines(size_t expected) {
        text_.reserve(expected * kBytesPerLine);
        AdviseHugePagesFor(text_);
    }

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
    static constexpr size_t kBytesPerLine = 64; // a limit with its two values
    std::string text_;
};

// The texts of the lines a comparison may have by the hundred thousand,
// each translated once.
struct LineTexts {
    static constexpr const char* kContext = "MachineComparison";
    MessageTemplate higherInA{kContext, " (higher in A)"}, higherInB{kContext, " (higher in B)"};
    MessageTemplate betterInA{kContext, " (better in A)"}, betterInB{kContext, " (better in B)"};
    MessageTemplate mixed{kContext, " (some values better in A, some in B)"};
    MessageTemplate unknownBetter{kContext, " (which is better is unknown)"};
    MessageTemplate onlyInAValue{kContext, "%1: only in A (%2)"},
        onlyInA{kContext, "%1: only in A"};
    MessageTemplate onlyInBValue{kContext, "%1: only in B (%2)"},
        onlyInB{kContext, "%1: only in B"};
    MessageTemplate both{kContext, "%1: A %2, B %3"};
    MessageTemplate notToldInB{kContext, "%1: not told in B"};
    MessageTemplate notToldInA{kContext, "%1: not told in A"};
    MessageTemplate toldInA{kContext, "%1: A %2, not told in B"};
    MessageTemplate toldInB{kContext, "%1: not told in A, B %2"};
};

QString Note(const LineTexts& texts, const Difference& difference) {
    const bool version = difference.kind == FactKind::Version;
    switch (difference.better) {
    case Better::A:
        return version ? texts.higherInA() : texts.betterInA();
    case Better::B:
        return version ? texts.higherInB() : texts.betterInB();
    case Better::Mixed:
        return texts.mixed();
    case Better::Unknown:
        return texts.unknownBetter();
    default:
        return {};
    }
}

// "only in A (value)", or the two values side by side.
QString DifferenceLine(const LineTexts& texts, const Difference& difference, const QString& key) {
    const bool shownValue = difference.kind != FactKind::Section ||
                            (difference.a ? difference.a : difference.b)->isString();
    if (!difference.b)
        return shownValue ? texts.onlyInAValue(key, Shown(*difference.a)) : texts.onlyInA(key);
    if (!difference.a)
        return shownValue ? texts.onlyInBValue(key, Shown(*difference.b)) : texts.onlyInB(key);
    return texts.both(key, Shown(*difference.a), Shown(*difference.b)) + Note(texts, difference);
}

// A value told on one side alone.
QString UnknownLine(const LineTexts& texts, const Difference& difference) {
    const QString key = Printable(difference.key);
    const QJsonValue& told = difference.a ? *difference.a : *difference.b;
    if (difference.kind == FactKind::Section && !told.isString())
        return difference.a ? texts.notToldInB(key) : texts.notToldInA(key);
    return difference.a ? texts.toldInA(key, Shown(*difference.a))
                        : texts.toldInB(key, Shown(*difference.b));
}

// The profile a limit's path belongs to: "compatibility" for the top-level
// limits, "core" for profiles.core.limits.
QString ProfileOfLimit(const QString& key) {
    return key.startsWith("profiles.") ? key.section('.', 1, 1) : QStringLiteral("compatibility");
}

// Limits that differ alike: the same name and the same values on each side.
struct AlikeLimits {
    const Difference* first;
    std::vector<const Difference*> more; // in other profiles
    std::optional<QString> values;       // spelled out once another limit of the name differs
    size_t nextOfName = 0;               // the next group of the same name, 0 for none
};

QString ValuesOf(const Difference& difference) {
    return (difference.a ? CompactJson(*difference.a) : QString()) + ' ' +
           (difference.b ? CompactJson(*difference.b) : QString());
}

// The group of a limit that differs, in the order of their first limits.
class LimitGroups {
  public:
    explicit LimitGroups(size_t limits) : firstOfName_(TableSize(limits)) {
        groups_.reserve(limits);
        AdviseHugePagesFor(groups_);
        AdviseHugePagesFor(firstOfName_);
    }

    void Add(const Difference* difference) {
        const QStringView name = LastName(difference->key);
        size_t& first = FirstGroupOf(name);
        if (first == kNone) {
            first = groups_.size();
            return groups_.push_back({difference, {}, std::nullopt});
        }
        const QString values = ValuesOf(*difference);
        for (size_t index = first;; index = groups_[index].nextOfName) {
            AlikeLimits& group = groups_[index];
            if (!group.values)
                group.values = ValuesOf(*group.first);
            if (*group.values == values)
                return group.more.push_back(difference);
            if (!group.nextOfName) {
                group.nextOfName = groups_.size();
                return groups_.push_back({difference, {}, values});
            }
        }
    }

    const std::vector<AlikeLimits>& Groups() const { return groups_; }

  private:
    // A slot of the table: a name's hash beside its first group, so that a
    // probe seldom needs to look at the name itself.
    struct Slot {
        size_t hash = 0;
        size_t group = kNone;
    };
    static constexpr size_t kNone = SIZE_MAX;

    static QStringView LastName(const QString& key) {
        return QStringView(key).mid(key.lastIndexOf('.') + 1);
    }

    // A power of two at least twice the number of names: the probes stay short.
    static size_t TableSize(size_t names) {
        size_t size = 16;
        while (size < 2 * names)
            size *= 2;
        return size;
    }

    // The index of the name's first group in an open-addressed table, or the
    // empty slot where it goes.
    size_t& FirstGroupOf(QStringView name) {
        const size_t hash = qHash(name), mask = firstOfName_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = firstOfName_[i];
            if (slot.group == kNone) {
                slot.hash = hash;
                return slot.group;
            }
            if (slot.hash == hash && LastName(groups_[slot.group].first->key) == name)
                return slot.group;
        }
    }

    std::vector<AlikeLimits> groups_;
    std::vector<Slot> firstOfName_; // by the names' hashes
};

// The limits' differences, one line for a limit that differs alike in
// several profiles: "max_texture_size (compatibility, core): A 16384, B 8192".
int LimitLines(const LineTexts& texts, const std::vector<const Difference*>& limits, Lines& lines) {
    LimitGroups alike(limits.size());
    for (const Difference* difference : limits)
        alike.Add(difference);
    if (alike.Groups().empty())
        return 0;
    lines << Heading(FactGroup::Limits);
    for (const AlikeLimits& group : alike.Groups()) {
        const Difference& first = *group.first;
        if (group.more.empty()) {
            lines.Indented(DifferenceLine(texts, first, Printable(first.key)));
            continue;
        }
        QStringList profiles{ProfileOfLimit(first.key)};
        for (const Difference* difference : group.more)
            profiles << ProfileOfLimit(difference->key);
        const QString key =
            Printable(first.key.section('.', -1)) + " (" + profiles.join(", ") + ")";
        lines.Indented(DifferenceLine(texts, first, key));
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

QString Count(int count, const char* one, const char* several) {
    return count == 1 ? Tr(one) : Tr(several, count);
}

// "3 extensions, 13 limits, 2 versions": what differs, as the lines above count it.
QString CountLine(const Comparison& comparison, int limitLines) {
    int device = 0, versions = 0, extensions = 0;
    for (const Difference& difference : comparison.differences) {
        device += difference.group == FactGroup::Device;
        versions += difference.group == FactGroup::Versions;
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
int OfferedLines(const LineTexts& texts, const Comparison& comparison, Lines& lines) {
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
        if (!extensionsDone && difference.group > FactGroup::Extensions)
            appendExtensions();
        if (difference.group == FactGroup::Limits) {
            limits.push_back(&difference);
            continue;
        }
        if (group != difference.group)
            lines << Heading(difference.group);
        group = difference.group;
        lines.Indented(DifferenceLine(texts, difference, Printable(difference.key)));
    }
    if (!extensionsDone)
        appendExtensions();
    return LimitLines(texts, limits, lines);
}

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
    const LineTexts texts;
    Lines lines(comparison.differences.size() + comparison.unknown.size() +
                comparison.observed.size());
    lines << SourceLine("A", comparison.a) << SourceLine("B", comparison.b);
    const int limitLines = OfferedLines(texts, comparison, lines);
    if (!comparison.Same())
        lines << CountLine(comparison, limitLines);
    if (!comparison.unknown.empty()) {
        lines << Tr("Told on one side only (not a difference):");
        for (const Difference& difference : comparison.unknown)
            lines.Indented(UnknownLine(texts, difference));
    }
    if (!comparison.observed.empty()) {
        lines << Tr("How the facts were taken (not a difference):");
        for (const Difference& difference : comparison.observed)
            lines.Indented(DifferenceLine(texts, difference, Printable(difference.key)));
    }
    return std::move(lines).Text();
}

std::string ComparisonJson(const Comparison& comparison, bool bIsThisMachine) {
    QJsonObject groups;
    for (FactGroup group :
         {FactGroup::Device, FactGroup::Versions, FactGroup::Limits, FactGroup::Framebuffer}) {
        QJsonArray entries;
        for (const Difference& difference : comparison.differences)
            if (difference.group == group)
                entries.append(DifferenceJson(difference));
        groups[GroupKey(group)] = entries;
    }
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
