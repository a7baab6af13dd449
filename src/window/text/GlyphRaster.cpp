/*
 * Turns a font name into a table of one-bit glyph bitmaps. fontconfig picks a file and face index,
 * FreeType opens that face and renders the Windows-1252 codes through its Unicode map, and each
 * rendered glyph is copied out with its rows flipped for OpenGL. Failing to find, open or scale
 * the font throws, while a single glyph that is missing or does not render just stays absent.
 */
#include "GlyphRaster.h"

#include "CodePage.h"
#include "Messages.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <memory>

namespace {

template <typename T, void (*Destroy)(T*)> struct Deleter {
    void operator()(T* p) const {
        if (p)
            Destroy(p);
    }
};
using PatternPtr = std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>>;

// Deleter takes a function returning void, so this wrapper drops FreeType's error code.
void DoneLibrary(FT_LibraryRec_* library) {
    FT_Done_FreeType(library);
}
void DoneFace(FT_FaceRec_* face) {
    FT_Done_Face(face);
}
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, Deleter<FT_LibraryRec_, DoneLibrary>>;
using FacePtr = std::unique_ptr<FT_FaceRec_, Deleter<FT_FaceRec_, DoneFace>>;

constexpr MessageContext Tr("GlyphRaster");

void Check(FT_Error error, const QString& what) {
    if (error)
        throw Failure("GlyphRaster", "%1 (FreeType error %2)", what, error);
}

GlyphBitmap CopyGlyph(FT_GlyphSlot slot) {
    GlyphBitmap glyph;
    glyph.present = true;
    // FreeType counts advances in 1/64 pixel; adding 32 rounds to the nearest: 422 (6.59 pixels)
    // gives 454 >> 6 = 7.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    // A space ends here: present, with its advance but no bits, so the pen still moves.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.width == 0 || bitmap.rows == 0)
        return glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // Rounded up to whole bytes, so 9 pixels take 2; the source pitch may be larger.
    const size_t rowBytes = (bitmap.width + 7) / 8;
    glyph.bits.resize(rowBytes * bitmap.rows);
    // FreeType's rows run top-down (a negative pitch means the buffer starts
    // at the bottom row); GL wants them bottom-up.
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // With 3 rows and a pitch of -2, the top row is read at offset 4 and the bottom one at 0.
        const long offset = bitmap.pitch >= 0
                                ? static_cast<long>(row) * bitmap.pitch
                                : static_cast<long>(bitmap.rows - 1 - row) * -bitmap.pitch;
        const unsigned char* source = bitmap.buffer + offset;
        std::copy(source, source + rowBytes,
                  glyph.bits.begin() + (bitmap.rows - 1 - row) * rowBytes);
    }
    return glyph;
}

} // namespace

FontFile ResolveFont(const std::string& faceName) {
    FcConfig* config = FcConfigGetCurrent();
    PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(faceName.c_str())));
    if (!pattern)
        throw Failure("GlyphRaster", "Invalid font name: %1", faceName);
    // FcFontMatch expects both substitutions to have been made on the pattern.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        throw Failure("GlyphRaster",
                      "No font found for %1: install one, for example the Arial-compatible "
                      "Liberation Sans (Debian package fonts-liberation)",
                      faceName);
    // The string belongs to match, so it is copied before match is freed.
    FontFile font{reinterpret_cast<const char*>(file), 0};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &font.faceIndex);
    return font;
}

GlyphTable RasterizeWindows1252(const std::string& faceName, int pixelHeight) {
    const FontFile font = ResolveFont(faceName);
    FT_Library rawLibrary = nullptr;
    Check(FT_Init_FreeType(&rawLibrary), Tr("FreeType cannot start"));
    // Declared before face and so destroyed after it: FT_Done_FreeType would close the face too,
    // leaving DoneFace a dangling handle.
    LibraryPtr library(rawLibrary);
    FT_Face rawFace = nullptr;
    Check(FT_New_Face(library.get(), font.path.c_str(), font.faceIndex, &rawFace),
          Tr("Cannot open font %1", font.path));
    FacePtr face(rawFace);
    Check(FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE),
          Tr("No Unicode map in %1", font.path));
    Check(FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelHeight)),
          Tr("Cannot scale %1", font.path));

    GlyphTable table;
    const auto& codePoints = CodePage::Windows1252CodePoints();
    for (size_t code = 0; code < table.size(); ++code) {
        const FT_UInt index =
            codePoints[code] ? FT_Get_Char_Index(face.get(), codePoints[code]) : 0;
        // Index 0 is FreeType's missing glyph; a zero code point is sent the same way.
        if (index == 0)
            continue;
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            continue;
        // The next load overwrites the face's one glyph slot, so its pixels are copied now.
        table[code] = CopyGlyph(face->glyph);
    }
    return table;
}
