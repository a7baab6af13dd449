#include "FontScale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    double ratio;
    int small, large; // the 15 and 20 pixel sets
};

class FontScaleTest : public ::testing::TestWithParam<ScaleCase> {};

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

} // namespace
