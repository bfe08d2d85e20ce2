/*
 * Compares the two sharpening groups, one with a single amount and one with an amount per colour,
 * with a reference computed on the CPU. The reference starts from a Gaussian blur rendered on its
 * own, so these tests cover the combining step and the wiring of the groups, not the accuracy of
 * the blur. Other tests look in ProgramCache for the programs the groups store and the names they
 * use, and check the filter list after a second setUp. The cache is reached through one shared
 * instance, so its size is compared with an earlier reading and not with a fixed count.
 */
#include "gpu/GPUImageBoxBlur.h"
#include "gpu/GPUImageGaussianBlur.h"
#include "gpu/GPUImageTwoInputFilter.h"
#include "gpu/GPUImageUnsharpMaskChannelFilter.h"
#include "gpu/GPUImageUnsharpMaskFilter.h"
#include "gpu/ProgramCache.h"

#include "GpuTestSupport.h"

#include <cmath>
#include <memory>

using namespace quillet::test;

namespace
{
class GPUImageUnsharpMaskTest : public GpuTest {};

// The sides differ, so mixing up width and height would change the result.
constexpr int width = 20, height = 16;

/** The same blur as the groups use inside, read back on its own. */
std::vector<uint8_t> blurred (const std::vector<uint8_t>& pixels, float radius)
{
    // Not freed here: renderThrough deletes the filter when it disconnects it.
    auto* blur = new GPUImageGaussianBlur();
    blur->setUp (2, false, radius);
    return renderThrough (blur, pixels, width, height);
}

/** out = clamp(sharp + (sharp - blurred) * amount) per colour channel, alpha
    kept; bytes are (alpha, red, green, blue), amounts (red, green, blue). */
std::vector<uint8_t> sharpenedReference (const std::vector<uint8_t>& sharp, const std::vector<uint8_t>& blur,
                                         std::array<float, 3> amounts)
{
    // Starting from a copy of sharp is what keeps alpha, since the loop writes only channels 1 to
    // 3.
    std::vector<uint8_t> result (sharp);

    // The + 3 in the condition stops before an incomplete last pixel. Without it, channel 3 could
    // be read past the end.
    for (size_t pixel = 0; pixel + 3 < sharp.size(); pixel += 4)
        for (size_t channel = 1; channel < 4; ++channel)
        {
            // Sharp 100, blurred 80 and amount 1.5 give 100 + 20 * 1.5 = 130. Sharp 200, blurred
            // 150 and amount 4 would give 400 and are clamped to 255. The index is channel - 1
            // because amounts has no entry for alpha.
            const double s = sharp[pixel + channel] / 255.0;
            const double b = blur[pixel + channel] / 255.0;
            const double value = juce::jlimit (0.0, 1.0, s + (s - b) * amounts[channel - 1]);
            result[pixel + channel] = (uint8_t) std::lround (value * 255.0);
        }

    return result;
}
} // namespace

