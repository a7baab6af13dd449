#include "FontConfigurationLoad.h"

#include <fontconfig/fontconfig.h>
#include <system_error>

// Where it fails, the caller that next asks fontconfig meets and tells it.
// Where no thread can be started (a tight address-space limit), the caller
// reads the configuration itself when it first asks.
FontConfigurationLoad::FontConfigurationLoad() {
    try {
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigurationLoad::~FontConfigurationLoad() {
    if (reader_.joinable())
        reader_.join();
}
