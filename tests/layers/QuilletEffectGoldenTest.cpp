// The look of the line-art effect, pinned: a fixed synthetic picture rendered
// at full size with fixed parameters must match the stored reference picture.
//
// Tolerance: every channel value within 3 levels, except at most 0.5 % of
// them (Mesa's llvmpipe is deterministic; the slack absorbs rounding changes
// of a driver update, not a changed look). When a change of the look is
// intended, write a new reference with
//     QUILLET_UPDATE_GOLDEN=1 build/tests/test_layers_QuilletEffectGoldenTest
// look at it, and commit it with the change.

#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"
#include "tests/common/TestEnvironment.h"
#include "tests/gpu/GpuTestSupport.h"
#include "tests/layers/QuilletEffectTestSupport.h"

namespace
{
using namespace quillet::test;

constexpr int tolerance = 3;
constexpr double allowedOutlierFraction = 0.005;

/** The parameters of the reference: every control away from its initial
    value, so a change in any stage shows. */
QuilletEffectParameters goldenParameters()
{
    QuilletEffectParameters p;
    p.preSharpen = 0.4f;
    p.preSharpenSize = 1;
    p.colorizeEdges = 0.3f;
    p.strokeLength = 0.6f;
    p.sharpen = 0.35f;
    p.brightenLight = 0.3f;
    p.smoothing = 0.3f;
    p.postSharpen = 0.5f;
    p.saturation = 0.4f;
    p.contrast = 0.3f;
    return p;
}

EffectBuffer renderGolden (int strokeStyle)
{
    EffectStack stack (makeSyntheticPhoto (160, 120));
    // Rendered as a crop of a 1024-pixel photo would be, so the strokes are
    // long enough to dominate the small picture.
    stack.document.scaleOverride = 1.0f;
    auto p = goldenParameters();
    p.strokeStyle = strokeStyle;
    stack.effect->setParameters (p);
    return stack.render (true);
}

struct GoldenCase
{
    int strokeStyle;
    const char* file;
};

void PrintTo (const GoldenCase& c, std::ostream* os) { *os << c.file; }

class QuilletEffectGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P (QuilletEffectGolden, MatchesTheStoredPicture)
{
    const auto& c = GetParam();
    const auto rendered = renderGolden (c.strokeStyle);
    ASSERT_NE (rendered, nullptr);
    const juce::File reference (testDataPath (std::string ("layers/") + c.file));

    if (juce::SystemStats::getEnvironmentVariable ("QUILLET_UPDATE_GOLDEN", {}).isNotEmpty())
    {
        const auto written = quillet::platform::ImageEncoder::encode (rendered->toDecodedImage(),
                                                                     quillet::platform::ImageFileFormat::png, 1.0f, reference);
        ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();
        GTEST_SKIP() << "wrote " << reference.getFullPathName();
    }

    quillet::platform::DecodedImage stored;
    ASSERT_TRUE (quillet::platform::ImageDecoder::decode (reference, stored).wasOk()) << reference.getFullPathName();
    const SxImageRgbaBytes expected (stored);
    ASSERT_EQ (expected.width, rendered->width);
    ASSERT_EQ (expected.height, rendered->height);

    const size_t outliers = countDifferences (*rendered, expected, tolerance);
    const size_t values = expected.byteCount();
    EXPECT_LE ((double) outliers, allowedOutlierFraction * (double) values)
        << outliers << " of " << values << " channel values differ by more than " << tolerance << " levels";
}

INSTANTIATE_TEST_SUITE_P (Styles, QuilletEffectGolden, ::testing::Values (
    GoldenCase { 0, "quillet-golden-light-160x120.png" },
    GoldenCase { 1, "quillet-golden-dark-160x120.png" }));

TEST (QuilletEffectGoldenInput, TheSyntheticPictureIsStable)
{
    // The reference only means something while its input stays the same.
    const auto photo = makeSyntheticPhoto (160, 120);
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < photo->byteCount(); ++i)
        hash = (hash ^ photo->data[i]) * 1099511628211ull;
    EXPECT_EQ (hash, 0x7026d7e2d2c5b160ull) << std::hex << hash;
}
} // namespace