TEST_F (GPUImageUnsharpMaskTest, SharpensEachColourChannelByItsAmountAndKeepsAlpha)
{
    struct Case
    {
        // Chooses the group to test. When false, only amounts[0] reaches the filter, so the three
        // amounts must be equal for the reference to match.
        bool perChannel;
        float radius;
        std::array<float, 3> amounts;
    };

    // A negative amount softens: with -0.5, sharp 100 and blurred 80 give 90. The channel cases
    // with unequal amounts would expose colours that are swapped.
    const std::vector<Case> cases {
        { false, 11.0f, { 0.0f, 0.0f, 0.0f } }, // no sharpening returns the input
        { false, 2.0f, { 1.5f, 1.5f, 1.5f } },
        { false, 11.0f, { 4.0f, 4.0f, 4.0f } },
        { false, 60.0f, { -0.5f, -0.5f, -0.5f } },
        { true, 11.0f, { 0.0f, 0.0f, 0.0f } },
        { true, 11.0f, { 0.0f, 1.0f, 4.0f } },
        { true, 3.0f, { 2.5f, 0.0f, 0.5f } },
    };

    const auto pixels = randomPixels (width, height, 5);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.perChannel ? "channel filter, radius " : "unsharp mask, radius ") + std::to_string (c.radius)
                      + ", amounts " + std::to_string (c.amounts[0]) + " " + std::to_string (c.amounts[1]) + " "
                      + std::to_string (c.amounts[2]));

        // Held as the base type so that both groups take the same path below. renderThrough
        // deletes the group, which is why both are made with new.
        GPUImageOutput* group = nullptr;

        if (c.perChannel)
        {
            auto* channelGroup = new GPUImageUnsharpMaskChannelFilter();
            channelGroup->setUp (c.radius, c.amounts[0], c.amounts[1], c.amounts[2]);
            group = channelGroup;
        }
        else
        {
            auto* maskGroup = new GPUImageUnsharpMaskFilter();
            maskGroup->setUp (c.radius, c.amounts[0]);
            group = maskGroup;
        }

        const auto result = renderThrough (group, pixels, width, height);
        // Must hold before the loop, which indexes expected and pixels by the size of result. A
        // read-back without data gives an empty vector, and the loop would then pass without
        // comparing a byte.
        ASSERT_EQ (result.size(), pixels.size());

        const auto expected = sharpenedReference (pixels, blurred (pixels, c.radius), c.amounts);

        for (size_t i = 0; i < result.size(); ++i)
        {
            // Byte 0 of each pixel is alpha and must match exactly. A colour byte may differ by 1,
            // because the shader and the reference's double arithmetic can round to neighbouring
            // values.
            const bool isAlpha = i % 4 == 0;
            const int tolerance = isAlpha ? 0 : 1;
            ASSERT_LE (std::abs ((int) result[i] - (int) expected[i]), tolerance)
                << "byte " << i << (isAlpha ? " (alpha)" : "") << " input " << (int) pixels[i];
        }
    }
}

TEST_F (GPUImageUnsharpMaskTest, CombiningProgramsAreCachedUnderTheirNames)
{
    // These groups are never connected to an input, so nothing else deletes them and they can live
    // on the stack.
    GPUImageUnsharpMaskFilter mask;
    mask.setUp (11.0f, 1.0f);
    GPUImageUnsharpMaskChannelFilter channel;
    channel.setUp (11.0f, 1.0f, 2.0f, 3.0f);

    const auto maskProgram = ProgramCache::instance().findProgram ("UnsharpMaskFilter");
    const auto channelProgram = ProgramCache::instance().findProgram ("UnsharpMaskChannelFilter");
    ASSERT_TRUE (maskProgram.has_value());
    ASSERT_TRUE (channelProgram.has_value());
    // Comparing addresses shows that the cache holds the very program the combining filter uses,
    // not an equal one built separately.
    EXPECT_EQ (maskProgram->program.get(), mask.getCombiningFilter()->getProgram());
    EXPECT_EQ (channelProgram->program.get(), channel.getCombiningFilter()->getProgram());
    // Compares the whole source, so any edit to the shader text, even to its spacing, has to be
    // repeated here.
    EXPECT_EQ (maskProgram->fragmentSource,
               ShaderSources::channelOrderPrelude()
                   + "varying highp vec2 textureCoordinate; varying highp vec2 textureCoordinate2; uniform sampler2D inputImageTexture;"
                     " uniform sampler2D inputImageTexture2; uniform highp float intensity; void main() { highp vec4 sharpImageColor ="
                     " swizzleIn(texture2D(inputImageTexture, textureCoordinate)); highp vec3 blurredImageColor ="
                     " swizzleIn(texture2D(inputImageTexture2, textureCoordinate2)).rgb; highp vec3 diff = sharpImageColor.rgb -"
                     " blurredImageColor; gl_FragColor = swizzleOut(clamp(vec4(sharpImageColor.rgb + diff*intensity,"
                     " sharpImageColor.a), 0.0, 1.0)); }");
    // Only the ending is compared: the statement in which each colour is scaled by its own amount.
    EXPECT_TRUE (channelProgram->fragmentSource.endsWith (
        "gl_FragColor = swizzleOut(clamp(vec4(sharpImageColor.r + diff.r*intensityRed, sharpImageColor.g +"
        " diff.g*intensityGreen, sharpImageColor.b + diff.b*intensityBlue, sharpImageColor.a), 0.0, 1.0)); }"));
}

