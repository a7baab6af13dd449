/*
 * Turns the facts a driver probe gathered into bytes and back, and words the message for a probe
 * that failed. One field list per record serves both Writer and Reader, so the two agree on the
 * order of the bytes, which carry no field names or version. The probe table ties each part to its
 * write and read functions, the fact keys it answers and its failure texts; EncodePart, DecodePart
 * and the messages go through that row. Decoding fills a separate value first and touches the
 * caller's facts only when the bytes fit exactly.
 */
#include "ProbeParts.h"

#include "Messages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

// Each record's fields once, for writing and reading alike.
template <typename Stream, typename Beyond> void BeyondFields(Stream& s, Beyond& b) {
    // Beyond is deduced as const when writing and as non-const when reading, which lets one list
    // serve both. A field missing from such a list does not travel and arrives with its default
    // value; a changed order changes both ends at once.
    s(b.compressedTextureFormats, b.shadingLanguageVersions, b.programBinaryFormats,
      b.shaderBinaryFormats, b.spirvExtensions, b.deviceUuid, b.driverUuid);
}

template <typename Stream, typename Free> void FreeMemoryFields(Stream& s, Free& f) {
    s(f.total, f.largestBlock, f.auxiliaryTotal, f.auxiliaryLargestBlock);
}

template <typename Stream, typename Memory> void MemoryFields(Stream& s, Memory& m) {
    s(m.dedicatedVideoMemory, m.totalAvailableMemory, m.currentAvailableVideoMemory,
      m.evictionCount, m.evictedMemory, m.vboFree, m.textureFree, m.renderbufferFree);
}

template <typename Stream, typename Profile> void ProfileFields(Stream& s, Profile& p) {
    s(p.version, p.shadingLanguageVersion, p.contextFlags, p.profileMask, p.limits, p.extensions,
      p.beyond);
}

template <typename Stream, typename Es> void EsFields(Stream& s, Es& e) {
    s(e.version, e.shadingLanguageVersion, e.extensions, e.beyond, e.limits);
}

template <typename Stream, typename Device> void EglDeviceFields(Stream& s, Device& d) {
    s(d.software, d.drmRenderNode, d.driver, d.inUse, d.extensions);
}

template <typename Stream, typename Glx> void GlxLayerFields(Stream& s, Glx& g) {
    s(g.display, g.screen, g.directRendering, g.indirectReason, g.serverVendor, g.serverVersion,
      g.serverExtensions, g.clientVendor, g.clientVersion, g.clientExtensions, g.version,
      g.extensions, g.visuals, g.fbconfigs);
}

template <typename Stream, typename Platform> void EglPlatformFields(Stream& s, Platform& p) {
    s(p.initialised, p.error, p.version, p.vendor, p.versionString, p.clientApis, p.driver,
      p.extensions, p.configs);
}

template <typename Stream, typename Egl> void EglLayerFields(Stream& s, Egl& e) {
    // The platforms go without a count, unlike a vector handed to the stream. Reading therefore
    // relies on a fresh EglLayerFacts holding as many platforms as the one written.
    s(e.clientExtensions);
    for (auto& platform : e.platforms)
        s(platform);
}

template <typename Stream, typename Query> void RendererQueryFields(Stream& s, Query& q) {
    s(q.preferredProfile, q.maxCoreVersion, q.maxCompatibilityVersion, q.maxGles1Version,
      q.maxGles2Version);
}

template <typename Stream, typename Buffers> void BufferFields(Stream& s, Buffers& b) {
    s(b.red, b.green, b.blue, b.alpha, b.depth, b.stencil, b.accumRed, b.accumGreen, b.accumBlue,
      b.accumAlpha, b.auxBuffers);
}

