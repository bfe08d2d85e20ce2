// A program taken from the cache against one compiled and linked afresh:
// why the filters of every tile look their program up by name.

#include "gpu/GPUImageFilter.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/ProgramCache.h"

#include <benchmark/benchmark.h>

#include <mutex>

namespace
{
template <bool useCache>
void BM_ObtainProgram (benchmark::State& state)
{
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());

    if (! GPUImageOpenGLESContext::acquireContext())
    {
        state.SkipWithError ("no OpenGL context");
        return;
    }

    for (auto _ : state)
    {
        GPUImageFilter filter;
        filter.setProgramName ("benchPassThrough");
        filter.setUsesProgramCache (useCache);
        benchmark::DoNotOptimize (filter.initFragmentShader (GPUImageFilter::defaultFragmentShader()));
    }

    GPUImageOpenGLESContext::releaseContext();
}

void BM_ProgramFromCache (benchmark::State& state)   { BM_ObtainProgram<true> (state); }
void BM_ProgramFreshCompile (benchmark::State& state) { BM_ObtainProgram<false> (state); }

BENCHMARK (BM_ProgramFromCache)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProgramFreshCompile)->Unit (benchmark::kMicrosecond);
} // namespace
