/*
 * Checks how a framebuffer configuration is read and chosen. ClosestConfig takes a request and the
 * offered configurations and returns the index of the nearest one; the cases fix the rank of its
 * criteria, double buffering before depth and depth before colour. ReadConfigBits fills a
 * FramebufferBits by asking a callable for one attribute after another, so a lambda can stand for
 * the platform here.
 */
#include "ConfigChoice.h"
#include "FramebufferBitsOf.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct ChoiceCase {
    const char* what;
    FramebufferBits request;
    std::vector<FramebufferBits> offered;
    // Zero-based index into offered, not the configuration itself.
    std::size_t chosen;
};

TEST(ClosestConfig, TakesTheConfigurationNearestTheRequest) {
    // Both requests ask for 8/8/8/8 with depth 32 and no stencil; they differ in double buffering
    // alone.
    const FramebufferBits window = Bits(8, 8, 8, 8, 32, 0, true);
    const FramebufferBits pbuffer = Bits(8, 8, 8, 8, 32, 0, false);
    const ChoiceCase cases[] = {
        {"larger colour first, as EGL sorts: 8/8/8/8 is nearer than 10/10/10/2",
         pbuffer,
         {Bits(10, 10, 10, 2, 32, 0), Bits(8, 8, 8, 8, 32, 0)},
         1},
        {"an exact match wins over any other order",
         pbuffer,
         {Bits(8, 8, 8, 8, 24, 8), Bits(8, 8, 8, 0, 32, 0), Bits(8, 8, 8, 8, 32, 0)},
         2},
        {"depth 24 without stencil before depth 24 with stencil when none is asked",
         pbuffer,
         {Bits(8, 8, 8, 8, 24, 8), Bits(8, 8, 8, 8, 24, 0)},
         1},
        {"more depth bits before closer colour",
         pbuffer,
         {Bits(8, 8, 8, 8, 0, 0), Bits(5, 6, 5, 0, 24, 0), Bits(5, 6, 5, 0, 16, 0)},
         1},
        {"double buffering as asked before depth and colour",
         window,
         {Bits(8, 8, 8, 8, 32, 0, false), Bits(5, 6, 5, 0, 16, 0, true)},
         1},
        {"no double buffering anywhere: the rest decides",
         window,
         {Bits(5, 6, 5, 0, 0, 0), Bits(5, 6, 5, 0, 32, 0)},
         1},
        {"equally near: the platform's order decides",
         pbuffer,
         {Bits(8, 8, 8, 0, 32, 0), Bits(8, 8, 8, 16, 32, 0), Bits(8, 8, 8, 0, 32, 0)},
         0},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(ClosestConfig(c.request, c.offered), c.chosen) << c.what;
}

TEST(ClosestConfig, UnaskedAccumulationAndAuxiliaryBuffersCountAgainst) {
    FramebufferBits withAccum = Bits(8, 8, 8, 8, 32, 0);
    withAccum.accumRed = withAccum.accumGreen = withAccum.accumBlue = withAccum.accumAlpha = 16;
    FramebufferBits withAux = Bits(8, 8, 8, 8, 32, 0);
    withAux.auxBuffers = 4;
    // The plain configuration stands last: were the unasked buffers ignored, all three would be
    // equally near and the order would give 0 instead of 2.
    EXPECT_EQ(ClosestConfig(Bits(8, 8, 8, 8, 32, 0), {withAccum, withAux, Bits(8, 8, 8, 8, 32, 0)}),
              2u);
    // Once asked for, the same accumulation bits count in favour: the configuration without them
    // comes first and still loses.
    EXPECT_EQ(ClosestConfig(withAccum, {Bits(8, 8, 8, 8, 32, 0), withAccum}), 1u);
}

TEST(ClosestConfig, NothingOfferedIsAnError) {
    EXPECT_THROW(ClosestConfig(Bits(8, 8, 8, 8, 32, 0), {}), std::invalid_argument);
}

} // namespace

namespace {

// Every attribute answers a number of its own, so a field read from the wrong
// attribute shows.
TEST(ReadConfigBits, ReadsEachFieldFromItsOwnAttribute) {
    const FramebufferBits bits =
        ReadConfigBits([](ConfigAttribute attribute) { return 10 + static_cast<int>(attribute); });
    using A = ConfigAttribute;
    const auto number = [](A attribute) { return 10 + static_cast<int>(attribute); };
    EXPECT_EQ(bits.red, number(A::Red));
    EXPECT_EQ(bits.green, number(A::Green));
    EXPECT_EQ(bits.blue, number(A::Blue));
    EXPECT_EQ(bits.alpha, number(A::Alpha));
    EXPECT_EQ(bits.depth, number(A::Depth));
    EXPECT_EQ(bits.stencil, number(A::Stencil));
    EXPECT_EQ(bits.accumRed, number(A::AccumRed));
    EXPECT_EQ(bits.accumGreen, number(A::AccumGreen));
    EXPECT_EQ(bits.accumBlue, number(A::AccumBlue));
    EXPECT_EQ(bits.accumAlpha, number(A::AccumAlpha));
    EXPECT_EQ(bits.auxBuffers, number(A::AuxBuffers));
    EXPECT_TRUE(bits.doubleBuffered);
    // The attribute is a number but the field a bool: the nonzero answer above reads as true, zero
    // must read as false.
    EXPECT_FALSE(ReadConfigBits([](ConfigAttribute) { return 0; }).doubleBuffered);
}

// The reader's exception has to pass through ReadConfigBits. Swallowed and turned into 0, it would
// look like a configuration without a depth buffer, and ClosestConfig would rank it as one.
TEST(ReadConfigBits, AFailingReadIsNotTakenForZeroBits) {
    const auto failing = [](ConfigAttribute attribute) -> int {
        if (attribute == ConfigAttribute::Depth)
            throw std::runtime_error("depth cannot be read");
        return 8;
    };
    EXPECT_THROW(ReadConfigBits(failing), std::runtime_error);
}

} // namespace
