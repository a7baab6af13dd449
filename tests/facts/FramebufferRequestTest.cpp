/*
 * Checks how a requested colour depth, stencil size and buffering become the bits of a
 * framebuffer.
 */
#include "FramebufferRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(FramebufferRequest, ColourBitsBecomeChannelSizesWithDepth32AndNoExtraBuffers) {
    // The colour depth is shared out among the channels: 16 becomes 5 + 6 + 5, and 24 becomes
    // three times 8 with no alpha. The last row's 8 leaves all four at 0.
    const struct {
        FramebufferRequest request;
        int red, green, blue, alpha;
    } cases[] = {
        {{32, 0, true}, 8, 8, 8, 8},
        {{24, 8, false}, 8, 8, 8, 0},
        {{16, 0, false}, 5, 6, 5, 0},
        {{8, 0, false}, 0, 0, 0, 0}, // no size of its own: none asked
    };
    for (const auto& c : cases) {
        const FramebufferBits bits = RequestedFramebuffer(c.request);
        SCOPED_TRACE(c.request.colorBits);
        EXPECT_EQ(bits.red, c.red);
        EXPECT_EQ(bits.green, c.green);
        EXPECT_EQ(bits.blue, c.blue);
        EXPECT_EQ(bits.alpha, c.alpha);
        EXPECT_EQ(bits.depth, 32); // always
        EXPECT_EQ(bits.stencil, c.request.stencilBits);
        for (int accum : {bits.accumRed, bits.accumGreen, bits.accumBlue, bits.accumAlpha})
            EXPECT_EQ(accum, 0);
        EXPECT_EQ(bits.auxBuffers, 0);
        EXPECT_EQ(bits.doubleBuffered, c.request.doubleBuffered);
    }
}

} // namespace
