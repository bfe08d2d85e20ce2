/*
 * Checks the rules for sharing one OpenGL context: acquires are counted, the last release lets go
 * of it, and one thread at a time can have it current. The count is shared by the whole process,
 * so the fixture resets it around each test. Where threads are involved, a small render and
 * read-back proves that the context really works on the thread that acquired it. That helper does
 * not acquire anything itself; its caller must already hold the context.
 */
#include "GpuTestSupport.h"

#include <atomic>
#include <thread>

using namespace quillet::test;

namespace
{
/** Uploads, passes through and reads back on the calling thread; true when the bytes come back unchanged. */
bool passThroughRoundTrip (uint32_t seed)
{
    const auto pixels = randomPixels (9, 6, seed);
    auto* input = new GPUImageRawDataInput();
    auto* filter = new GPUImageFilter();
    filter->initFragmentShader (GPUImageFilter::defaultFragmentShader());
    input->connectTarget (filter);
    input->uploadBytes (pixels.data(), 9, 6);
    input->pushFrame();
    const bool same = readBack (*filter) == pixels;
    // This also deletes the filter, so only the input is left to delete.
    input->disconnectTarget (filter);
    delete input;
    return same;
}

// Resetting before a test gives it a count of 0 to start from. Resetting afterwards drops what a
// test still holds when an ASSERT ends it early.
class ContextTest : public ::testing::Test
{
protected:
    void SetUp() override { GPUImageOpenGLESContext::resetUseCount(); }
    void TearDown() override { GPUImageOpenGLESContext::resetUseCount(); }
};
} // namespace

TEST_F (ContextTest, NestedAcquiresKeepTheContextCurrentUntilTheLastRelease)
{
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());

    ASSERT_TRUE (GPUImageOpenGLESContext::acquireContext());
    ASSERT_TRUE (GPUImageOpenGLESContext::acquireContext());
    EXPECT_EQ (GPUImageOpenGLESContext::useCount(), 2);
    EXPECT_TRUE (GPUImageOpenGLESContext::isCurrentOnThisThread());

    GPUImageOpenGLESContext::releaseContext();
    EXPECT_EQ (GPUImageOpenGLESContext::useCount(), 1);
    EXPECT_TRUE (GPUImageOpenGLESContext::isCurrentOnThisThread());

    GPUImageOpenGLESContext::releaseContext();
    EXPECT_EQ (GPUImageOpenGLESContext::useCount(), 0);
    EXPECT_FALSE (GPUImageOpenGLESContext::isCurrentOnThisThread());
}

TEST_F (ContextTest, ResetUseCountReturnsToZeroAndLetsGoOfTheContext)
{
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());

    // Three acquires against one reset: the reset must drop the whole count and not just one
    // level.
    GPUImageOpenGLESContext::acquireContext();
    GPUImageOpenGLESContext::acquireContext();
    GPUImageOpenGLESContext::acquireContext();
    GPUImageOpenGLESContext::resetUseCount();

    EXPECT_EQ (GPUImageOpenGLESContext::useCount(), 0);
    EXPECT_FALSE (GPUImageOpenGLESContext::isCurrentOnThisThread());
}

TEST_F (ContextTest, MaxTextureSizeAndRendererComeFromTheContextAndLeaveTheCountAlone)
{
    // Nothing has been acquired at this point, so both queries have to obtain the context
    // themselves and give it back, which the count of 0 below confirms.
    const int size = GPUImageOpenGLESContext::maxTextureSize();
    const juce::String renderer = GPUImageOpenGLESContext::rendererDescription();

    EXPECT_GE (size, 2048);
    EXPECT_TRUE (renderer.isNotEmpty());
    EXPECT_EQ (GPUImageOpenGLESContext::useCount(), 0);
    RecordProperty ("GL_RENDERER", renderer.toStdString());
    std::printf ("GL renderer: %s, max texture size %d\n", renderer.toRawUTF8(), size);
}

TEST_F (ContextTest, AnotherThreadCannotUseTheContextUntilItIsReleased)
{
    ASSERT_TRUE (GPUImageOpenGLESContext::acquireContext());

    // Starts as true, so that the false expected below can only come from the other thread. A
    // plain bool is enough because join orders the accesses.
    bool acquiredElsewhere = true;
    std::thread other ([&] {
        acquiredElsewhere = GPUImageOpenGLESContext::acquireContext();
        GPUImageOpenGLESContext::releaseContext();
    });
    other.join();
    EXPECT_FALSE (acquiredElsewhere);

    // Runs on this thread because the context is current here, and a context has to be let go by
    // the thread that holds it.
    GPUImageOpenGLESContext::resetUseCount();

    std::thread afterRelease ([&] {
        // The render is skipped when the acquire fails, as OpenGL calls need a current context.
        acquiredElsewhere = GPUImageOpenGLESContext::acquireContext() && passThroughRoundTrip (5);
        GPUImageOpenGLESContext::releaseContext();
    });
    afterRelease.join();
    EXPECT_TRUE (acquiredElsewhere);
}

TEST_F (ContextTest, TwoThreadsUseTheContextInTurnUnderTheLock)
{
    std::atomic<int> successes { 0 };
    std::atomic<int> failures { 0 };

    auto worker = [&] (uint32_t seed) {
        for (int round = 0; round < 4; ++round)
        {
            // Held for the whole round, including the last check, so the other thread cannot
            // acquire between this thread's acquire and release.
            const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());
            // The threads use seeds 100 to 103 and 200 to 203, so pixels left over from the other
            // thread would not match.
            const bool ok = GPUImageOpenGLESContext::acquireContext() && passThroughRoundTrip (seed + (uint32_t) round);
            GPUImageOpenGLESContext::releaseContext();
            // A round counts as a success only if the context is also no longer current here,
            // since the other thread could not take it otherwise. Two threads with four rounds
            // each give the 8 expected below.
            ++(ok && ! GPUImageOpenGLESContext::isCurrentOnThisThread() ? successes : failures);
        }
    };

    std::thread first (worker, 100u);
    std::thread second (worker, 200u);
    first.join();
    second.join();

    EXPECT_EQ (successes.load(), 8);
    EXPECT_EQ (failures.load(), 0);
    EXPECT_EQ (GPUImageOpenGLESContext::useCount(), 0);
}
