/*
 * Checks the two functions that choose the window's starting size from the display's measurements.
 * One table feeds total widths to initialContentSize(), the other feeds work areas to
 * largeScreenWindowSize(), which answers 0 x 0 when the usual size should stand.
 */
#include "app/InitialContentSize.h"

#include <gtest/gtest.h>

namespace
{
struct SizeCase
{
    int totalWidth;
    int expectedWidth;
    int expectedHeight;
};

class InitialContentSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P (InitialContentSizeTest, FollowsTheDisplayWidth)
{
    const auto& c = GetParam();
    const auto size = quillet::app::initialContentSize (c.totalWidth);
    EXPECT_EQ (size.width, c.expectedWidth) << "total width " << c.totalWidth;
    EXPECT_EQ (size.height, c.expectedHeight) << "total width " << c.totalWidth;
}

// Above its minimum the height is 65 % of the uncapped 30 % width, rounded down. For 7000 that 30
// % is 2100: the width stops at 1920, but the height is 2100 x 0.65 = 1365.
INSTANTIATE_TEST_SUITE_P (Table, InitialContentSizeTest,
                          ::testing::Values (SizeCase { 2560, 1024, 601 },
                                             SizeCase { 7000, 1920, 1365 },
                                             // 30 % = 1024 stays 1024; 1025 is kept as it is.
                                             SizeCase { 3414, 1024, 665 },
                                             SizeCase { 3417, 1025, 666 },
                                             // The height never drops below 601.
                                             SizeCase { 3000, 1024, 601 },
                                             SizeCase { 0, 1024, 601 },
                                             // 1920 wide at most, the height still follows 30 %.
                                             SizeCase { 6400, 1920, 1248 },
                                             SizeCase { 10000, 1920, 1950 }));

TEST (LargeScreenWindowSize, TakesEightyPercentOfAWorkAreaOverOneAndAHalfTheSmallestWindow)
{
    struct Case { int width, height, expectedWidth, expectedHeight; };
    // Both limits have to be exceeded, and meeting one exactly is not enough: 1536 x 1200 fails on
    // its width, 1920 x 990 on its height. For 1920 x 1200 the result is 1536 x 960.
    for (const auto& c : { Case { 1920, 1200, 1536, 960 }, Case { 2560, 1440, 2048, 1152 },
                           // Not more than 1.5 x 1024 wide, or 1.5 x 660 high: the usual size.
                           Case { 1536, 1200, 0, 0 }, Case { 1920, 990, 0, 0 }, Case { 1366, 768, 0, 0 } })
    {
        const auto size = quillet::app::largeScreenWindowSize (c.width, c.height);
        EXPECT_EQ (size.width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ (size.height, c.expectedHeight) << c.width << " x " << c.height;
    }
}
} // namespace
