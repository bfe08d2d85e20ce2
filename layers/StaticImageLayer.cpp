/*
 * Feeds the document's photo into the bottom of the stack and, on each render, zeroes the matching
 * area of an alpha buffer that follows the photo's size.
 */
#include "layers/StaticImageLayer.h"

#include "imaging/PixelOperations.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"

StaticImageLayer::StaticImageLayer (SxImageRgbaBytes* initialPhoto)
    : photo (initialPhoto)
{
}

StaticImageLayer::~StaticImageLayer()
{
    if (alpha != nullptr)
        alpha->release();
}

std::unique_ptr<Layer> StaticImageLayer::createNew() const
{
    return std::make_unique<StaticImageLayer>();
}

void StaticImageLayer::setPhoto (SxImageRgbaBytes* newPhoto)
{
    photo = newPhoto;
    setDirty (true);
}

SxImageRgbaBytes* StaticImageLayer::getRenderedImage (RenderContext* renderContext)
{
    dirty = false;
    if (photo == nullptr)
        return nullptr;

    // The buffer is reused while both sides match, so setPhoto need not touch it; a photo of
    // another size replaces it at the next render.
    if (alpha == nullptr || alpha->width != photo->width || alpha->height != photo->height)
    {
        if (alpha != nullptr)
            alpha->release();
        alpha = new SxImageAlphaByte (photo->width, photo->height);
    }

    // With a null context the region stays unset, which regionWithin turns into the whole photo.
    RenderContext regionSource;
    if (renderContext != nullptr)
        regionSource.region = renderContext->region;
    const auto area = regionSource.regionWithin (photo->width, photo->height);

    // Whole pixels: the sides are truncated the way the pixel operations do.
    fillMaskRect (alpha, (int) area.left, (int) area.top, (int) area.right, (int) area.bottom, 0);
    return photo;
}
