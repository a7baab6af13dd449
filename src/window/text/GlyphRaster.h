#pragma once
// Monochrome glyph bitmaps of a system font for every Windows-1252 code,
// found through fontconfig and rendered hinted by FreeType.

#include "Glyphs.h"

#include <string>

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

// fontconfig's best match for the face name; throws Failure when
// no font is installed at all.
FontFile ResolveFont(const std::string& faceName);

// The glyphs at an em height of pixelHeight pixels (what a negative font
// height asks for on Windows: internal leading not counted).
GlyphTable RasterizeWindows1252(const std::string& faceName, int pixelHeight);