template <typename Stream, typename Pages> void PagesFields(Stream& s, Pages& f) {
    // No other field list carries doubleBuffered, so the request's own is named here right after
    // the request. GLFacts members that other parts carry, such as core or egl, stay out of this
    // list.
    s(f.version.vendor, f.version.renderer, f.version.version, f.version.extensions, f.buffer,
      f.origin.platform, f.origin.surface, f.origin.requested, f.origin.requested.doubleBuffered,
      f.origin.doubleBuffered, f.origin.configId, f.origin.collection.programVersion,
      f.origin.collection.host, f.origin.collection.timeUtc, f.origin.collection.kernelRelease,
      f.compatibility, f.memory);
}

template <typename Stream, typename Identity> void IdentityFields(Stream& s, Identity& i) {
    // Two parts, the renderer query and the devices, carry this whole record, so the bytes of
    // either hold the answers of both as far as they were known when written.
    s(i.accelerated, i.device.vendorId, i.device.deviceId, i.device.videoMemoryMb,
      i.device.unifiedMemory, i.device.software, i.device.drmRenderNode, i.driver.name,
      i.driver.version, i.rendererQuery, i.devices);
}

// Writes a record's fields, each after the other, as the machine holds them:
// both ends are this program on this machine.
class Writer {
  public:
    // Keeps a reference and appends to it, so the string must outlive the Writer; whatever it held
    // before stays in front.
    explicit Writer(std::string& bytes) : bytes_(bytes) {}

    // The fold over the comma runs strictly left to right, and that order is the format. The field
    // lists reach the private Put overloads through this operator alone.
    template <typename... T> void operator()(const T&... values) { (Put(values), ...); }

  private:
    // Copies the value's own memory, so T decides how many bytes are written. The callers below
    // convert to a type of fixed width where it matters, and Reader must ask for the same type.
    template <typename T> void Raw(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // A bare const char* would land here, because a pointer converts to bool before it converts to
    // std::string. Text has to be passed as a std::string.
    void Put(bool value) { Raw<char>(value ? 1 : 0); }
    void Put(double value) { Raw(value); }
    void Put(long long value) { Raw<std::int64_t>(value); }
    void Put(int value) { Raw<std::int32_t>(value); }
    // The length goes first, in four bytes, so the text needs no end mark and may hold null
    // characters. "xcb" takes 4 + 3 = 7 bytes, an empty text 4.
    void Put(const std::string& text) {
        Raw(static_cast<std::uint32_t>(text.size()));
        bytes_ += text;
    }
    // A flag for the type comes first, since the eight bytes after it look alike for both types.
    // The whole number 16384 is a 0 byte and then eight bytes, nine in all.
    void Put(const LimitNumber& number) {
        Put(std::holds_alternative<double>(number));
        std::visit([this](auto value) { Put(value); }, number);
    }
    // An empty optional is a single 0 byte with nothing after it, which keeps "not known" apart
    // from a known zero or an empty text.
    template <typename T> void Put(const std::optional<T>& value) {
        Put(value.has_value());
        if (value)
            Put(*value);
    }
    // The item count goes first, then each item through the overload for its type, so lists of
    // records or of texts need no code of their own.
    template <typename T> void Put(const std::vector<T>& items) {
        Raw(static_cast<std::uint32_t>(items.size()));
        for (const T& item : items)
            Put(item);
    }
    // A limit travels by its key: the row is the table's own on both sides.
    void Put(const LimitValue& value) { (*this)(std::string(value.row->key), value.values); }
    // Travels as the enumerator's number, so both ends must list the platforms in the same order.
    void Put(Platform value) { Put(static_cast<int>(value)); }
    // From here on a record goes back through its field list with this Writer as the stream.
    // Records nest that way: the inner fields follow in place, with no mark between them. A new
    // record type needs its overload here and in Reader.
    void Put(const BufferFacts& value) { BufferFields(*this, value); }
    void Put(const ProfileFacts& value) { ProfileFields(*this, value); }
    void Put(const EsFacts& value) { EsFields(*this, value); }
    void Put(const BeyondLimitsFacts& value) { BeyondFields(*this, value); }
    void Put(const FreeMemory& value) { FreeMemoryFields(*this, value); }
    void Put(const MemoryFacts& value) { MemoryFields(*this, value); }
    void Put(const EglDeviceFacts& value) { EglDeviceFields(*this, value); }
    void Put(const RendererQueryFacts& value) { RendererQueryFields(*this, value); }
    void Put(const IdentityFacts& value) { IdentityFields(*this, value); }
    void Put(const GlxLayerFacts& value) { GlxLayerFields(*this, value); }
    void Put(const EglPlatformFacts& value) { EglPlatformFields(*this, value); }
    void Put(const EglLayerFacts& value) { EglLayerFields(*this, value); }
    // A configuration's value: which kind, then the value.
    void Put(const ConfigValue& value) {
        // The index is the type's place in ConfigValue, and Reader's switch names the same places
        // by number. Reordering or adding a type there means changing that switch too.
        Put(static_cast<int>(value.index()));
        std::visit([this](const auto& v) { Put(v); }, value);
    }

    std::string& bytes_;
};

// Reads what Writer wrote; Good() tells whether all of it was there and nothing more.
class Reader {
  public:
    // Keeps a view, so the bytes must outlive the Reader. The values read are copies and do not
    // depend on them afterwards.
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    // Runs left to right as in Writer. After a failure the remaining fields are still visited but
    // take no bytes, so a caller reads everything and asks Good() once at the end.
    template <typename... T> void operator()(T&... values) { (Get(values), ...); }

