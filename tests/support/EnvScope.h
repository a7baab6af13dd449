/*
 * Saves a variable's old value, changes it and puts it back on destruction, so scopes on the same
 * variable must end in reverse order.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or, with nullopt, unsets) an environment variable for the scope.
class EnvScope {
  public:
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied, because setenv may invalidate what getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~EnvScope() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

  private:
    // Not copied: the name must outlive the scope.
    const char* name_;
    std::optional<std::string> old_;
};
