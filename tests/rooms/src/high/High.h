/*
 * Derives HighThing from LowThing, which must be complete here, hence the include.
 */
#pragma once
#include "Low.h"
struct HighThing : LowThing {};