    // Leftover bytes count as failure too: a record longer than the field list expects was not
    // written by the same list.
    bool Good() const { return good_ && rest_.empty(); }

  private:
    // Takes size bytes; none, and the reading failed, where fewer are left.
    std::string_view Take(size_t size) {
        // A failure sticks. With three bytes left, a request for four fails, and a later request
        // for one fails as well; otherwise the reading would go on at the wrong place and fill
        // fields from the middle of others.
        if (!good_ || rest_.size() < size) {
            good_ = false;
            return {};
        }
        const std::string_view taken = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return taken;
    }
    // Yields zero once the reading has failed, because value starts out zeroed. The bytes are
    // copied rather than read through a cast pointer, since a field can start at an address that
    // does not suit T's alignment.
    template <typename T> T Raw() {
        T value{};
        const std::string_view bytes = Take(sizeof value);
        if (good_)
            std::memcpy(&value, bytes.data(), sizeof value);
        return value;
    }
    // Read as a char and compared, since copying a byte other than 0 or 1 straight into a bool
    // would give it no valid value.
    void Get(bool& value) { value = Raw<char>() != 0; }
    void Get(double& value) { value = Raw<double>(); }
    void Get(long long& value) { value = Raw<std::int64_t>(); }
    void Get(int& value) { value = Raw<std::int32_t>(); }
    // A length beyond what is left makes Take fail and leaves the text empty; no memory is set
    // aside for the length claimed.
    void Get(std::string& text) { text = Take(Raw<std::uint32_t>()); }
    // Mirrors the flag Writer puts first. After a failed read the flag stays false and the number
    // becomes a whole 0, which Good() keeps from being used.
    void Get(LimitNumber& number) {
        bool isDouble = false;
        Get(isDouble);
        if (isDouble)
            number = GetValue<double>();
        else
            number = GetValue<long long>();
    }
    // For targets that can hold several types: the caller names the type, and the overload for it
    // reads the bytes. T must have a default value.
    template <typename T> T GetValue() {
        T value{};
        Get(value);
        return value;
    }
    template <typename T> void Get(std::optional<T>& value) {
        bool has = false;
        Get(has);
        // Dropped before the flag is judged, so an absent value clears one the target held
        // already.
        value.reset();
        if (!has)
            return;
        T read{};
        Get(read);
        value = std::move(read);
    }
    template <typename T> void Get(std::vector<T>& items) {
        // The count is not used to reserve memory, and the loop stops at the first failed item.
        // With a huge count over ten zero bytes, a list of texts reads two empty texts of four
        // bytes each, fails on the third with two bytes left and ends there.
        const auto count = Raw<std::uint32_t>();
        items.clear();
        for (std::uint32_t i = 0; i < count && good_; ++i)
            Get(items.emplace_back());
    }
    void Get(LimitValue& value) {
        std::string key;
        (*this)(key, value.values);
        // A key the table does not know fails the whole record, even when its bytes fit. So a
        // record that is accepted has no limit with a null row, which Writer relies on when it
        // takes the key from the row.
        value.row = FindLimit(key);
        if (!value.row)
            good_ = false;
    }
    void Get(Platform& value) {
        int read = 0;
        Get(read);
        value = static_cast<Platform>(read);
    }
    // The counterparts of Writer's overloads, running the same field lists with this Reader as the
    // stream; the fields are filled in place.
    void Get(BufferFacts& value) { BufferFields(*this, value); }
    void Get(ProfileFacts& value) { ProfileFields(*this, value); }
    void Get(EsFacts& value) { EsFields(*this, value); }
    void Get(BeyondLimitsFacts& value) { BeyondFields(*this, value); }
    void Get(FreeMemory& value) { FreeMemoryFields(*this, value); }
    void Get(MemoryFacts& value) { MemoryFields(*this, value); }
    void Get(EglDeviceFacts& value) { EglDeviceFields(*this, value); }
    void Get(RendererQueryFacts& value) { RendererQueryFields(*this, value); }
    void Get(IdentityFacts& value) { IdentityFields(*this, value); }
    void Get(GlxLayerFacts& value) { GlxLayerFields(*this, value); }
    void Get(EglPlatformFacts& value) { EglPlatformFields(*this, value); }
    void Get(EglLayerFacts& value) { EglLayerFields(*this, value); }
    void Get(ConfigValue& value) {
        // The numbers are the places of the types in ConfigValue, as Writer stores them. A failed
        // read yields 0 and takes the first case, which then reads nothing. Another number must
        // fail here, since the length of the value after it is unknown.
        switch (GetValue<int>()) {
        case 0:
            value = GetValue<long long>();
            return;
        case 1:
            value = GetValue<bool>();
            return;
        case 2:
            value = GetValue<std::string>();
            return;
        case 3:
            value = GetValue<std::vector<std::string>>();
            return;
        default:
            good_ = false;
        }
    }

