/*
 * Renders small pictures through the lighten blend on a real OpenGL context and compares the bytes
 * read back, allowing a difference of 1 for GPU rounding. The pixel tests share one helper that
 * builds a fresh blend for each render, with the overlay as its second image and the base pushed
 * in as the first. The last test drives a blend by hand to look at state that a render does not
 * show: the stored strength and the lifetime of the second texture.
 */
#include "gpu/GPUImageLightenMode.h"

#include "GpuTestSupport.h"

using namespace quillet::test;

namespace
{
class GPUImageLightenModeTest : public GpuTest {};

std::vector<uint8_t> lighten (const std::vector<uint8_t>& base, int width, int height, ConstRgbaPixelSpan overlay,
                              float strength)
{
    // On the heap because renderThrough ends by disconnecting the blend, which deletes it; the
    // caller must not touch it afterwards.
    auto* blend = new GPUImageLightenMode();
    blend->setUsesProgramCache (true);
    blend->prepare();
    blend->setSecondImage (overlay);
    blend->setStrength (strength);
    return renderThrough (blend, base, width, height);
}


} // namespace

TEST_F (GPUImageLightenModeTest, TakesTheLighterChannelsAndTheOverlayAlpha)
{
    // Buffer order (alpha, red, green, blue); 51 = 0.2, 102 = 0.4, 128 ~ 0.5, 230 ~ 0.9.
    struct Case { std::array<uint8_t, 4> base, overlay; float strength; std::array<int, 4> expected; const char* what; };
    // In the third case strength 0.5 turns the overlay's 204 into 102, which beats the base's 51
    // but loses to 128 and 230. In the second the overlay's 102 replaces even the lighter 128 and
    // 230, because its alpha is 0.
    const Case cases[] = {
        { { 255, 51, 128, 230 }, { 255, 102, 102, 102 }, 1.0f, { 255, 102, 128, 230 }, "opaque overlay" },
        { { 255, 51, 128, 230 }, { 0, 102, 102, 102 }, 1.0f, { 0, 102, 102, 102 }, "overlay alpha 0 gives the overlay" },
        { { 255, 51, 128, 230 }, { 255, 204, 204, 204 }, 0.5f, { 255, 102, 128, 230 }, "strength scales the overlay" },
        { { 40, 10, 10, 10 }, { 255, 20, 20, 20 }, 1.0f, { 255, 20, 20, 20 }, "the base alpha is not used" },
    };

    for (const auto& c : cases)
    {
        const auto overlay = solidPixels (4, 4, c.overlay);
        const auto result = lighten (solidPixels (4, 4, c.base), 4, 4, { overlay.data(), 4, 4 }, c.strength);
        ASSERT_EQ (result.size(), 64u);
        EXPECT_TRUE (closeBytes (result, 0, c.expected)) << c.what;
        // Byte 60 starts the last of the 16 pixels (15 * 4), so both corners of the output are
        // checked.
        EXPECT_TRUE (closeBytes (result, 60, c.expected)) << c.what;
    }
}

TEST_F (GPUImageLightenModeTest, ASmallerOverlayIsStretchedOverTheInput)
{
    // A 2 x 1 overlay, white on the left, black on the right, over an 8 x 4 grey input.
    const uint8_t overlay[] = { 255, 255, 255, 255, 255, 0, 0, 0 };

    const auto result = lighten (solidPixels (8, 4, { 255, 100, 100, 100 }), 8, 4, { overlay, 2, 1 }, 1.0f);
    ASSERT_EQ (result.size(), 128u);
    EXPECT_TRUE (closeBytes (result, 0, { 255, 255, 255, 255 })) << "left edge reads the left overlay pixel";
    // Black never wins a lighter-of-two choice, so the input's 100 must come through here.
    EXPECT_TRUE (closeBytes (result, 7 * 4, { 255, 100, 100, 100 })) << "right edge reads the right overlay pixel";
}

TEST_F (GPUImageLightenModeTest, StrengthIsRecordedAndTheSecondTextureFreedWithTheOutput)
{
    GPUImageLightenMode blend;
    blend.prepare();
    EXPECT_FLOAT_EQ (blend.getStrength(), 1.0f);
    blend.setStrength (0.25f);
    EXPECT_FLOAT_EQ (blend.getStrength(), 0.25f);
    // Setting the strength again must overwrite the stored uniform, not add a second entry.
    ASSERT_EQ (blend.storedUniforms().floats().size(), 1u);
    EXPECT_FLOAT_EQ (blend.storedUniforms().floats()[0].second, 0.25f);

    const auto overlay = solidPixels (2, 2, { 255, 1, 2, 3 });
    GPUImageRawDataInput input;
    blend.setSecondImage ({ overlay.data(), 2, 2 });
    input.connectTarget (&blend);
    ASSERT_TRUE (input.uploadBytes (solidPixels (2, 2, { 255, 0, 0, 0 }).data(), 2, 2));
    input.pushFrame();
    EXPECT_NE (blend.getSecondTexture(), 0u);
    blend.freeOutputTexture();
    EXPECT_EQ (blend.getSecondTexture(), 0u);
    // The blend lives on the stack, so disconnectTarget, which deletes its target, cannot be used
    // here.
    input.disconnectAll();
}
