/*
 * Picks from the offered framebuffer configurations the one nearest to the request. Each offer
 * gets a four-part distance compared in order, so a difference in double buffering outweighs any
 * lack of depth, that any colour difference, and that everything else. Equal distances keep the
 * earlier offer; an empty list throws.
 */
#include "ConfigChoice.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <tuple>

namespace {

// Lower is closer; compared element by element.
using Distance = std::tuple<int, int, int, int>;

int Shortfall(int asked, int offered) {
    return std::max(0, asked - offered);
}

int Surplus(int asked, int offered) {
    return std::max(0, offered - asked);
}

Distance DistanceOf(const FramebufferBits& asked, const FramebufferBits& offered) {
    const int doubleBuffering = asked.doubleBuffered != offered.doubleBuffered;
    const int colour = std::abs(asked.red - offered.red) + std::abs(asked.green - offered.green) +
                       std::abs(asked.blue - offered.blue) + std::abs(asked.alpha - offered.alpha);
    // With depth 24 asked, an offer of 16 has shortfall 8 and loses to any offer without shortfall
    // and with the same double buffering, while 32 has shortfall 0 and only adds 8 here.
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
    if (offered.empty())
        throw std::invalid_argument("no framebuffer configuration to choose from");
    const auto closer = [&request](const FramebufferBits& a, const FramebufferBits& b) {
        return DistanceOf(request, a) < DistanceOf(request, b);
    };
    return static_cast<std::size_t>(std::min_element(offered.begin(), offered.end(), closer) -
                                    offered.begin());
}
