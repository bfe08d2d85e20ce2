/*
 * Checks a filter group that passes its input to several inner filters and presents the last one
 * as its own output. The test group sends each frame both to an inverting filter and to a
 * two-input combiner, which also receives the inverted picture. Render and deletion counters show
 * that the combiner runs once per frame and that the group frees the filters it was given.
 */
#include "gpu/GPUImageFilterGroup.h"

#include "GpuTestSupport.h"

using namespace quillet::test;

namespace
{
class GPUImageFilterGroupTest : public GpuTest {};

using CountedFilter = Counted<GPUImageFilter>;
using CountedTwoInputFilter = Counted<GPUImageTwoInputFilter>;

// The swizzle functions convert between the byte order of the buffers, alpha first, and the rgb
// names used in the shader.
const char* const invertColour =
    "varying highp vec2 textureCoordinate; uniform sampler2D inputImageTexture;"
    " void main() { vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));"
    " gl_FragColor = swizzleOut(vec4(1.0 - c.rgb, c.a)); }";

// Red from the group's input, green and blue from the inverting filter.
const char* const combine =
    "varying highp vec2 textureCoordinate; varying highp vec2 textureCoordinate2; uniform sampler2D inputImageTexture;"
    " uniform sampler2D inputImageTexture2; void main() { vec4 a = swizzleIn(texture2D(inputImageTexture, textureCoordinate));"
    " vec4 b = swizzleIn(texture2D(inputImageTexture2, textureCoordinate2)); gl_FragColor = swizzleOut(vec4(a.r, b.g, b.b, a.a)); }";

/** A group whose terminal two-input filter is fed by the group's input and
    by its own inverting initial filter. */
struct InvertAndCombineGroup : GPUImageFilterGroup
{
    // Both pointers only observe: the group owns the filters and deletes them in clearFilters or
    // cleanUp, after which the pointers must not be used.
    CountedFilter* invert = nullptr;
    CountedTwoInputFilter* combiner = nullptr;

    void setUp()
    {
        // Removes the pair of an earlier call first, so setUp can be repeated without old filters
        // staying in the group.
        clearFilters();
        invert = new CountedFilter();
        invert->initFragmentShader (fragmentWith (invertColour));
        addFilter (invert);
        combiner = new CountedTwoInputFilter();
        combiner->initFragmentShader (fragmentWith (combine));
        addFilter (combiner);
        // Index 1 makes the inverted picture the combiner's second texture; its first comes from
        // the group's input.
        invert->connectTarget (combiner, 1);
        setInitialFilters ({ invert, combiner });
        setTerminalFilter (combiner);
        // The combiner is reached by the group's input and by the inverting filter. Skipping it
        // for the group's own frame leaves the one render that follows the inverting filter, when
        // both textures are ready.
        setFilterToSkip (combiner);
    }
};
} // namespace

TEST_F (GPUImageFilterGroupTest, TwoInputTerminalRendersOnceAfterItsOtherInput)
{
    GPUImageRawDataInput input;
    auto* group = new InvertAndCombineGroup();
    group->setUp();
    input.connectTarget (group);

    // Red 10 passes straight through, while green and blue arrive inverted: 255 - 20 = 235 and 255
    // - 30 = 225.
    const auto pixels = solidPixels (6, 4, { 255, 10, 20, 30 });
    input.uploadBytes (pixels.data(), 6, 4);
    input.pushFrame();

    // The counters live in the filters, so they have to be read before the disconnect deletes the
    // group.
    EXPECT_EQ (group->invert->renders, 1);
    EXPECT_EQ (group->combiner->renders, 1);

    const auto result = readBack (*group);
    ASSERT_EQ (result.size(), pixels.size());
    EXPECT_TRUE (closeBytes (result, 0, { 255, 10, 235, 225 }));
    EXPECT_TRUE (closeBytes (result, result.size() - 4, { 255, 10, 235, 225 }));

    input.disconnectTarget (group); // deletes the group and its filters
    EXPECT_TRUE (input.getTargets().empty());
}

TEST_F (GPUImageFilterGroupTest, SettingUpAgainDeletesTheFirstFiltersAndKeepsTheSecond)
{
    InvertAndCombineGroup group;
    group.setUp();
    // The deletion counters are static and keep counting across tests, so only the difference from
    // this starting value means something.
    const int deletionsBefore = CountedFilter::deletions() + CountedTwoInputFilter::deletions();

    group.setUp();

    EXPECT_EQ (CountedFilter::deletions() + CountedTwoInputFilter::deletions(), deletionsBefore + 2);
    EXPECT_EQ (group.getFilters().size(), 2u);
    EXPECT_EQ (group.getInitialFilters().size(), 2u);
    EXPECT_EQ (group.getTerminalFilter(), group.combiner);

    group.cleanUp();
    EXPECT_TRUE (group.getFilters().empty());
    EXPECT_EQ (group.getTerminalFilter(), nullptr);
    // Two filters from the first set-up and two from the second.
    EXPECT_EQ (CountedFilter::deletions() + CountedTwoInputFilter::deletions(), deletionsBefore + 4);
}

TEST_F (GPUImageFilterGroupTest, TargetsConnectToTheTerminalFilter)
{
    GPUImageRawDataInput input;
    InvertAndCombineGroup group;
    group.setUp();
    GPUImageFilter after;
    after.initFragmentShader (GPUImageFilter::defaultFragmentShader());
    input.connectTarget (&group);
    group.connectTarget (&after);

    // The group hands the connection on to its terminal filter, so the target shows up there.
    ASSERT_EQ (group.combiner->getTargets().size(), 1u);
    EXPECT_EQ (after.getInputTexture(), group.combiner->getOutputTexture());

    // Alpha 200 and red 100 come from the input; green 0 and blue 255 arrive inverted as 255 and
    // 0.
    const auto pixels = solidPixels (3, 3, { 200, 100, 0, 255 });
    input.uploadBytes (pixels.data(), 3, 3);
    input.pushFrame();
    EXPECT_TRUE (closeBytes (readBack (after), 0, { 200, 100, 255, 0 }));
}
