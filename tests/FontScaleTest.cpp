/*
 * Checks how a font size is scaled by a pixel ratio and which ratios can be used at all. The first
 * test runs once for each ratio with both font sizes; the second gives the limits on either side.
 */
#include "FontScale.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct ScaleCase {
    double ratio;
    int small, large; // the 15 and 20 pixel sets
};

class FontScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// For a ratio of 1.5 the small set gives 15 * 1.5 = 22.5 and so 23, the large one exactly 30.
TEST_P(FontScaleTest, SizeTimesRatioRoundedToWholePixels) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ScaledFontSize(15, c.ratio), c.small);
    EXPECT_EQ(ScaledFontSize(20, c.ratio), c.large);
}

INSTANTIATE_TEST_SUITE_P(Ratios, FontScaleTest,
                         ::testing::Values(ScaleCase{1.0, 15, 20}, ScaleCase{2.0, 30, 40},
                                           ScaleCase{1.25, 19, 25}, // 18.75 rounds up
                                           ScaleCase{1.5, 23, 30},  // a half rounds up
                                           ScaleCase{1.75, 26, 35}, // 26.25 rounds down
                                           ScaleCase{3.0, 45, 60}));

// The scaled size has to lie between 1 and the limit of 16384: 820 already gives 20 * 820 = 16400.
TEST(SensibleGlyphScale, NeedsAFinitePositiveRatioAndASizeTheDriverCanTake) {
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
