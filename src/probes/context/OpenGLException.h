#pragma once
// What the GL binding raises when the platform refuses: the program's one
// failure type, under the name the binding gives it.

#include "Messages.h"

using EOpenGLException = Failure;
