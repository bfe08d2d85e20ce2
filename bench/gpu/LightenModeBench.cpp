// The lighten merge of two 2000 x 2000 tiles (the second uploaded per render).

#include "gpu/GPUImageLightenMode.h"

#include "OrientationBenchSupport.h"

#include <cstring>
#include <vector>

namespace
{
void BM_LightenMode (benchmark::State& state)
{
    // The tile shifted by one pixel, so that both inputs differ.
    static const std::vector<uint8_t> other = []
    {
        const auto& pixels = quillet::bench::benchTile();
        std::vector<uint8_t> image (pixels.size());
        std::memcpy (image.data(), pixels.data() + 4, pixels.size() - 4);
        return image;
    }();

    quillet::bench::runTileBenchmark (state, []
    {
        auto* filter = new GPUImageLightenMode();
        filter->setUsesProgramCache (true);
        filter->prepare();
        filter->setSecondImage ({ other.data(), quillet::bench::tileSize, quillet::bench::tileSize });
        filter->setStrength (1.0f);
        return filter;
    });
}
BENCHMARK (BM_LightenMode)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
