#pragma once
// Every key of a facts file as one table, as the limits table is for the
// limits: its JSON path, where a comparison shows it (which also says whether
// it tells what the implementation offers or how this run looked at it), its
// type, and what null stands for in it; how a comparison weighs it follows
// from its type. The JSON writer, the reader of facts files, the comparison,
// the requirement check and the common baseline all walk it; a key added to
// the facts is one row here (and its entry in data/facts.schema.json). --dump
// shows a key on the pages or, by its label here, in one of the sections
// below them.

#include "Facts.h"

#include <QJsonValue>
#include <QStringView>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Where a comparison shows a key, in the order it shows them. The groups but
// the last tell what the implementation offers: a value that differs there is
// a difference. The last tells how this run looked at the machine (when,
// where, through which platform): shown apart, never a difference.
enum class FactGroup { Device, Versions, Extensions, Limits, Framebuffer, Observed };

enum class FactType {
    String,     // a string
    Integer,    // a whole number
    Id,         // a whole number; 0xFFFFFFFF is Mesa's "not known"
    Boolean,    // true or false
    Capability, // true, false or null: whether the machine has it; a baseline may ask for true
    Version,    // a GL version string: its leading major.minor counts
    Strings,    // an array of names (flags, profile mask)
    // An array of names each offered on its own, in the context's order
    // (shading-language versions): a baseline may name a few of them.
    OfferedList,
    Extensions, // an array of extension names
    Limits,     // an object of the limits table's rows
    Buffers,    // an object of framebuffer bits (requested or granted)
    Devices,    // the array of EGL devices
    Configs,    // an array of framebuffer configurations, an object each
    Failures,   // the array of probes that failed
    Section,    // an object whose keys are rows of their own
};

// Where --dump shows a key: on the pages (and the lines above them), or in one
// of the sections below them, which follow in this order (Collection last).
enum class DumpSection {
    Pages,
    Device,
    Memory,
    RendererQuery,
    EglDevices,
    Compatibility,
    Core,
    Es,
    CompatibilityLimits,
    CoreLimits,
    EsLimits,
    Glx,
    Egl,
    EglX11,
    EglWayland,
    EglGbm,
    EglSurfaceless,
    EglDevice,
    Collection,
};

// What null stands for in a key that may be null.
enum class NullMeans {
    NotNull, // never null
    Unknown, // the platform (or an older file) does not tell
    None,    // there is none: no core profile, no shading language
};

// A key's value as the facts hold it, before an output gives it its form.
struct Untold {};      // null: the platform does not tell, or there is none
struct SectionThere {}; // an object whose keys follow as rows of their own
// The bits of a framebuffer, and the configuration it came from where the
// platform tells it (the granted one alone).
struct BufferValue {
    FramebufferBits bits;
    std::optional<int> configId;
};
// Framebuffer configurations, each its values in the order of columns.
struct ConfigTable {
    const std::vector<ConfigRow>* configs;
    const std::vector<std::string_view>* columns;

    // The indices of the columns in the order of their names, as a JSON
    // object keeps its keys.
    std::vector<size_t> ColumnsByName() const;
};
// Strings are the bytes as the driver or the system gave them.
using FactValue = std::variant<Untold, SectionThere, std::string, long long, bool,
                               std::vector<std::string>, const LimitValues*, BufferValue,
                               const std::vector<EglDeviceFacts>*,
                               const std::vector<ProbeFailure>*, ConfigTable>;

struct FactKey {
    std::string path; // "profiles.core.version"
    FactGroup group;
    FactType type;
    NullMeans null;
    // Whether every platform can tell it (GLX_MESA_query_renderer's answers
    // are there on X11 alone): a baseline for every runner leaves out the rest.
    bool everywhere;
    DumpSection dump;
    // The label of its line in --dump (UTF-8); nullptr where its lines have
    // labels of their own (limits) or it has none. A section's own label is
    // that of the line saying there is none.
    const char* dumpLabel;
    // The key's value in the facts; nullptr for a key that is only read (an
    // alias a hand-written baseline may use).
    FactValue (*value)(const GLFacts&);

    // Whether it tells what the implementation offers, not how this run looked.
    bool Offered() const { return group != FactGroup::Observed; }
};

const std::vector<FactKey>& FactsVocabulary();

// What every output of the facts is: it is given each key with its value.
class FactsPrinter {
  public:
    virtual ~FactsPrinter() = default;
    virtual void Print(const FactKey& key, const FactValue& value) = 0;
};

// Gives the printer every key the facts have a value of, in the vocabulary's
// order; the keys of a section that is not there (null) are left out.
void WalkFacts(const GLFacts& facts, FactsPrinter& printer);

// The walk kept by path, for an output that shows a few keys in an order of
// its own.
class WalkedFacts : public FactsPrinter {
  public:
    explicit WalkedFacts(const GLFacts& facts) { WalkFacts(facts, *this); }
    void Print(const FactKey& key, const FactValue& value) override {
        values_.emplace_back(key.path, value);
    }
    // The value of a path; Untold where the walk gave none (a key of a
    // section that is not there).
    const FactValue& At(std::string_view path) const;
    // The value of a path where it is a T; nullptr otherwise.
    template <typename T> const T* Get(std::string_view path) const {
        return std::get_if<T>(&At(path));
    }

  private:
    std::vector<std::pair<std::string_view, FactValue>> values_;
};

// Where each profile's facts are, in the order the outputs list them; the
// compatibility context's extensions and limits are at the top level.
struct ProfilePaths {
    std::string_view name;    // as --json names it under profiles
    std::string_view section; // null where no context of the profile could be made
    std::string_view version, shadingLanguageVersion, extensions, limits;
};
const std::vector<ProfilePaths>& ProfilesPaths();

// The row of a path; nullptr when no row has it. The keys inside limits and
// framebuffer bits have no rows of their own: the limits table and
// BufferKeys() name them.
const FactKey* FindFactKey(std::string_view path);
const FactKey* FindFactKey(QStringView path);

// The keys of the framebuffer bits, of requested and framebuffer alike, and
// the one only the granted framebuffer has.
const std::vector<std::string_view>& BufferKeys();
constexpr std::string_view kConfigIdKey = "config_id";

// The version of data/facts.schema.json that the output follows.
constexpr int kFactsSchemaVersion = 2;

// A limit's values as JSON: an exact integer or a double each, one value
// bare, several as an array.
QJsonValue LimitJson(const LimitValue& value);