TEST_F (GPUImageUnsharpMaskTest, OnlyNamedGroupsCacheTheirBoxBlurEachUnderItsOwnName)
{
    // Finds the box blur inside a group's blur. The result is nullptr if the blur holds more or
    // fewer than one filter or one of another type, so callers check it before use.
    auto boxBlurOf = [] (const GPUImageUnsharpMaskGroup& group)
    {
        const auto& inner = group.getBlur()->getFilters();
        return inner.size() == 1 ? dynamic_cast<GPUImageBoxBlur*> (inner.front()) : nullptr;
    };

    GPUImageUnsharpMaskFilter unnamed;
    unnamed.setUp (11.0f, 1.0f);
    // Read after the first setUp, which has already cached the combining program. The second setUp
    // finds that one again, so any growth would come from the box blur.
    const int cachedBefore = ProgramCache::instance().size();
    unnamed.setUp (13.0f, 1.0f); // another radius, another generated text

    ASSERT_NE (boxBlurOf (unnamed), nullptr);
    EXPECT_FALSE (boxBlurOf (unnamed)->getUsesProgramCache());
    EXPECT_EQ (ProgramCache::instance().size(), cachedBefore);
    EXPECT_TRUE (unnamed.getBlur()->getName().isEmpty());

    GPUImageUnsharpMaskFilter first;
    first.setName ("unSharpMaskFilter1");
    first.setUp (11.0f, 1.0f);
    GPUImageUnsharpMaskChannelFilter second;
    second.setName ("unSharpMaskFilter2");
    second.setUp (13.0f, 1.0f, 1.0f, 1.0f);

    // Names are built by prefixing: the group's name goes before the blur's, and the blur's full
    // name goes before the box blur's in the program names below. Groups with different names thus
    // get separate cache entries.
    EXPECT_EQ (first.getBlur()->getName(), "unSharpMaskFilter1GPUImageGaussianBlur");

    struct Named
    {
        // Refers to the groups above without copying them, so they must outlive the loop.
        const GPUImageUnsharpMaskGroup& group;
        const char* programName;
    };

    for (const auto& named : { Named { first, "unSharpMaskFilter1GPUImageGaussianBlurGPUImageBoxBlur" },
                               Named { second, "unSharpMaskFilter2GPUImageGaussianBlurGPUImageBoxBlur" } })
    {
        SCOPED_TRACE (named.programName);
        auto* box = boxBlurOf (named.group);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->programName(), named.programName);
        // The generated source depends on the radius but the name does not, so the name alone
        // cannot tell whether a cached program still fits.
        EXPECT_TRUE (box->getVerifiesCachedSource());

        const auto cached = ProgramCache::instance().findProgram (named.programName);
        ASSERT_TRUE (cached.has_value());
        EXPECT_EQ (cached->program.get(), box->getProgram());
        EXPECT_EQ (cached->fragmentSource, box->buildFragmentSource());
    }
}

TEST_F (GPUImageUnsharpMaskTest, SettingUpAgainReplacesTheFilters)
{
    GPUImageUnsharpMaskFilter mask;
    mask.setUp (11.0f, 1.0f);
    // The second call must replace the filters and not append to them: two remain, not four, and
    // the box size of 1.5 follows from the new radius of 3.
    mask.setUp (3.0f, 2.0f);

    ASSERT_EQ (mask.getFilters().size(), 2u);
    EXPECT_EQ (mask.getFilters()[0], mask.getBlur());
    EXPECT_EQ (mask.getFilters()[1], mask.getCombiningFilter());
    EXPECT_FLOAT_EQ (mask.getBlur()->getBoxSize(), 1.5f);
    EXPECT_EQ (mask.getTerminalFilter(), mask.getCombiningFilter());
    EXPECT_EQ (mask.getFilterToSkip(), mask.getCombiningFilter());
    // The input has to reach two filters, because the combining shader reads the sharp image
    // beside the blurred one.
    ASSERT_EQ (mask.getInitialFilters().size(), 2u);
    EXPECT_EQ (mask.getInitialFilters()[0], mask.getBlur());
}
