#pragma once
// What the GL binding raises when the platform refuses.

#include <stdexcept>

class EOpenGLException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
