#pragma once
// Values of PageCode: the page the frames show. Every other value shows none.

#include <cstdint>

enum PageCodes : std::uint8_t {
    kNoPage = 0,
    kVersionPage = 1,
    kBufferPage = 11,
    kMiscPage = 21,
};
