#include "layers/RenderContext.h"

#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>

bool RenderContext::regionMeansWholeImage() const
{
    if (region.isUnset())
        return true;

    for (const float side : { region.left, region.top, region.right, region.bottom })
        if (! std::isfinite (side))
            return true;

    return false;
}

InclusiveRect RenderContext::regionWithin (int width, int height) const
{
    if (regionMeansWholeImage())
        return InclusiveRect::wholeImage (width, height);

    // An intersection: a region lying outside the image stays empty rather
    // than collapsing onto an edge row or column. Every side ends up within
    // one pixel of the image, so it converts to int safely.
    const float w = float (width), h = float (height);
    return { std::clamp (region.left, 0.0f, std::max (w, 0.0f)),
             std::clamp (region.top, 0.0f, std::max (h, 0.0f)),
             std::clamp (region.right, -1.0f, std::max (w - 1.0f, -1.0f)),
             std::clamp (region.bottom, -1.0f, std::max (h - 1.0f, -1.0f)) };
}

InclusiveRect RenderContext::regionWithinImage() const
{
    if (image == nullptr)
        return region;
    return regionWithin (image->width, image->height);
}
