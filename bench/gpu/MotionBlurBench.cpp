// The directional streak on one 2000 x 2000 tile at the stroke lengths of
// the preview (20) and of a 12 MP photo (95).

#include "gpu/GPUImageMotionBlur.h"

#include "OrientationBenchSupport.h"

namespace
{
void BM_MotionBlur (benchmark::State& state)
{
    const float length = (float) state.range (0);
    quillet::bench::runTileBenchmark (state, [length]
    {
        auto* filter = new GPUImageMotionBlur();
        filter->setUsesProgramCache (true);
        filter->setVerifiesCachedSource (true);
        filter->setUp (0, length);
        filter->setAngle (0.5235988f);
        filter->setIterations (1);
        return filter;
    });
}
BENCHMARK (BM_MotionBlur)->Arg (20)->Arg (95)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
