#pragma once
// Bitmap text in display lists: a glyph set is 256 consecutive lists, list
// base + c drawing Windows-1252 code c and moving the raster position on.

#include "GlyphRaster.h"

#include <GL/gl.h>
#include <string>

// Fills the 256 lists from listBase on with the glyphs of the font that
// fontconfig finds for faceName, at an em height of size pixels. Needs a
// current context.
void BuildFontLists(GLuint listBase, const std::string& faceName, int size);

// Fills the 256 lists from listBase on with these glyphs. Needs a current
// context.
void BuildGlyphLists(GLuint listBase, const GlyphTable& glyphs);

// Draws text (Windows-1252, up to its first zero byte; null draws nothing)
// with the glyph set at listBase, its baseline starting at world (x, y).
// Blending and lighting are off while it draws and restored afterwards; the
// list base stays set.
void PrintAt(GLuint listBase, const char* text, double x, double y);
