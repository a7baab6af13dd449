#pragma once
// The EGL layer: the client extensions, and each platform's default display
// (x11 and wayland where a display is named, gbm, surfaceless, the first EGL
// device): whether it initialises and why not, its version, strings,
// extensions and every configuration with all its columns.

#include "Facts.h"

EglLayerFacts EglLayer();
