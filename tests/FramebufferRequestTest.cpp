/*
 * Checks how a pixel format request in the style of the window's constants is turned into the size
 * of each channel. One test fixes what the window itself asks for; the other runs made-up requests
 * through the same function.
 */
#include "FramebufferRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(FramebufferRequest, TheWindowAsksForDoubleBufferedRgba8WithDepth32AndNothingElse) {
    const FramebufferBits bits = RequestedFramebuffer(OpenGL12::kWindowFramebuffer);
    EXPECT_EQ(bits.red, 8);
    EXPECT_EQ(bits.green, 8);
    EXPECT_EQ(bits.blue, 8);
    EXPECT_EQ(bits.alpha, 8);
    EXPECT_EQ(bits.depth, 32);
    EXPECT_EQ(bits.stencil, 0);
    EXPECT_EQ(bits.accumRed, 0);
    EXPECT_EQ(bits.accumGreen, 0);
    EXPECT_EQ(bits.accumBlue, 0);
    EXPECT_EQ(bits.accumAlpha, 0);
    EXPECT_EQ(bits.auxBuffers, 0);
    EXPECT_TRUE(bits.doubleBuffered);
}

// The colour bits choose the channels: 32 gives four of 8 bits, 24 leaves alpha out and 16 splits
// into 5, 6 and 5. Accumulation bits are shared among four channels, so 64 becomes 16 each, while
// stencil bits and auxiliary buffers pass through unchanged.
TEST(FramebufferRequest, ColourBitsBecomeChannelSizesAndTheRestIsTakenAsGiven) {
    const struct {
        OpenGL12::TRCRequest request;
        int red, green, blue, alpha, stencil, accumPerChannel, aux;
        bool doubleBuffered;
    } cases[] = {
        {{OpenGL12::opDoubleBuffered, 32, 0, 0, 0, 0}, 8, 8, 8, 8, 0, 0, 0, true},
        {{0, 24, 8, 0, 0, 0}, 8, 8, 8, 0, 8, 0, 0, false},
        {{0, 16, 0, 0, 0, 0}, 5, 6, 5, 0, 0, 0, 0, false},
        {{0, 8, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, false}, // no size of its own: none asked
        {{0, 32, 0, 64, 2, 0}, 8, 8, 8, 8, 0, 16, 2, false},
    };
    for (const auto& c : cases) {
        const FramebufferBits bits = RequestedFramebuffer(c.request);
        // Names the failing case by its colour bits.
        SCOPED_TRACE(c.request.colorBits);
        EXPECT_EQ(bits.red, c.red);
        EXPECT_EQ(bits.green, c.green);
        EXPECT_EQ(bits.blue, c.blue);
        EXPECT_EQ(bits.alpha, c.alpha);
        EXPECT_EQ(bits.depth, 32); // always
        EXPECT_EQ(bits.stencil, c.stencil);
        for (int accum : {bits.accumRed, bits.accumGreen, bits.accumBlue, bits.accumAlpha})
            EXPECT_EQ(accum, c.accumPerChannel);
        EXPECT_EQ(bits.auxBuffers, c.aux);
        EXPECT_EQ(bits.doubleBuffered, c.doubleBuffered);
    }
}

} // namespace
