/*
 * Remembers the process-wide numeric locale, switches it and restores it on destruction.
 */
#pragma once
// Switches LC_NUMERIC for the lifetime of the object.

#include <clocale>
#include <stdexcept>
#include <string>

class LocaleScope {
  public:
    // The name is copied, since a later setlocale call may overwrite the returned string.
    explicit LocaleScope(const char* name) : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
        // A failed setlocale changes nothing, so throwing here leaves nothing to restore.
        if (!std::setlocale(LC_NUMERIC, name))
            throw std::runtime_error(std::string("locale not installed: ") + name);
    }
    ~LocaleScope() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

  private:
    std::string previous_;
};

constexpr const char* kGermanLocale = "de_DE.UTF-8";
