#include "FontConfigurationLoad.h"

#include <fontconfig/fontconfig.h>

// Where it fails, the caller that next asks fontconfig meets and tells it.
FontConfigurationLoad::FontConfigurationLoad() : reader_([] { FcInit(); }) {}

FontConfigurationLoad::~FontConfigurationLoad() {
    reader_.join();
}