    // What is still unread; Take shortens it from the front.
    std::string_view rest_;
    // Once false, it is not set back to true; a Reader serves one run over its bytes.
    bool good_ = true;
};

// A part that is one member of the facts, as bytes.
template <auto Member> std::string WriteMember(const GLFacts& facts) {
    std::string bytes;
    Writer out(bytes);
    // Member is a pointer to a member fixed at compile time, so the overload for that member's
    // type is chosen here without a function for each part.
    out(facts.*Member);
    return bytes;
}

// The member read from bytes; left as it was where they hold no such value.
// A later identity holds the earlier one's answers: the probes add to it in turn.
template <auto Member> bool ReadMember(std::string_view bytes, GLFacts& facts) {
    Reader in(bytes);
    // decltype of the expression is a reference, which could not stand alone as a value to fill,
    // so the reference is taken off. Reading goes into this fresh object because a failure may
    // come after half the fields are set.
    std::remove_reference_t<decltype(facts.*Member)> read{};
    in(read);
    if (!in.Good())
        return false;
    facts.*Member = std::move(read);
    return true;
}

// Each Member gives its own pair of plain functions, whose addresses fit one PartCarrier type.
// That is what lets the table hold parts of different types side by side.
template <auto Member> constexpr PartCarrier kMember{&WriteMember<Member>, &ReadMember<Member>};

// The pages' facts and their origin, fields of several members.
std::string WritePages(const GLFacts& facts) {
    std::string bytes;
    Writer out(bytes);
    // GLFacts has no Put overload, so its list is called directly with the Writer.
    PagesFields(out, facts);
    return bytes;
}

bool ReadPages(std::string_view bytes, GLFacts& facts) {
    Reader in(bytes);
    // Starts as a copy of the facts, not as an empty value as in ReadMember: PagesFields covers
    // only some members, and the whole is moved back below. From an empty start, a core profile or
    // EGL layer already decoded would be lost.
    GLFacts read = facts;
    PagesFields(in, read);
    if (!in.Good())
        return false;
    facts = std::move(read);
    return true;
}

constexpr PartCarrier kPages{&WritePages, &ReadPages};

// clang-format off
constexpr ProbeRow kProbeTable[] = {
    {ProbePart::Context, "context", {}, kPages,
     {QT_TRANSLATE_NOOP("Probes", "the driver crashed (signal %1) while creating the context the further probes start from; the device, the driver, the core profile and OpenGL ES are left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver did not answer within %1 s while creating the context the further probes start from; the device, the driver, the core profile and OpenGL ES are left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver ended the probe with status %1 while creating the context the further probes start from; the device, the driver, the core profile and OpenGL ES are left out"),
      QT_TRANSLATE_NOOP("Probes", "the probe process sent a garbled report while creating the context the further probes start from; the device, the driver, the core profile and OpenGL ES are left out")}},
    {ProbePart::RendererQuery, "renderer_query", {"renderer_query", "accelerated", "device", "driver"},
     kMember<&GLFacts::identity>,
     {QT_TRANSLATE_NOOP("Probes", "the driver crashed (signal %1) while answering GLX_MESA_query_renderer; the renderer query is left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver did not answer within %1 s to GLX_MESA_query_renderer; the renderer query is left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver ended the probe with status %1 while answering GLX_MESA_query_renderer; the renderer query is left out"),
      QT_TRANSLATE_NOOP("Probes", "the probe process sent a garbled report while asking GLX_MESA_query_renderer; the renderer query is left out")}},
    {ProbePart::Devices, "devices", {"devices", "accelerated", "device", "driver"},
     kMember<&GLFacts::identity>,
     {QT_TRANSLATE_NOOP("Probes", "the driver crashed (signal %1) while listing the EGL devices and their drivers; the devices are left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver did not answer within %1 s while listing the EGL devices and their drivers; the devices are left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver ended the probe with status %1 while listing the EGL devices and their drivers; the devices are left out"),
      QT_TRANSLATE_NOOP("Probes", "the probe process sent a garbled report while listing the EGL devices and their drivers; the devices are left out")}},
    {ProbePart::Core, "core", {"profiles.core"}, kMember<&GLFacts::core>,
     {QT_TRANSLATE_NOOP("Probes", "the driver crashed (signal %1) while creating a core-profile context; the core profile is left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver did not answer within %1 s while creating a core-profile context; the core profile is left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver ended the probe with status %1 while creating a core-profile context; the core profile is left out"),
      QT_TRANSLATE_NOOP("Probes", "the probe process sent a garbled report while creating a core-profile context; the core profile is left out")}},
    {ProbePart::Es, "es", {"profiles.es"}, kMember<&GLFacts::es>,
     {QT_TRANSLATE_NOOP("Probes", "the driver crashed (signal %1) while creating an OpenGL ES context; OpenGL ES is left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver did not answer within %1 s while creating an OpenGL ES context; OpenGL ES is left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver ended the probe with status %1 while creating an OpenGL ES context; OpenGL ES is left out"),
      QT_TRANSLATE_NOOP("Probes", "the probe process sent a garbled report while creating an OpenGL ES context; OpenGL ES is left out")}},
    {ProbePart::Glx, "glx", {"glx"}, kMember<&GLFacts::glx>,
     {QT_TRANSLATE_NOOP("Probes", "the driver crashed (signal %1) while listing the GLX layer; the GLX layer is left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver did not answer within %1 s while listing the GLX layer; the GLX layer is left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver ended the probe with status %1 while listing the GLX layer; the GLX layer is left out"),
      QT_TRANSLATE_NOOP("Probes", "the probe process sent a garbled report while listing the GLX layer; the GLX layer is left out")}},
    {ProbePart::Egl, "egl", {"egl"}, kMember<&GLFacts::egl>,
     {QT_TRANSLATE_NOOP("Probes", "the driver crashed (signal %1) while asking EGL's platforms; the EGL layer is left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver did not answer within %1 s while asking EGL's platforms; the EGL layer is left out"),
      QT_TRANSLATE_NOOP("Probes", "the driver ended the probe with status %1 while asking EGL's platforms; the EGL layer is left out"),
      QT_TRANSLATE_NOOP("Probes", "the probe process sent a garbled report while asking EGL's platforms; the EGL layer is left out")}},
};
// clang-format on

constexpr bool InPartOrder() {
    // ProbeRowOf uses a part as an index, so row i must be part i. Were the rows of Devices and
    // Core swapped, index 2 would hold Core and the build would stop. A part added at the end of
    // the enum without a row passes this check; ProbeRowOf catches that one when asked.
    for (size_t i = 0; i < std::size(kProbeTable); ++i)
        if (kProbeTable[i].part != ProbePart(i))
            return false;
    return true;
}
static_assert(InPartOrder(), "the probe table lists the parts in ProbePart's order");

} // namespace

