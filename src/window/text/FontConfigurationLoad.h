#pragma once
// fontconfig's configuration (some forty XML files) and font caches read on
// a thread of their own: fontconfig reads them the first time it is asked,
// which Qt does when it first lays out text and the glyph sets do when they
// look for their font. Started while the window's context is being created
// (the GL driver's loading), the reading no longer delays the first frame.
// fontconfig sets up its configuration atomically: a caller that comes first
// does the same work, and either result is kept.

#include <thread>

class FontConfigurationLoad {
  public:
    // Start it once the process's locale is set (Qt's application object sets
    // it): fontconfig parses numbers in its files by the locale.
    FontConfigurationLoad();
    // Waits for the reading.
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

  private:
    std::thread reader_;
};
