// The two Lab conversions, each on one 2000 x 2000 tile.

#include "gpu/GPUImageLabToRGBColorConversion.h"
#include "gpu/GPUImageRGBToLabColorConversion.h"

#include "OrientationBenchSupport.h"

namespace
{
template <typename Conversion>
void BM_LabConversion (benchmark::State& state)
{
    // runTileBenchmark() calls this once per iteration inside its timed loop, so building and
    // preparing the filter counts too.
    quillet::bench::runTileBenchmark (state, []
    {
        auto* filter = new Conversion();
        filter->prepare();
        return filter;
    });
}
BENCHMARK_TEMPLATE (BM_LabConversion, GPUImageRGBToLabColorConversion)->Unit (benchmark::kMillisecond)->UseRealTime();
// Gets the same benchTile() bytes as the other direction, not the output of a Lab conversion.
BENCHMARK_TEMPLATE (BM_LabConversion, GPUImageLabToRGBColorConversion)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