ProbeRows ProbeTable() {
    return {std::begin(kProbeTable), std::end(kProbeTable)};
}

// The cast to size_t turns a negative part into a very large number, so the one comparison covers
// both ends of the range.
const ProbeRow& ProbeRowOf(ProbePart part) {
    // A part is its row's index. One added to ProbePart without its row is
    // this program's mistake, and stops whatever asks for it.
    if (size_t(part) >= std::size(kProbeTable))
        throw std::logic_error("the probe part " + std::to_string(int(part)) +
                               " has no row in the probe table");
    return kProbeTable[size_t(part)];
}

// For numbers that come from bytes: one out of range is an ordinary answer here, where ProbeRowOf
// would throw. With the table's seven rows, 0 to 6 name a part, and -1 and 7 name none.
std::optional<ProbePart> ProbePartNumbered(int number) {
    if (number < 0 || size_t(number) >= std::size(kProbeTable))
        return std::nullopt;
    return ProbePart(number);
}

// The bytes do not say which part they hold, so the receiver has to learn the part by other means
// and pass the same one to DecodePart.
std::string EncodePart(ProbePart part, const GLFacts& facts) {
    return ProbeRowOf(part).carrier.write(facts);
}

// On false the facts are as they were before the call, for the pages as for a single member, so
// the facts of other parts can still be used.
bool DecodePart(ProbePart part, std::string_view bytes, GLFacts& facts) {
    return ProbeRowOf(part).carrier.read(bytes, facts);
}

