/*
 * Feeds ClosestFormat hand-written lists of framebuffer configurations, so the results don't
 * depend on what the running display offers. Each case starts from the window's own request as a
 * QSurfaceFormat, and the sizes of the format that comes back are read with BitsOfFormat and
 * compared.
 */
#include "FramebufferBitsOf.h"
#include "FramebufferRequest.h"
#include "GLBinding.h"
#include "SurfaceFormatBits.h"

#include <gtest/gtest.h>

namespace {

QSurfaceFormat WindowRequest() {
    return GLBinding::PixelFormatRequest(kWindowFramebuffer);
}

// What X servers of several kinds offer for windows, and what the window's
// request becomes there.
TEST(ClosestFormat, SteersTheRequestToTheNearestOfferedConfiguration) {
    // The window's request written out in numbers. The case with nothing offered expects exactly
    // these back, so a change to kWindowFramebuffer's sizes has to be made here too.
    const FramebufferBits asked = Bits(8, 8, 8, 8, 32, 0, true);
    const struct {
        const char* server;
        std::vector<FramebufferBits> offered;
        FramebufferBits expected;
    } cases[] = {
        {"24-bit: the exact request is there",
         {Bits(8, 8, 8, 0, 24, 8, true), asked, Bits(8, 8, 8, 8, 0, 0, false)},
         asked},
        {"16-bit without Composite: double-buffered 5/6/5 with depth, not the single-buffered",
         {Bits(5, 6, 5, 0, 0, 0, false), Bits(5, 6, 5, 0, 32, 0, true)},
         Bits(5, 6, 5, 0, 32, 0, true)},
        {"30-bit without Composite: depth 32 counts before the nearer colour",
         {Bits(8, 8, 8, 0, 0, 0, true), Bits(10, 10, 10, 0, 32, 0, true)},
         Bits(10, 10, 10, 0, 32, 0, true)},
        {"only depth 24 with stencil: taken",
         {Bits(8, 8, 8, 8, 24, 8, true)},
         Bits(8, 8, 8, 8, 24, 8, true)},
        {"nothing offered: the request stands, Qt says why it fails", {}, asked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const QSurfaceFormat format = ClosestFormat(WindowRequest(), c.offered);
        EXPECT_TRUE(BitsOfFormat(format) == c.expected);
        // What is not a size stays as asked.
        EXPECT_EQ(format.renderableType(), QSurfaceFormat::OpenGL);
        EXPECT_EQ(format.profile(), QSurfaceFormat::CompatibilityProfile);
        EXPECT_EQ(format.samples(), 0);
    }
}

// Guards the round trip the cases above rest on: a size lost between request, format and bits
// would distort their comparisons.
TEST(ClosestFormat, TheRequestAsAFormatHasTheRequestedBits) {
    EXPECT_TRUE(BitsOfFormat(WindowRequest()) == RequestedFramebuffer(kWindowFramebuffer));
}

} // namespace
