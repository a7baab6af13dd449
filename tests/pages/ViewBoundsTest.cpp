/*
 * Checks that the view always spans -20 to 20 across while its vertical half is 20 * height /
 * width, so 1280x1000 gives 15.625.
 */
#include "ViewBounds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct BoundsCase {
    int width, height;
    double bottom, top;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter in failure
// messages.
void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class ViewBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ViewBoundsTest, SpansFortyUnitsAcrossAndFollowsTheAspectRatio) {
    const BoundsCase& c = GetParam();
    const ViewBounds view = ComputeViewBounds(c.width, c.height);
    EXPECT_EQ(view.left, -20.0);
    EXPECT_EQ(view.right, 20.0);
    // Exact comparison also suits the zero-width case: equal infinities compare equal, whereas a
    // tolerance check would subtract them and get NaN.
    EXPECT_EQ(view.bottom, c.bottom);
    EXPECT_EQ(view.top, c.top);
}

INSTANTIATE_TEST_SUITE_P(Clients, ViewBoundsTest,
                         ::testing::Values(BoundsCase{800, 800, -20.0, 20.0},  // square
                                           BoundsCase{1000, 500, -10.0, 10.0}, // 2:1
                                           BoundsCase{1280, 1000, -15.625, 15.625},
                                           BoundsCase{1000, 800, -16.0, 16.0},
                                           BoundsCase{0, 600, -INFINITY, INFINITY}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
