#pragma once
// Glyph sets follow the screen's scale: a font of size pixels at a device
// pixel ratio of 1 is built at size times the ratio, so text keeps its size
// relative to the menu and the window on a HiDPI screen.

int ScaledFontSize(int size, double devicePixelRatio);
