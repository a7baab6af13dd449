#pragma once
// Glyph sets follow the screen's scale: a font of size pixels at a device
// pixel ratio of 1 is built at size times the ratio, so text keeps its size
// relative to the menu and the window on a HiDPI screen.

int ScaledFontSize(int size, double devicePixelRatio);

// Whether a glyph set of size pixels has a sensible size at devicePixelRatio:
// the ratio finite and positive, and the scaled size at least 1 pixel and at
// most largest pixels (the driver's largest texture: a composed string's
// bitmap becomes one). QT_SCALE_FACTOR=-1, 0 or 1e9 gives none.
bool SensibleGlyphScale(int size, double devicePixelRatio, int largest);
