// The preview source: its fitted size and its light sharpening.

#include "imaging/PixelOperations.h"
#include "imaging/PreviewSource.h"
#include "imaging/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

namespace
{
// One table row: a source size and the size fittedSize must return for it.
struct FitCase
{
    int width, height;
    int fittedWidth, fittedHeight;
};

// googletest finds this overload by argument-dependent lookup and prints a case as 6000x4000
// instead of dumping the bytes of the struct.
void PrintTo (const FitCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class PreviewSourceFit : public ::testing::TestWithParam<FitCase> {};

TEST_P (PreviewSourceFit, ScalesTheLastPixelPositionsIntoTheBound)
{
    const auto& c = GetParam();
    // The last pixel index is scaled, not the size. For 6000 x 4000, 5999 goes to 1500 and 3999 to
    // 3999 * 1500 / 5999 = 999.9, cut to 999; adding one gives 1501 x 1000. Smaller images are
    // enlarged by the same rule.
    const auto size = PreviewSource::fittedSize (c.width, c.height);
    EXPECT_EQ (size.width, c.fittedWidth) << c.width << " x " << c.height;
    EXPECT_EQ (size.height, c.fittedHeight) << c.width << " x " << c.height;
}

INSTANTIATE_TEST_SUITE_P (Sizes, PreviewSourceFit, ::testing::Values (
    FitCase { 6000, 4000, 1501, 1000 },
    FitCase { 4000, 6000, 1000, 1501 },
    FitCase { 1500, 1500, 1501, 1501 },
    FitCase { 800, 600, 1501, 1125 },
    FitCase { 4000, 3000, 1501, 1125 },
    FitCase { 1, 1, 1501, 1501 },        // no division by zero for one-pixel sides
    FitCase { 1, 500, 1, 1501 },
    FitCase { 500, 1, 1501, 1 }));

TEST (PreviewSource, SharpenKernelHasSevenSymmetricTapsSummingToOne)
{
    const auto kernel = PreviewSource::sharpenKernel (0.65);
    ASSERT_EQ (kernel.size(), 7u);
    EXPECT_NEAR (std::accumulate (kernel.begin(), kernel.end(), 0.0), 1.0, 1.0e-12);
    for (size_t i = 0; i < 3; ++i)
    {
        // Tap 3 is the centre, so taps i and 6 - i lie equally far from it.
        EXPECT_DOUBLE_EQ (kernel[i], kernel[6 - i]);
        EXPECT_LT (kernel[i], kernel[i + 1]) << "weights fall off from the centre";
    }
    // The outer tap only counts positions up to twice d = 1.65 from the centre.
    EXPECT_LT (kernel[6], kernel[5] * 0.5);
}

TEST (PreviewSource, SharpeningLeavesFlatAreasAndSteepensEdges)
{
    SxImageRgbaBytes image (20, 6);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.setPixel (x < 10 ? 0x606060ffu : 0xa0a0a0ffu, x, y);   // grey 96 | grey 160, opaque

    PreviewSource::sharpen (&image, PreviewSource::sharpenRadius, PreviewSource::sharpenAmount);

    // Byte 1 of each four-byte pixel is red, and row 2 stays clear of the top and bottom borders.
    const auto red = [&image] (int x) { return (int) image.getLine (2)[(size_t) x * 4 + 1]; };
    EXPECT_EQ (red (0), 96) << "far from the edge nothing changes";
    EXPECT_EQ (red (19), 160);
    EXPECT_LT (red (9), 96) << "the dark side of the edge gets darker";
    EXPECT_GT (red (10), 160) << "the light side gets lighter";
    EXPECT_EQ ((int) image.getLine (2)[9 * 4], 255) << "an opaque alpha stays opaque";
}

TEST (PreviewSource, CreateFitsAndSharpensTheWorkingImage)
{
    SxImageRgbaBytes working (3000, 2000);
    fillAll (&working, 0x336699ffu);
    // The caller owns the returned image, hence the unique_ptr. Its height follows from 1999 *
    // 1500 / 2999 = 999.8, cut to 999, plus one.
    std::unique_ptr<SxImageRgbaBytes> preview (PreviewSource::create (&working));
    ASSERT_NE (preview, nullptr);
    EXPECT_EQ (preview->width, 1501);
    EXPECT_EQ (preview->height, 1000);
    EXPECT_EQ (preview->getPixel (700, 500), 0x336699ffu) << "a flat photo stays flat";

    SxImageRgbaBytes empty;
    // Without pixels there is no preview, so callers must expect null.
    EXPECT_EQ (PreviewSource::create (&empty), nullptr);
    EXPECT_EQ (PreviewSource::create (nullptr), nullptr);
}
} // namespace
