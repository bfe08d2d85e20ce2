/*
 * Tests the basic filter classes on small pictures whose results can be worked out by hand. A raw
 * input uploads bytes, connected filters render when a frame is pushed, and the tests read back
 * the framebuffer or inspect the stored uniforms. One-pass, two-pass, multi-pass and two-input
 * filters are covered, along with refused reads and empty input. The buffers hold alpha, red,
 * green and blue in that order, which explains the expected values.
 */
#include "gpu/GPUImageMultiPassTextureSamplingFilter.h"
#include "gpu/GPUImageTwoPassTextureSamplingFilter.h"

#include "GpuTestSupport.h"

using namespace quillet::test;

namespace
{
class GPUImageFilterTest : public GpuTest {};

/** Owns a source and the elements connected below it for one test. */
struct Chain
{
    GPUImageRawDataInput input;

    void run (const std::vector<uint8_t>& pixels, int width, int height)
    {
        // A failed assertion leaves only this helper; the test that called it goes on and then
        // fails at its own checks.
        ASSERT_TRUE (input.uploadBytes (pixels.data(), width, height));
        input.pushFrame();
    }
};

// Adds a quarter to red and leaves the rest alone, so each pass that runs leaves a countable
// trace.
const char* const addQuarterRed =
    "varying highp vec2 textureCoordinate; uniform sampler2D inputImageTexture;"
    " void main() { vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));"
    " gl_FragColor = swizzleOut(c + vec4(0.25, 0.0, 0.0, 0.0)); }";
} // namespace

TEST_F (GPUImageFilterTest, PassThroughReturnsTheUploadedBytesInTheSameRowOrder)
{
    // A single pixel, odd widths and a tall, narrow shape bring out row padding and flipped rows,
    // which a square picture could hide.
    const std::pair<int, int> sizes[] = { { 1, 1 }, { 7, 5 }, { 64, 33 }, { 3, 200 } };

    for (const auto& [width, height] : sizes)
    {
        // The seed depends on the size (7 x 5 uses 7005), so each picture is different yet
        // repeatable.
        const auto pixels = randomPixels (width, height, (uint32_t) (width * 1000 + height));
        Chain chain;
        GPUImageFilter filter;
        ASSERT_TRUE (filter.initFragmentShader (GPUImageFilter::defaultFragmentShader()));
        chain.input.connectTarget (&filter);
        chain.run (pixels, width, height);

        const GPUImagePixels read = filter.readPixels();
        EXPECT_EQ (read.width, width);
        EXPECT_EQ (read.height, height);
        EXPECT_EQ (read.rowBytes, width * 4);
        filter.releasePixels();

        EXPECT_EQ (readBack (filter), pixels) << width << " x " << height;

        std::vector<uint8_t> buffer (pixels.size());
        ASSERT_TRUE (filter.readPixelsInto ({ buffer.data(), width, height }));
        EXPECT_EQ (buffer, pixels);
    }
}

TEST_F (GPUImageFilterTest, ReadPixelsIntoRefusesABufferOfAnotherSize)
{
    const auto pixels = randomPixels (4, 3, 1);
    Chain chain;
    GPUImageFilter filter;
    filter.initFragmentShader (GPUImageFilter::defaultFragmentShader());
    chain.input.connectTarget (&filter);
    chain.run (pixels, 4, 3);

    // Holds 48 bytes, just as the 4 x 3 frame does, so comparing byte counts alone would not
    // refuse it: width and height must each match.
    std::vector<uint8_t> wrongSize (3 * 4 * 4);
    EXPECT_FALSE (filter.readPixelsInto ({ wrongSize.data(), 3, 4 }));
    EXPECT_FALSE (filter.readPixelsInto ({}));
    EXPECT_FALSE (filter.readPixelsInto ({ wrongSize.data(), 0, 4 }));
    // A refused read must leave the caller's buffer untouched.
    EXPECT_TRUE (std::all_of (wrongSize.begin(), wrongSize.end(), [] (uint8_t b) { return b == 0; }));
}

TEST_F (GPUImageFilterTest, AnEmptyInputRendersAndReadsNothing)
{
    GPUImageRawDataInput input;
    GPUImageFilter filter;
    filter.initFragmentShader (GPUImageFilter::defaultFragmentShader());
    input.connectTarget (&filter);
    const uint8_t byte = 0;

    EXPECT_FALSE (input.uploadBytes (&byte, 0, 1));
    EXPECT_FALSE (input.uploadBytes (nullptr, 1, 1));
    // Both uploads were refused, so pushing now must not make the filter create a framebuffer.
    input.pushFrame();

    EXPECT_EQ (filter.getFramebuffer(), 0u);
    EXPECT_TRUE (readBack (filter).empty());
}

