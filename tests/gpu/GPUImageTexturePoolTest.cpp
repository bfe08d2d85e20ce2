/*
 * Exercises the texture pool through its static calls and through real filter chains. While a
 * scope is open, textures given back are kept for the next taker; closing the outermost scope
 * deletes them, and without a scope they are deleted at once. Further tests render chains of
 * changing sizes on recycled textures and upload blocks cut out of a larger image, comparing the
 * output byte for byte with the source pixels.
 */
#include "gpu/GPUImageTexturePool.h"

#include "GpuTestSupport.h"

using namespace quillet::test;

namespace
{
class GPUImageTexturePoolTest : public GpuTest {};

/** A pass-through filter, so that renders go through pooled framebuffer textures. */
GPUImageFilter* passThrough()
{
    // Must be a heap object, since disconnectTarget deletes it.
    auto* filter = new GPUImageFilter();
    filter->setUsesProgramCache (true);
    filter->initFragmentShader (GPUImageFilter::defaultFragmentShader());
    return filter;
}
} // namespace

TEST_F (GPUImageTexturePoolTest, ScopeRecyclesTexturesAndFreesThemWhenItCloses)
{
    ASSERT_FALSE (GPUImageTexturePool::isOpen());
    GLuint first = 0;

    {
        const GPUImageTexturePool::Scope scope;
        first = GPUImageTexturePool::takeTexture();
        ASSERT_NE (first, 0u);

        // giveBack sets the variable it is passed to 0, so a copy goes in and first keeps the name
        // for the later checks.
        GLuint copy = first;
        GPUImageTexturePool::giveBack (copy);
        EXPECT_EQ (copy, 0u);
        EXPECT_EQ (GPUImageTexturePool::pooledCount(), 1u);
        EXPECT_TRUE (glIsTexture (first));

        {
            const GPUImageTexturePool::Scope nested;
        }

        EXPECT_EQ (GPUImageTexturePool::pooledCount(), 1u) << "only the outermost scope frees";

        GLuint again = GPUImageTexturePool::takeTexture();
        EXPECT_EQ (again, first);
        EXPECT_EQ (GPUImageTexturePool::pooledCount(), 0u);
        // Returned so that the closing scope has a texture to delete; otherwise the glIsTexture
        // check below would find it alive.
        GPUImageTexturePool::giveBack (again);
    }

    EXPECT_FALSE (GPUImageTexturePool::isOpen());
    EXPECT_EQ (GPUImageTexturePool::pooledCount(), 0u);
    EXPECT_FALSE (glIsTexture (first)) << "the closing scope deleted the pooled texture";

    // Without a scope a texture given back is deleted at once.
    GLuint loose = GPUImageTexturePool::takeTexture();
    const GLuint name = loose;
    GPUImageTexturePool::giveBack (loose);
    EXPECT_EQ (GPUImageTexturePool::pooledCount(), 0u);
    EXPECT_FALSE (glIsTexture (name));
}

// Recycled framebuffer textures keep their storage, and old contents never
// show: chains of different sizes in one scope render what fresh ones do.
TEST_F (GPUImageTexturePoolTest, RecycledTexturesRenderLikeFreshOnes)
{
    struct Case { int width, height; uint32_t seed; };
    // The second chain matches the first in size, the third differs, and the fourth returns to the
    // first size, so textures are offered for reuse both with and without a change of size.
    const Case cases[] = { { 8, 6, 1 }, { 8, 6, 2 }, { 5, 9, 3 }, { 8, 6, 4 } };

    // Opened outside the loop so that textures survive from one chain to the next.
    const GPUImageTexturePool::Scope scope;

    for (const auto& c : cases)
    {
        const auto pixels = randomPixels (c.width, c.height, c.seed);
        GPUImageRawDataInput input;
        auto* first = passThrough();
        auto* second = passThrough();
        input.connectTarget (first);
        first->connectTarget (second);
        ASSERT_TRUE (input.uploadBytes (pixels.data(), c.width, c.height));
        input.pushFrame();
        EXPECT_EQ (readBack (*second), pixels) << c.width << " x " << c.height << " seed " << c.seed;
        // The far end goes first: disconnecting first from the input deletes it, after which it
        // could no longer be used to release second.
        first->disconnectTarget (second);
        input.disconnectTarget (first);
    }

    EXPECT_GT (GPUImageTexturePool::pooledCount(), 0u);
}

TEST_F (GPUImageTexturePoolTest, UploadRegionTakesTheBlockStraightFromTheRows)
{
    constexpr int width = 7, height = 5;
    const auto pixels = randomPixels (width, height, 11);
    const ConstRgbaPixelSpan image { pixels.data(), width, height };

    struct Case { int left, top, width, height; bool accepted; };
    // The accepted blocks include the whole image and its last pixel (6, 4). The refused ones end
    // at column 8 of 7, end at row 6 of 5, start at -1, or have no width.
    const Case cases[] = {
        { 2, 1, 3, 3, true },  { 0, 0, 7, 5, true },  { 6, 4, 1, 1, true },  { 0, 2, 7, 2, true },
        { 5, 0, 3, 1, false }, { 0, 4, 1, 2, false }, { -1, 0, 2, 2, false }, { 0, 0, 0, 3, false },
    };

    for (const auto& c : cases)
    {
        GPUImageRawDataInput input;
        auto* filter = passThrough();
        input.connectTarget (filter);
        ASSERT_EQ (input.uploadRegion (image, c.left, c.top, c.width, c.height), c.accepted)
            << c.left << "," << c.top << " " << c.width << " x " << c.height;

        if (c.accepted)
        {
            input.pushFrame();
            std::vector<uint8_t> expected;

            // Builds the block as tightly packed rows, the layout readBack returns, skipping left
            // pixels of 4 bytes in each source row.
            for (int y = c.top; y < c.top + c.height; ++y)
                expected.insert (expected.end(), image.getLine (y) + c.left * 4, image.getLine (y) + (c.left + c.width) * 4);

            EXPECT_EQ (readBack (*filter), expected) << c.left << "," << c.top << " " << c.width << " x " << c.height;
        }

        // Also needed after a refused upload, since this is what deletes the filter.
        input.disconnectTarget (filter);
    }
}
