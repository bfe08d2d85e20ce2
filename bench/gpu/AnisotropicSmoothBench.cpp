// Smoothing along the orientation field on one 2000 x 2000 tile with a
// half-size field, at flow length 10 and the document scales of the preview
// (1500 pixels: 1.46) and of a 12 MP photo (4000 pixels: 3.91).

#include "gpu/GPUImageAnisotropicSmooth.h"

#include "OrientationBenchSupport.h"

#include <vector>

namespace
{
using quillet::bench::runTileBenchmark;
using quillet::bench::tileSize;

/** A half-size field of ring tangents, encoded as the orientation filters store it. */
ConstRgbaPixelSpan ringField()
{
    constexpr int size = tileSize / 2;
    static const std::vector<uint8_t> field = []
    {
        std::vector<uint8_t> image ((size_t) size * size * 4);

        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const double theta = std::atan2 (y - 550.0, x - 450.0) + 1.5707963;
                uint8_t* p = image.data() + ((size_t) y * size + (size_t) x) * 4;
                p[0] = 255;
                p[1] = (uint8_t) std::lround (127.5 + 127.5 * std::cos (2 * theta));
                p[2] = (uint8_t) std::lround (127.5 + 127.5 * std::sin (2 * theta));
                p[3] = 255;
            }

        return image;
    }();
    return { field.data(), size, size };
}

/** Arguments: flow length, document scale in hundredths. */
void BM_AnisotropicSmooth (benchmark::State& state)
{
    const float flowLength = (float) state.range (0);
    const float scale = (float) state.range (1) / 100.0f;
    runTileBenchmark (state, [flowLength, scale]
    {
        auto* filter = new GPUImageAnisotropicSmooth();
        filter->setUsesProgramCache (true);
        filter->setVerifiesCachedSource (true);
        filter->setUp (ringField(), flowLength, scale);
        return filter;
    });
}
BENCHMARK (BM_AnisotropicSmooth)->Args ({ 10, 146 })->Args ({ 10, 391 })->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
