#pragma once
// What the current context tells beyond the limits table: its compressed
// texture formats by name, its shading-language versions, its program and
// shader binary formats, its SPIR-V extensions and, where GL_EXT_memory_object
// is offered, the device's and the driver's UUIDs.

#include "Facts.h"

#include <string>

BeyondLimitsFacts QueryBeyondLimits();

// What the current context tells of the device's memory now, where it offers
// GL_NVX_gpu_memory_info or GL_ATI_meminfo.
MemoryFacts QueryMemory();

// A compressed texture format's GL name; "0x" and four hex digits for one
// this program does not know.
std::string CompressedFormatName(unsigned format);
