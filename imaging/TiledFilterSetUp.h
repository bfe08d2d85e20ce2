#pragma once

// How the tiled operations create and set up the filters of their chains
// (shared by TiledImageOperations and StrokePassSession).

#include "gpu/GPUImageUnsharpMaskChannelFilter.h"
#include "gpu/GPUImageUnsharpMaskFilter.h"

namespace TiledFilterSetUp
{
/** Every intermediate framebuffer of a chain must fit the GPU. */
constexpr int largestTile = 2000;

/** A new filter whose program is shared through the program cache; with
    verifiesSource for filters whose program text carries numbers. */
template <typename Filter>
Filter* cachedFilter (bool verifiesSource = false)
{
    auto* filter = new Filter();
    filter->setUsesProgramCache (true);
    filter->setVerifiesCachedSource (verifiesSource);
    return filter;
}

/** A filter set up by prepare(), such as the Lab conversions. */
template <typename Filter>
Filter* preparedFilter()
{
    auto* filter = new Filter();
    filter->prepare();
    return filter;
}

inline GPUImageUnsharpMaskFilter* unsharpMask (float radius, float amount, const char* name = nullptr)
{
    auto* filter = new GPUImageUnsharpMaskFilter();
    if (name != nullptr)
        filter->setName (name);
    filter->setUp (radius, amount);
    return filter;
}

inline GPUImageUnsharpMaskChannelFilter* channelUnsharpMask (float radius, float first, float second, float third,
                                                             const char* name = nullptr)
{
    auto* filter = new GPUImageUnsharpMaskChannelFilter();
    if (name != nullptr)
        filter->setName (name);
    filter->setUp (radius, first, second, third);
    return filter;
}
} // namespace TiledFilterSetUp