TEST_F (GPUImageFilterTest, StoringAUniformAgainKeepsOnlyTheLatestValue)
{
    GPUImageFilter filter;
    filter.storeFloat ("x", 1.0f);
    filter.storeFloat ("y", 5.0f);
    filter.storeFloat ("x", 2.0f);
    filter.storeInt ("n", 1);
    filter.storeInt ("n", 3);
    filter.storeVec2 ("v", { 1.0f, 2.0f });
    filter.storeVec2 ("v", { 3.0f, 4.0f });

    const auto& stored = filter.storedUniforms();
    // Order matters here as well: storing x again drops its old entry and appends the new one, so
    // y comes first although x was stored before it.
    ASSERT_EQ (stored.floats().size(), 2u);
    EXPECT_EQ (stored.floats()[0], std::make_pair (juce::String ("y"), 5.0f));
    EXPECT_EQ (stored.floats()[1], std::make_pair (juce::String ("x"), 2.0f));
    ASSERT_EQ (stored.ints().size(), 1u);
    EXPECT_EQ (stored.ints()[0].second, 3);
    ASSERT_EQ (stored.vec2s().size(), 1u);
    EXPECT_EQ (stored.vec2s()[0].second, (GPUImageUniformStore::Vec2 { 3.0f, 4.0f }));
}

TEST_F (GPUImageFilterTest, StoredUniformsReachTheShaderAtTheNextRender)
{
    Chain chain;
    GPUImageFilter filter;
    filter.storeFloat ("level", 0.2f); // before the program exists
    filter.initFragmentShader (fragmentWith ("uniform float level; uniform vec2 pair; uniform int flag;"
                                             " void main() { gl_FragColor = swizzleOut(vec4(level, pair.y, float(flag), 1.0)); }"));
    // Replaces the 0.2 stored earlier. Had the old value stuck, red would read 51 instead of 255.
    filter.storeFloat ("level", 1.0f);
    filter.storeVec2 ("pair", { 0.0f, 0.5f });
    filter.storeInt ("flag", 1);
    chain.input.connectTarget (&filter);
    chain.run (solidPixels (2, 2, { 0, 0, 0, 0 }), 2, 2);

    // Red comes from level, green from pair.y (0.5 gives 128) and blue from flag, so each kind of
    // uniform has a channel of its own.
    EXPECT_TRUE (closeBytes (readBack (filter), 0, { 255, 255, 128, 255 }));
}

TEST_F (GPUImageFilterTest, TwoPassTextureSamplingOffsetsFollowTheFrameSize)
{
    // The offsets have to affect the output, or the GLSL compiler may remove them and there would
    // be no uniform to query. The factor 0.001 keeps the shift tiny.
    const char* vertex = "attribute vec4 position; attribute vec4 inputTextureCoordinate; uniform float texelWidthOffset;"
                         " uniform float texelHeightOffset; varying vec2 textureCoordinate; void main() { gl_Position = position;"
                         " textureCoordinate = inputTextureCoordinate.xy + vec2(texelWidthOffset, texelHeightOffset) * 0.001; }";
    Chain chain;
    GPUImageTwoPassTextureSamplingFilter filter;
    ASSERT_TRUE (filter.initTwoPass (vertex, GPUImageFilter::defaultFragmentShader(), vertex,
                                     GPUImageFilter::defaultFragmentShader()));
    chain.input.connectTarget (&filter);
    chain.run (randomPixels (4, 2, 3), 4, 2);

    // Asks OpenGL for the values held by the program itself. Starting at -1 makes a query that
    // wrote nothing stand out from a true offset of 0.
    auto offsetsOf = [] (const GLProgram* program) {
        GLfloat width = -1.0f, height = -1.0f;
        glGetUniformfv (program->programName(), program->findUniform ("texelWidthOffset"), &width);
        glGetUniformfv (program->programName(), program->findUniform ("texelHeightOffset"), &height);
        return std::make_pair (width, height);
    };

    // The first pass steps vertically by one texel, 1 / 2 for a height of 2; the second steps
    // horizontally by 1 / 4 for a width of 4. The other offset is zero in each pass.
    EXPECT_EQ (offsetsOf (filter.getProgram()), std::make_pair (0.0f, 0.5f));
    EXPECT_EQ (offsetsOf (filter.getSecondProgram()), std::make_pair (0.25f, 0.0f));
}

TEST_F (GPUImageFilterTest, TwoPassFilterRunsBothPassesAndPassesTheSecondResultOn)
{
    Chain chain;
    GPUImageTwoPassFilter filter;
    GPUImageFilter after;
    const auto fragment = fragmentWith (addQuarterRed);
    ASSERT_TRUE (filter.initTwoPass (GPUImageFilter::defaultVertexShader(), fragment,
                                     GPUImageFilter::defaultVertexShader(), fragment));
    after.initFragmentShader (GPUImageFilter::defaultFragmentShader());
    chain.input.connectTarget (&filter);
    filter.connectTarget (&after);
    chain.run (solidPixels (3, 3, { 255, 0, 10, 20 }), 3, 3);

    // Two passes add 0.25 each, which takes red from 0 to 128. A value near 64 would mean that
    // only one pass had run, or that the first pass's picture was read or passed on.
    EXPECT_TRUE (closeBytes (readBack (filter), 0, { 255, 128, 10, 20 }));
    EXPECT_TRUE (closeBytes (readBack (after), 0, { 255, 128, 10, 20 }));
}

