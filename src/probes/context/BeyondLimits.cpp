/*
 * Asks the current GL context for facts that are lists, names or memory figures instead of single
 * limits. Both public queries need a context current on the calling thread, since each helper goes
 * straight to glGet calls. The helpers share one pattern: clear the error state, ask, and turn an
 * error into an empty list or nullopt, so one refused query costs only its own field. Extension
 * queries are guarded by a check of what the context offers, and each public query clears the
 * error state again before it returns.
 */
#include "BeyondLimits.h"

#include "CurrentContext.h"
#include "ExtensionString.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// The compressed formats GL_COMPRESSED_TEXTURE_FORMATS may list, by enum.
constexpr std::pair<unsigned, const char*> kCompressedFormats[] = {
    {0x83F0, "GL_COMPRESSED_RGB_S3TC_DXT1_EXT"},
    {0x83F1, "GL_COMPRESSED_RGBA_S3TC_DXT1_EXT"},
    {0x83F2, "GL_COMPRESSED_RGBA_S3TC_DXT3_EXT"},
    {0x83F3, "GL_COMPRESSED_RGBA_S3TC_DXT5_EXT"},
    {0x86B0, "GL_COMPRESSED_RGB_FXT1_3DFX"},
    {0x86B1, "GL_COMPRESSED_RGBA_FXT1_3DFX"},
    {0x8B90, "GL_PALETTE4_RGB8_OES"},
    {0x8B91, "GL_PALETTE4_RGBA8_OES"},
    {0x8B92, "GL_PALETTE4_R5_G6_B5_OES"},
    {0x8B93, "GL_PALETTE4_RGBA4_OES"},
    {0x8B94, "GL_PALETTE4_RGB5_A1_OES"},
    {0x8B95, "GL_PALETTE8_RGB8_OES"},
    {0x8B96, "GL_PALETTE8_RGBA8_OES"},
    {0x8B97, "GL_PALETTE8_R5_G6_B5_OES"},
    {0x8B98, "GL_PALETTE8_RGBA4_OES"},
    {0x8B99, "GL_PALETTE8_RGB5_A1_OES"},
    {0x8C48, "GL_COMPRESSED_SRGB_S3TC_DXT1_EXT"},
    {0x8C4C, "GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT"},
    {0x8C4D, "GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT"},
    {0x8C4E, "GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT"},
    {0x8C70, "GL_COMPRESSED_LUMINANCE_LATC1_EXT"},
    {0x8C71, "GL_COMPRESSED_SIGNED_LUMINANCE_LATC1_EXT"},
    {0x8C72, "GL_COMPRESSED_LUMINANCE_ALPHA_LATC2_EXT"},
    {0x8C73, "GL_COMPRESSED_SIGNED_LUMINANCE_ALPHA_LATC2_EXT"},
    {0x8D64, "GL_ETC1_RGB8_OES"},
    {0x8DBB, "GL_COMPRESSED_RED_RGTC1"},
    {0x8DBC, "GL_COMPRESSED_SIGNED_RED_RGTC1"},
    {0x8DBD, "GL_COMPRESSED_RG_RGTC2"},
    {0x8DBE, "GL_COMPRESSED_SIGNED_RG_RGTC2"},
    {0x8E8C, "GL_COMPRESSED_RGBA_BPTC_UNORM"},
    {0x8E8D, "GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM"},
    {0x8E8E, "GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT"},
    {0x8E8F, "GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT"},
    {0x9270, "GL_COMPRESSED_R11_EAC"},
    {0x9271, "GL_COMPRESSED_SIGNED_R11_EAC"},
    {0x9272, "GL_COMPRESSED_RG11_EAC"},
    {0x9273, "GL_COMPRESSED_SIGNED_RG11_EAC"},
    {0x9274, "GL_COMPRESSED_RGB8_ETC2"},
    {0x9275, "GL_COMPRESSED_SRGB8_ETC2"},
    {0x9276, "GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2"},
    {0x9277, "GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2"},
    {0x9278, "GL_COMPRESSED_RGBA8_ETC2_EAC"},
    {0x9279, "GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC"},
    {0x93B0, "GL_COMPRESSED_RGBA_ASTC_4x4_KHR"},
    {0x93B1, "GL_COMPRESSED_RGBA_ASTC_5x4_KHR"},
    {0x93B2, "GL_COMPRESSED_RGBA_ASTC_5x5_KHR"},
    {0x93B3, "GL_COMPRESSED_RGBA_ASTC_6x5_KHR"},
    {0x93B4, "GL_COMPRESSED_RGBA_ASTC_6x6_KHR"},
    {0x93B5, "GL_COMPRESSED_RGBA_ASTC_8x5_KHR"},
    {0x93B6, "GL_COMPRESSED_RGBA_ASTC_8x6_KHR"},
    {0x93B7, "GL_COMPRESSED_RGBA_ASTC_8x8_KHR"},
    {0x93B8, "GL_COMPRESSED_RGBA_ASTC_10x5_KHR"},
    {0x93B9, "GL_COMPRESSED_RGBA_ASTC_10x6_KHR"},
    {0x93BA, "GL_COMPRESSED_RGBA_ASTC_10x8_KHR"},
    {0x93BB, "GL_COMPRESSED_RGBA_ASTC_10x10_KHR"},
    {0x93BC, "GL_COMPRESSED_RGBA_ASTC_12x10_KHR"},
    {0x93BD, "GL_COMPRESSED_RGBA_ASTC_12x12_KHR"},
    {0x93D0, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR"},
    {0x93D1, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x4_KHR"},
    {0x93D2, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR"},
    {0x93D3, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x5_KHR"},
    {0x93D4, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR"},
    {0x93D5, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x5_KHR"},
    {0x93D6, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x6_KHR"},
    {0x93D7, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR"},
    {0x93D8, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x5_KHR"},
    {0x93D9, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x6_KHR"},
    {0x93DA, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x8_KHR"},
    {0x93DB, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR"},
    {0x93DC, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x10_KHR"},
    {0x93DD, "GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR"},
};

// count enums of the list list_name where the count count_name is
// answered without an error; none otherwise.
std::vector<GLint> EnumList(GLenum countName, GLenum listName) {
    // An error left by an earlier call would otherwise be read below as a failure of this query.
    ClearErrors();
    GLint count = 0;
    glGetIntegerv(countName, &count);
    // The bound comes before the allocation: a negative count would turn into a huge size_t, and a
    // nonsensical large one would reserve memory for nothing. A count of exactly 4096 still
    // passes.
    if (glGetError() != GL_NO_ERROR || count <= 0 || count > 4096)
        return {};
    // GL writes the whole list without being told the buffer's size, so the vector must already
    // hold count elements.
    std::vector<GLint> values(static_cast<size_t>(count));
    glGetIntegerv(listName, values.data());
    // After an error the vector may still hold its initial zeros, which would pass for enums; the
    // list is dropped whole.
    if (glGetError() != GL_NO_ERROR)
        return {};
    return values;
}

// Pads to at least four digits and grows for larger values: 1 gives "0x0001", 0x83F0 gives
// "0x83F0". The longest result, "0xFFFFFFFF", takes 11 bytes with its terminator and fits the
// buffer.
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::vector<std::string> HexList(const std::vector<GLint>& values) {
    std::vector<std::string> names;
    for (GLint value : values)
        names.push_back(Hex(static_cast<unsigned>(value)));
    return names;
}

// The strings of an indexed list (glGetStringi), count_name telling how many.
std::vector<std::string> StringList(GLenum countName, GLenum name) {
    // glGetStringi came with GL 3.0, so the pointer is tested below before it is used; without it
    // the list is empty.
    const auto stringAt = GLFunction<PFNGLGETSTRINGIPROC>("glGetStringi");
    ClearErrors();
    GLint count = 0;
    glGetIntegerv(countName, &count);
    if (!stringAt || glGetError() != GL_NO_ERROR || count <= 0)
        return {};
    std::vector<std::string> strings;
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* text = stringAt(name, static_cast<GLuint>(i));
        // One failing index discards the strings gathered so far, so a caller gets the full list
        // or none of it. An empty string is not a failure and stays as an entry.
        if (glGetError() != GL_NO_ERROR || !text)
            return {};
        // Copies the text, as the memory behind the pointer belongs to GL.
        strings.emplace_back(reinterpret_cast<const char*>(text));
    }
    return strings;
}

// Writes each byte as two lowercase hex digits in the order GL gave them, without separators: 0x0A
// becomes "0a", and 16 bytes become 32 digits. An error gives nullopt, so the zeros the buffer
// starts with are not reported as an answer.
std::optional<std::string> Uuid(PFNGLGETUNSIGNEDBYTEVEXTPROC get, GLenum name) {
    GLubyte bytes[GL_UUID_SIZE_EXT] = {};
    ClearErrors();
    get(name, bytes);
    if (glGetError() != GL_NO_ERROR)
        return std::nullopt;
    std::string hex;
    for (GLubyte byte : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", byte);
        hex += two;
    }
    return hex;
}

// Tries the single extension string first and falls back to the indexed list, because a core
// profile context answers glGetString(GL_EXTENSIONS) with null and an error.
bool Offers(const char* extension) {
    const auto stringAt = GLFunction<PFNGLGETSTRINGIPROC>("glGetStringi");
    ClearErrors();
    if (const GLubyte* all = glGetString(GL_EXTENSIONS))
        return HasExtension(reinterpret_cast<const char*>(all), extension);
    // Drops the error the refused glGetString left behind.
    ClearErrors();
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // A failed count query leaves count at 0, and a missing glGetStringi stops the loop at once;
    // both end in false. Names are compared whole, so a longer name that merely starts with
    // extension does not match.
    for (GLint i = 0; stringAt && i < count; ++i)
        if (const GLubyte* name = stringAt(GL_EXTENSIONS, static_cast<GLuint>(i)))
            if (std::string_view(reinterpret_cast<const char*>(name)) == extension)
                return true;
    return false;
}

} // namespace

// A format missing from the table is still reported, by its number: 0x8D64 gives
// "GL_ETC1_RGB8_OES", while 0x1234 gives "0x1234".
std::string CompressedFormatName(unsigned format) {
    const auto known = std::find_if(std::begin(kCompressedFormats), std::end(kCompressedFormats),
                                    [format](const auto& entry) { return entry.first == format; });
    return known == std::end(kCompressedFormats) ? Hex(format) : known->second;
}

BeyondLimitsFacts QueryBeyondLimits() {
    BeyondLimitsFacts facts;
    for (GLint format : EnumList(GL_NUM_COMPRESSED_TEXTURE_FORMATS, GL_COMPRESSED_TEXTURE_FORMATS))
        facts.compressedTextureFormats.push_back(CompressedFormatName(static_cast<unsigned>(format)));
    facts.shadingLanguageVersions =
        StringList(GL_NUM_SHADING_LANGUAGE_VERSIONS, GL_SHADING_LANGUAGE_VERSION);
    facts.programBinaryFormats =
        HexList(EnumList(GL_NUM_PROGRAM_BINARY_FORMATS, GL_PROGRAM_BINARY_FORMATS));
    facts.shaderBinaryFormats =
        HexList(EnumList(GL_NUM_SHADER_BINARY_FORMATS, GL_SHADER_BINARY_FORMATS));
    facts.spirvExtensions = StringList(GL_NUM_SPIR_V_EXTENSIONS, GL_SPIR_V_EXTENSIONS);
    // The extension is checked before the function is looked up, since a GL loader may return an
    // address for a function the context does not support.
    if (Offers("GL_EXT_memory_object"))
        if (const auto get = GLFunction<PFNGLGETUNSIGNEDBYTEVEXTPROC>("glGetUnsignedBytevEXT")) {
            facts.deviceUuid = Uuid(get, GL_DEVICE_UUID_EXT);
            facts.driverUuid = Uuid(get, GL_DRIVER_UUID_EXT);
        }
    // StringList can return before it reads the error of its count query, so one may still be
    // pending here.
    ClearErrors();
    return facts;
}

namespace {

// A value of GL_NVX_gpu_memory_info; nullopt where the query fails.
std::optional<long long> MemoryValue(GLenum name) {
    // A nullopt keeps "not answered" apart from a real 0, such as an eviction count on an idle
    // card.
    ClearErrors();
    GLint value = 0;
    glGetIntegerv(name, &value);
    if (glGetError() != GL_NO_ERROR)
        return std::nullopt;
    return value;
}

// A pool's four values of GL_ATI_meminfo; nullopt where the query fails.
std::optional<FreeMemory> FreeMemoryOf(GLenum pool) {
    ClearErrors();
    // The extension returns four integers for one pool, so a smaller array would be overrun. They
    // are passed on in the order GL wrote them.
    GLint values[4] = {};
    glGetIntegerv(pool, values);
    if (glGetError() != GL_NO_ERROR)
        return std::nullopt;
    return FreeMemory{values[0], values[1], values[2], values[3]};
}

} // namespace

// The two extensions are tested independently, so a context offering both fills both groups, and
// one offering neither gets the facts back as they were constructed.
MemoryFacts QueryMemory() {
    MemoryFacts facts;
    if (Offers("GL_NVX_gpu_memory_info")) {
        facts.dedicatedVideoMemory = MemoryValue(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX);
        facts.totalAvailableMemory = MemoryValue(GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX);
        facts.currentAvailableVideoMemory =
            MemoryValue(GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX);
        facts.evictionCount = MemoryValue(GL_GPU_MEMORY_INFO_EVICTION_COUNT_NVX);
        facts.evictedMemory = MemoryValue(GL_GPU_MEMORY_INFO_EVICTED_MEMORY_NVX);
    }
    if (Offers("GL_ATI_meminfo")) {
        facts.vboFree = FreeMemoryOf(GL_VBO_FREE_MEMORY_ATI);
        facts.textureFree = FreeMemoryOf(GL_TEXTURE_FREE_MEMORY_ATI);
        facts.renderbufferFree = FreeMemoryOf(GL_RENDERBUFFER_FREE_MEMORY_ATI);
    }
    ClearErrors();
    return facts;
}
