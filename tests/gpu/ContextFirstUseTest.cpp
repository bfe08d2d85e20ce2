// Its own executable: the holder must not exist yet when the test starts.

#include "gpu/GPUImageOpenGLESContext.h"

#include "GpuTestSupport.h"

TEST (ContextFirstUse, ReleaseBeforeAnyAcquireCreatesTheContextAndLeavesTheCountAtMinusOne)
{
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());

    GPUImageOpenGLESContext::releaseContext();

    EXPECT_EQ (GPUImageOpenGLESContext::useCount(), -1);
    EXPECT_FALSE (GPUImageOpenGLESContext::isCurrentOnThisThread());

    // The context now exists and can be used.
    EXPECT_TRUE (GPUImageOpenGLESContext::acquireContext());
    EXPECT_EQ (GPUImageOpenGLESContext::useCount(), 0);
    GPUImageOpenGLESContext::resetUseCount();
}
