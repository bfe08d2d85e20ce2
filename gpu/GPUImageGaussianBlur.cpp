/*
 * Turns a blur radius into a chain of one or two box-type filters and wires that chain into the
 * group. setUp stores the alpha flag and calls build, which drops the earlier filters, picks a
 * chain by box size, hands its ownership to the group and names its ends as the group's input and
 * output. build may be called again on its own for a new radius and then reuses the stored flag.
 */
#include "gpu/GPUImageGaussianBlur.h"

#include "gpu/GPUImageBox12BlurFilter.h"
#include "gpu/GPUImageBox8BlurFilter.h"
#include "gpu/GPUImageBoxBlur.h"
#include "gpu/GPUImageFractionalBoxBlurFilter.h"

#include <cmath>

namespace
{
constexpr float largestFractionalBoxSize = 1.5f;
constexpr float largestGeneratedBoxSize = 12.0f;
constexpr float largestRepeatedBox8Radius = 175.0f;
constexpr int wideBox8Iterations = 4;
constexpr int wideBox12Iterations = 3;
} // namespace

juce::String GPUImageGaussianBlur::boxBlurProgramName (const juce::String& groupName)
{
    return groupName + "GPUImageBoxBlur";
}

void GPUImageGaussianBlur::setUp (int passCount, bool shouldWeightAlpha, float radius)
{
    // No texture of its own: the group hands on its last filter's texture.
    alphaWeighted = shouldWeightAlpha;
    build (passCount, radius);
}

void GPUImageGaussianBlur::build (int passCount, float radius)
{
    // Half the radius decides the branch: radius 20 gives 10 and the generated box blur, radius
    // 100 gives 50 and two repeated box blurs.
    boxSize = std::isfinite (radius) ? radius * 0.5f : 0.0f;
    clearFilters();

    std::vector<GPUImageOutput*> chain;

    if (boxSize <= largestFractionalBoxSize)
    {
        auto* blur = new GPUImageFractionalBoxBlurFilter();
        blur->setUp (alphaWeighted);
        blur->setBlurSize (boxSize);
        blur->setIterations (passCount);
        chain = { blur };
    }
    else if (boxSize <= largestGeneratedBoxSize)
    {
        auto* blur = new GPUImageBoxBlur();

        // The generated text depends on the radius: only a name unique to this
        // use may share it, and the cached text is checked before reuse.
        if (getName().isNotEmpty())
        {
            blur->setProgramName (boxBlurProgramName (getName()));
            blur->setUsesProgramCache (true);
            blur->setVerifiesCachedSource (true);
        }

        blur->setUp (passCount, alphaWeighted, boxSize, 1.0f);
        chain = { blur };
    }
    else if (2.0f * boxSize <= largestRepeatedBox8Radius)
    {
        auto* wide = new GPUImageBox8BlurFilter();
        wide->setUp (alphaWeighted);
        wide->setIterations (passCount);
        // For radius 100 the spread is 50 / 10 = 5; the second filter then smooths the result at
        // its default spread.
        wide->setBlurSpread (boxSize / 10.0f);

        auto* narrow = new GPUImageBox8BlurFilter();
        narrow->setUp (alphaWeighted);
        narrow->setIterations (passCount);
        chain = { wide, narrow };
    }
    else
    {
        auto* wide = new GPUImageBox8BlurFilter();
        wide->setUp (alphaWeighted);
        wide->setIterations (wideBox8Iterations);
        // Radius 200 gives 100 / 10 * 0.7 = 7. The iteration counts are fixed in this branch, so
        // passCount has no effect here.
        wide->setBlurSpread (boxSize / 10.0f * 0.7f);

        auto* smoothing = new GPUImageBox12BlurFilter();
        smoothing->setUp (alphaWeighted);
        smoothing->setIterations (wideBox12Iterations);
        chain = { wide, smoothing };
    }

    for (auto* filter : chain)
        addFilter (filter);

    if (chain.size() == 2)
        chain[0]->connectTarget (chain[1]);

    // Only the head of the chain takes the group's input; a second filter reads what the first one
    // rendered.
    setInitialFilters ({ chain.front() });
    setTerminalFilter (chain.back());

    if (chain.size() == 2)
        setFilterToSkip (chain.back());
}
