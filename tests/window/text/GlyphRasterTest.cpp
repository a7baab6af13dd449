// Glyph bitmaps from the fonts fontconfig knows.

#include "GlyphRaster.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Makes a fontconfig configuration without any font the current one for the scope.
class NoFonts {
  public:
    NoFonts() : previous_(FcConfigReference(nullptr)) {
        FcConfig* empty = FcConfigCreate();
        FcConfigSetCurrent(empty);
        FcConfigDestroy(empty); // the current configuration holds it now
    }
    ~NoFonts() {
        FcConfigSetCurrent(previous_);
        FcConfigDestroy(previous_);
    }
    NoFonts(const NoFonts&) = delete;
    NoFonts& operator=(const NoFonts&) = delete;

  private:
    FcConfig* previous_;
};

TEST(ResolveFont, ArialResolvesToAFontFile) {
    EXPECT_FALSE(ResolveFont("Arial").path.empty());
}

TEST(ResolveFont, WithoutAnyFontSaysWhatToInstall) {
    NoFonts none;
    try {
        ResolveFont("Arial");
        FAIL() << "a font without any font installed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No font found for Arial: install one, for example the "
                               "Arial-compatible Liberation Sans (Debian package "
                               "fonts-liberation)");
    }
}

} // namespace
