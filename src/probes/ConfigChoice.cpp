/*
 * Picks a framebuffer configuration by giving each one a distance from the request and taking the
 * smallest. The distance is a tuple compared from the left, so a later element counts only where
 * all earlier ones are equal. ReadConfigBits fills the records to compare through a callback,
 * which keeps the platform's own calls out of the choice.
 */
#include "ConfigChoice.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <tuple>

namespace {

// Lower is closer; compared element by element.
using Distance = std::tuple<int, int, int, int>;

// Asked for 24 bits, an offer of 16 falls short by 8 and one of 32 by 0.
int Shortfall(int asked, int offered) {
    return std::max(0, asked - offered);
}

int Surplus(int asked, int offered) {
    return std::max(0, offered - asked);
}

// With 24 depth bits asked, an offer of 16 loses to one of 32 even if its colours match better,
// because the shortfall is compared before colour.
Distance DistanceOf(const FramebufferBits& asked, const FramebufferBits& offered) {
    const int doubleBuffering = asked.doubleBuffered != offered.doubleBuffered;
    // Differences add up over the channels: for 8, 8, 8, 0 asked, both 5, 6, 5, 0 and 8, 8, 8, 8
    // are 8 away, and extra decides.
    const int colour = std::abs(asked.red - offered.red) + std::abs(asked.green - offered.green) +
                       std::abs(asked.blue - offered.blue) + std::abs(asked.alpha - offered.alpha);
    // Only surplus depth counts here, as missing depth already has its own element.
    const int extra = Surplus(asked.depth, offered.depth) +
                      std::abs(asked.stencil - offered.stencil) +
                      std::abs(asked.accumRed - offered.accumRed) +
                      std::abs(asked.accumGreen - offered.accumGreen) +
                      std::abs(asked.accumBlue - offered.accumBlue) +
                      std::abs(asked.accumAlpha - offered.accumAlpha) +
                      std::abs(asked.auxBuffers - offered.auxBuffers);
    return {doubleBuffering, Shortfall(asked.depth, offered.depth), colour, extra};
}

} // namespace

std::size_t ClosestConfig(const FramebufferBits& request,
                          const std::vector<FramebufferBits>& offered) {
    // Without this check the search would return index 0, which names no element of an empty list.
    if (offered.empty())
        throw std::invalid_argument("no framebuffer configuration to choose from");
    const auto closer = [&request](const FramebufferBits& a, const FramebufferBits& b) {
        return DistanceOf(request, a) < DistanceOf(request, b);
    };
    return static_cast<std::size_t>(std::min_element(offered.begin(), offered.end(), closer) -
                                    offered.begin());
}

// An exception from attribute passes through, so the caller never gets a partly filled record.
FramebufferBits ReadConfigBits(const std::function<int(ConfigAttribute)>& attribute) {
    using A = ConfigAttribute;
    FramebufferBits bits;
    bits.red = attribute(A::Red);
    bits.green = attribute(A::Green);
    bits.blue = attribute(A::Blue);
    bits.alpha = attribute(A::Alpha);
    bits.depth = attribute(A::Depth);
    bits.stencil = attribute(A::Stencil);
    bits.accumRed = attribute(A::AccumRed);
    bits.accumGreen = attribute(A::AccumGreen);
    bits.accumBlue = attribute(A::AccumBlue);
    bits.accumAlpha = attribute(A::AccumAlpha);
    bits.auxBuffers = attribute(A::AuxBuffers);
    bits.doubleBuffered = attribute(A::DoubleBuffered) != 0;
    return bits;
}
