// Saturation, contrast and gamma on one 2000 x 2000 tile.

#include "gpu/GPUImageSaturateContrastGamma.h"

#include "OrientationBenchSupport.h"

namespace
{
void BM_SaturateContrastGamma (benchmark::State& state)
{
    // The filter is built anew for every iteration, so its set-up is timed along with the render.
    quillet::bench::runTileBenchmark (state, []
    {
        auto* filter = new GPUImageSaturateContrastGamma();
        filter->setUsesProgramCache (true);
        filter->prepare();
        // The last three weights add up to 1 (0.2125 + 0.7154 + 0.0721), the usual luminance
        // proportions.
        filter->setConversionMatrix (0.0f, 0.2125f, 0.7154f, 0.0721f);
        filter->setSaturation (1.3f);
        filter->setContrast (0.2f);
        filter->setGamma (0.1f);
        return filter;
    });
}
BENCHMARK (BM_SaturateContrastGamma)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