std::string EncodeFailure(const ProbeFailure& failure) {
    std::string bytes;
    Writer out(bytes);
    // Five numbers of four bytes, 20 in all, whichever way the probe failed; the messages pick the
    // one that belongs to the failure.
    out(static_cast<int>(failure.part), static_cast<int>(failure.how), failure.signal,
        failure.seconds, failure.status);
    return bytes;
}

bool DecodeFailure(std::string_view bytes, ProbeFailure& failure) {
    Reader in(bytes);
    int part = 0, how = 0, signal = 0, seconds = 0, status = 0;
    in(part, how, signal, seconds, status);
    const std::optional<ProbePart> named = ProbePartNumbered(part);
    // Good() has to be asked although the part was looked up: empty bytes leave part at 0, which
    // names the context. The upper bound takes Garbled as the last How, so a kind added after it
    // is refused until the bound moves.
    if (!in.Good() || !named || how < 0 || how > int(ProbeFailure::How::Garbled))
        return false;
    failure = {*named, ProbeFailure::How(how), signal, seconds, status};
    return true;
}

const char* ProbePartName(ProbePart part) {
    // Throws for a part without a row, as ProbeRowOf does.
    return ProbeRowOf(part).name;
}

const char* ProbeHowName(ProbeFailure::How how) {
    // There is no default label, so a compiler that checks switches over enums can point out a
    // missing case. A value without a case ends in the empty name below.
    switch (how) {
    case ProbeFailure::How::Crashed:
        return "crashed";
    case ProbeFailure::How::TimedOut:
        return "timed_out";
    case ProbeFailure::How::Ended:
        return "ended";
    case ProbeFailure::How::Garbled:
        return "garbled";
    }
    return "";
}

