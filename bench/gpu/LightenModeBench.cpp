// The lighten merge of two 2000 x 2000 tiles (the second uploaded per render).

#include "gpu/GPUImageLightenMode.h"
#include "imaging/SxImageRgbaBytes.h"

#include "OrientationBenchSupport.h"

#include <memory>

namespace
{
void BM_LightenMode (benchmark::State& state)
{
    // The tile shifted by one pixel, so that both inputs differ.
    static const std::unique_ptr<SxImageRgbaBytes> other = []
    {
        auto image = std::make_unique<SxImageRgbaBytes> (quillet::bench::tileSize, quillet::bench::tileSize);
        const auto& pixels = quillet::bench::benchTile();
        std::memcpy (image->data, pixels.data() + 4, pixels.size() - 4);
        return image;
    }();

    quillet::bench::runTileBenchmark (state, []
    {
        auto* filter = new GPUImageLightenMode();
        filter->setUsesProgramCache (true);
        filter->prepare();
        filter->setSecondImage (other.get());
        filter->setStrength (1.0f);
        return filter;
    });
}
BENCHMARK (BM_LightenMode)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
