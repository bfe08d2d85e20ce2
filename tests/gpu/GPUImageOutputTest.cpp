// Chain teardown: every element is deleted exactly once, whatever the order,
// and no element is left pointing at a deleted one. Run under AddressSanitizer
// these tests also prove there is no double free or leak.

#include "GpuTestSupport.h"

using namespace quillet::test;

namespace
{
class ChainTeardownTest : public GpuTest {};

using CountedFilter = Counted<GPUImageFilter>;

CountedFilter* passThrough()
{
    auto* filter = new CountedFilter();
    filter->initFragmentShader (GPUImageFilter::defaultFragmentShader());
    return filter;
}
} // namespace

TEST_F (ChainTeardownTest, DisconnectTargetDeletesOnlyThatTarget)
{
    auto* input = new GPUImageRawDataInput();
    auto* first = passThrough();
    auto* second = passThrough();
    input->connectTarget (first);
    first->connectTarget (second);
    const auto pixels = randomPixels (5, 5, 9);
    input->uploadBytes (pixels.data(), 5, 5);
    input->pushFrame();
    EXPECT_EQ (readBack (*second), pixels);

    const int before = CountedFilter::deletions();
    input->disconnectTarget (first);

    EXPECT_EQ (CountedFilter::deletions(), before + 1);
    EXPECT_TRUE (input->getTargets().empty());
    input->pushFrame(); // must not reach the deleted filter

    delete second;
    delete input;
    EXPECT_EQ (CountedFilter::deletions(), before + 2);
}

TEST_F (ChainTeardownTest, DisconnectingAnUnconnectedElementDeletesNothing)
{
    GPUImageRawDataInput input;
    auto* stranger = passThrough();
    const int before = CountedFilter::deletions();

    input.disconnectTarget (stranger);

    EXPECT_EQ (CountedFilter::deletions(), before);
    delete stranger;
}

TEST_F (ChainTeardownTest, ElementsMayBeDeletedInAnyOrder)
{
    // Indices into { input, first, second, third } in deletion order.
    const std::vector<std::vector<int>> orders = { { 0, 1, 2, 3 }, { 3, 2, 1, 0 }, { 1, 0, 3, 2 }, { 2, 0, 3, 1 } };

    for (const auto& order : orders)
    {
        auto* input = new GPUImageRawDataInput();
        auto* first = passThrough();
        auto* second = passThrough();
        auto* third = new Counted<GPUImageTwoInputFilter>();
        third->initFragmentShader (GPUImageFilter::defaultFragmentShader());
        input->connectTarget (first);
        first->connectTarget (second);
        first->connectTarget (third);
        second->connectTarget (third);
        const auto pixels = randomPixels (3, 2, 4);
        input->uploadBytes (pixels.data(), 3, 2);
        input->pushFrame();

        std::vector<GPUImageOutput*> elements { input, first, second, third };

        for (int index : order)
        {
            delete elements[(size_t) index];
            elements[(size_t) index] = nullptr;

            // The survivors must hold no pointer to a deleted element.
            for (auto* survivor : elements)
                if (survivor != nullptr)
                    for (const auto& target : survivor->getTargets())
                        EXPECT_NE (std::find (elements.begin(), elements.end(), target.input), elements.end());
        }
    }
}