bool ProbePartTells(ProbePart part, std::string_view key) {
    // Matches a section itself and the paths below it, with the dot required: "profiles.core"
    // covers "profiles.core.limits.max_samples", while "device" does not cover "devices". An empty
    // section covers nothing; without that test it would match an empty key.
    const auto under = [key](std::string_view section) {
        return !section.empty() &&
               (key == section ||
                (key.size() > section.size() && key.substr(0, section.size()) == section &&
                 key[section.size()] == '.'));
    };
    // The context is where every other probe starts from: without it, none tells.
    for (const ProbeRow& row : ProbeTable())
        if (part == ProbePart::Context || part == row.part)
            if (std::any_of(row.tells.begin(), row.tells.end(), under))
                return true;
    // Reached also for the context when no row lists the key: "limits.max_texture_size" lies under
    // none of the sections. Several parts may tell one key, as the renderer query and the devices
    // both do for "driver".
    return false;
}

std::string ProbeFailureMessage(const ProbeFailure& failure) {
    // The row holds one text for each way of failing. The number passed along must be the one its
    // %1 speaks of: a signal, seconds or an exit status; the garbled text has no %1.
    const ProbeLossLines& texts = ProbeRowOf(failure.part).lost;
    switch (failure.how) {
    case ProbeFailure::How::Crashed:
        return TranslatedText("Probes", texts.crashed, failure.signal);
    case ProbeFailure::How::TimedOut:
        return TranslatedText("Probes", texts.timedOut, failure.seconds);
    case ProbeFailure::How::Ended:
        return TranslatedText("Probes", texts.ended, failure.status);
    case ProbeFailure::How::Garbled:
        return TranslatedText("Probes", texts.garbled);
    }
    return {};
}

namespace {

// The lines for a tear-down, by the context taken down.
struct TearDownTexts {
    // The rows are found by this value and not by position, so their order is free and parts
    // without a context to tear down need none.
    ProbePart part;
    const char* crashed;  // %1: the signal
    const char* timedOut; // %1: the seconds
    const char* ended;    // %1: the exit status
    const char* garbled;
};

// clang-format off
const TearDownTexts kTearDownTexts[] = {
    {ProbePart::Context,
     QT_TRANSLATE_NOOP("Probes", "the driver crashed (signal %1) while tearing down the compatibility context; its facts are kept"),
     QT_TRANSLATE_NOOP("Probes", "the driver did not answer within %1 s while tearing down the compatibility context; its facts are kept"),
     QT_TRANSLATE_NOOP("Probes", "the driver ended the probe with status %1 while tearing down the compatibility context; its facts are kept"),
     QT_TRANSLATE_NOOP("Probes", "the probe process sent a garbled report while tearing down the compatibility context; its facts are kept")},
    {ProbePart::Core,
     QT_TRANSLATE_NOOP("Probes", "the driver crashed (signal %1) while tearing down the core-profile context; the core profile is kept"),
     QT_TRANSLATE_NOOP("Probes", "the driver did not answer within %1 s while tearing down the core-profile context; the core profile is kept"),
     QT_TRANSLATE_NOOP("Probes", "the driver ended the probe with status %1 while tearing down the core-profile context; the core profile is kept"),
     QT_TRANSLATE_NOOP("Probes", "the probe process sent a garbled report while tearing down the core-profile context; the core profile is kept")},
    {ProbePart::Es,
     QT_TRANSLATE_NOOP("Probes", "the driver crashed (signal %1) while tearing down the OpenGL ES context; OpenGL ES is kept"),
     QT_TRANSLATE_NOOP("Probes", "the driver did not answer within %1 s while tearing down the OpenGL ES context; OpenGL ES is kept"),
     QT_TRANSLATE_NOOP("Probes", "the driver ended the probe with status %1 while tearing down the OpenGL ES context; OpenGL ES is kept"),
     QT_TRANSLATE_NOOP("Probes", "the probe process sent a garbled report while tearing down the OpenGL ES context; OpenGL ES is kept")},
};
// clang-format on

} // namespace

