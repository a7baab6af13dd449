#pragma once
// Where, when and by what the facts are being collected: this program's
// version, the host, the time in UTC and the kernel's release.

#include "Facts.h"

#include <ctime>

// The collection at the given moment (seconds since the epoch).
Collection CollectionAt(std::time_t when);

// The collection now.
Collection CollectionNow();
