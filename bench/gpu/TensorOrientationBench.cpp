// The three filters of the orientation field, each on one 2000 x 2000 tile.

#include "gpu/GPUImageBlurTensors.h"
#include "gpu/GPUImageGetTensors.h"
#include "gpu/GPUImageGetTensorsAngle.h"

#include "OrientationBenchSupport.h"

namespace
{
using quillet::bench::runTileBenchmark;

void BM_GetTensors (benchmark::State& state)
{
    runTileBenchmark (state, []
    {
        auto* filter = new GPUImageGetTensors();
        filter->setUsesProgramCache (true);
        filter->prepare();
        return filter;
    });
}
BENCHMARK (BM_GetTensors)->Unit (benchmark::kMillisecond)->UseRealTime();

/** Arguments: smoothing s as the orientation field passes it (spread and renders follow from s). */
void BM_BlurTensors (benchmark::State& state)
{
    const float smoothing = (float) state.range (0);
    runTileBenchmark (state, [smoothing]
    {
        auto* filter = new GPUImageBlurTensors();
        filter->setUsesProgramCache (true);
        filter->prepare();
        // Up to and including 12 a single render is used and only the spread grows: s = 8 gives
        // 1.0. Above 12 the spread is s / 20, so 30 gives 1.5.
        filter->setBlurSpread (smoothing <= 12.0f ? 0.125f * smoothing : smoothing / 20.0f);
        // The cast truncates: 30 / 10 + 1 gives 4 renders, and a value just over 12 gives 2.
        filter->setIterations (smoothing <= 12.0f ? 1 : (int) (smoothing / 10.0f + 1.0f));
        return filter;
    });
}
// One argument on each side of the switch at 12, so that both formulas are timed.
BENCHMARK (BM_BlurTensors)->Arg (8)->Arg (30)->Unit (benchmark::kMillisecond)->UseRealTime();

// The input is the plain tile rather than blurred tensors, so no earlier filter of the field adds
// to the figure.
void BM_GetTensorsAngle (benchmark::State& state)
{
    runTileBenchmark (state, []
    {
        auto* filter = new GPUImageGetTensorsAngle();
        filter->setUsesProgramCache (true);
        filter->prepare();
        return filter;
    });
}
BENCHMARK (BM_GetTensorsAngle)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
