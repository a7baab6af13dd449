/*
 * Checks which ratios SensibleGlyphScale accepts for a size of 20 and a limit of 16384, mostly
 * just inside and outside its bounds.
 */
#include "FontScale.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(SensibleGlyphScale, NeedsAFinitePositiveRatioAndASizeTheDriverCanTake) {
    // At the upper bound, 820 is refused because 20 * 820 = 16400 exceeds 16384.
    const struct {
        double ratio;
        bool sensible;
    } cases[] = {
        {1.0, true},
        {2.0, true},
        {819.0, true}, // 20 * 819 = 16380 <= 16384
        {820.0, false},
        {1e9, false},
        {0.0, false},
        {-1.0, false},
        {0.02, false}, // 0.4 rounds to 0 pixels
        {0.025, true}, // 0.5 rounds to 1
        {std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SensibleGlyphScale(20, c.ratio, 16384), c.sensible) << c.ratio;
}

} // namespace
