#pragma once
// What the current context tells beyond the limits table: its compressed
// texture formats by name, its shading-language versions, its program and
// shader binary formats, its SPIR-V extensions and, where GL_EXT_memory_object
// is offered, the device's and the driver's UUIDs.

#include "Facts.h"

#include <string>

BeyondLimitsFacts QueryBeyondLimits();

// A compressed texture format's GL name; "0x" and four hex digits for one
// this program does not know.
std::string CompressedFormatName(unsigned format);
