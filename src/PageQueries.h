#pragma once
// The questions each information page asks the current context, in the
// order the page asks them. Values a query does not write stay 0.

#include "Pages.h"

VersionFacts QueryVersionFacts();
BufferFacts QueryBufferFacts();
MiscFacts QueryMiscFacts();