TEST_F (GPUImageFilterTest, MultiPassFilterPingPongsAndReadsTheLastFramebuffer)
{
    // Red counts the passes in steps of 16, and green adds up the pass numbers, so both a missing
    // pass and a wrongly numbered one show.
    const char* body = "varying highp vec2 textureCoordinate; uniform sampler2D inputImageTexture; uniform int filterPass;"
                       " void main() { vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));"
                       " gl_FragColor = swizzleOut(c + vec4(16.0 / 255.0, float(filterPass) / 255.0, 0.0, 0.0)); }";

    // Zero is included because the filter has to treat it as one pass. Odd and even counts matter
    // since the passes alternate between framebuffers, and the last one drawn must be the one
    // read.
    for (int passes : { 0, 1, 2, 3, 4 })
    {
        Chain chain;
        GPUImageMultiPassTextureSamplingFilter filter;
        GPUImageFilter after;
        ASSERT_TRUE (filter.initWithPasses (GPUImageFilter::defaultVertexShader(), fragmentWith (body), passes));
        after.initFragmentShader (GPUImageFilter::defaultFragmentShader());
        chain.input.connectTarget (&filter);
        filter.connectTarget (&after);
        chain.run (solidPixels (5, 2, { 255, 0, 0, 0 }), 5, 2);

        const int count = std::max (1, passes);
        // Passes are numbered from 0, so three of them add 0 + 1 + 2 = 3 to green while red
        // reaches 48.
        const int passSum = count * (count - 1) / 2;
        EXPECT_TRUE (closeBytes (readBack (filter), 0, { 255, 16 * count, passSum, 0 })) << passes << " passes";
        EXPECT_TRUE (closeBytes (readBack (after), 0, { 255, 16 * count, passSum, 0 })) << passes << " passes";
    }
}

TEST_F (GPUImageFilterTest, TwoInputFilterReadsBothInputsAtTheFirstInputsSize)
{
    GPUImageRawDataInput first, second;
    GPUImageTwoInputFilter filter;
    // Red and blue come from the first input and green from the second, so swapped or doubled
    // textures change the result.
    filter.initFragmentShader (fragmentWith (
        "varying highp vec2 textureCoordinate; varying highp vec2 textureCoordinate2; uniform sampler2D inputImageTexture;"
        " uniform sampler2D inputImageTexture2; void main() { vec4 a = swizzleIn(texture2D(inputImageTexture, textureCoordinate));"
        " vec4 b = swizzleIn(texture2D(inputImageTexture2, textureCoordinate2)); gl_FragColor = swizzleOut(vec4(a.r, b.g, a.b, 1.0)); }"));

    first.connectTarget (&filter);
    // The first source took slot 0. The second connection names no slot and has to land in this
    // free one.
    EXPECT_EQ (filter.freeInputIndex(), 1);
    second.connectTarget (&filter);

    const auto firstPixels = solidPixels (4, 4, { 255, 50, 60, 70 });
    const auto secondPixels = solidPixels (2, 2, { 255, 150, 160, 170 });
    first.uploadBytes (firstPixels.data(), 4, 4);
    second.uploadBytes (secondPixels.data(), 2, 2);
    second.pushFrame(); // the second input's size does not set the frame size
    // No framebuffer yet: the filter is still waiting for its first input.
    EXPECT_EQ (filter.getFramebuffer(), 0u);
    first.pushFrame();

    const auto result = readBack (filter);
    // 4 x 4 pixels, although the second picture is only 2 x 2 and was pushed first.
    ASSERT_EQ (result.size(), 4u * 4u * 4u);
    // 50 and 70 are the first picture's red and blue, and 160 is the second one's green.
    EXPECT_TRUE (closeBytes (result, 0, { 255, 50, 160, 70 }));
}

TEST_F (GPUImageFilterTest, ConnectingTheSameTargetTwiceKeepsOneEntry)
{
    GPUImageRawDataInput input;
    GPUImageFilter filter;
    input.connectTarget (&filter);
    input.connectTarget (&filter);
    // Asking for another slot does not move or double an existing connection; it stays at index 0.
    input.connectTarget (&filter, 1);

    ASSERT_EQ (input.getTargets().size(), 1u);
    EXPECT_EQ (input.getTargets()[0].index, 0);
    // No frame was pushed, so connecting alone must have left both ends with the same texture.
    EXPECT_EQ (filter.getInputTexture(), input.getOutputTexture());
}