// Unlike ProbeFailureMessage, this speaks of a failure after the answers were given: its texts say
// what is kept, not what is left out.
std::string TearDownFailureMessage(const ProbeFailure& failure) {
    const auto texts = std::find_if(std::begin(kTearDownTexts), std::end(kTearDownTexts),
                                    [&](const TearDownTexts& t) { return t.part == failure.part; });
    // A part without tear-down lines, such as Glx, gives an empty text rather than an exception,
    // so a caller has to expect one.
    if (texts == std::end(kTearDownTexts))
        return {};
    switch (failure.how) {
    case ProbeFailure::How::Crashed:
        return TranslatedText("Probes", texts->crashed, failure.signal);
    case ProbeFailure::How::TimedOut:
        return TranslatedText("Probes", texts->timedOut, failure.seconds);
    case ProbeFailure::How::Ended:
        return TranslatedText("Probes", texts->ended, failure.status);
    case ProbeFailure::How::Garbled:
        return TranslatedText("Probes", texts->garbled);
    }
    return {};
}

std::string CompatibilityFailureMessage(const ProbeFailure& failure) {
    // Looks at how the probe failed and not at its part: the caller must have settled that it was
    // the compatibility context that failed.
    switch (failure.how) {
    case ProbeFailure::How::Crashed:
        return TranslatedText("Probes",
                              "the driver crashed (signal %1) while creating the compatibility "
                              "context that every page needs; no facts can be told",
                              failure.signal);
    case ProbeFailure::How::TimedOut:
        return TranslatedText("Probes",
                              "the driver did not answer within %1 s while creating the "
                              "compatibility context that every page needs; no facts can be told",
                              failure.seconds);
    case ProbeFailure::How::Ended:
        return TranslatedText("Probes",
                              "the driver ended the probe with status %1 while creating the "
                              "compatibility context that every page needs; no facts can be told",
                              failure.status);
    case ProbeFailure::How::Garbled:
        // Leaves the switch for the text below, which a value without a case reaches too, so some
        // reason is given whatever how holds.
        break;
    }
    return TranslatedText("Probes",
                          "the probe process sent a garbled report while creating the "
                          "compatibility context that every page needs; no facts can be told");
}

std::string SupervisorFailureMessage(const std::string& trouble, bool pagesAnswered) {
    // The answer decides what is lost: once the pages' facts are there, only the probes still open
    // are missing; before that there is nothing to show. In both texts trouble stands as the verb
    // of the sentence, so "ended early" reads as "the process supervising the probes ended early;
    // the probes that had not answered are left out".
    if (pagesAnswered)
        return TranslatedText("Probes",
                              "the process supervising the probes %1; the probes that had not "
                              "answered are left out",
                              trouble);
    return TranslatedText("Probes",
                          "the process supervising the probes %1 before the compatibility context "
                          "that every page needs answered; no facts can be told",
                          trouble);
}
