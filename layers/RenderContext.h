#pragma once

#include "imaging/InclusiveRect.h"

class SxImageRgbaBytes;

/** What one layer render receives: the stack hands it to every layer's
    getRenderedImage and render, and each layer keeps a copy in its context.

    Ownership: the two image pointers are borrowed. image is the output of the
    layer below (owned by that layer, or the base layer's photo, owned by the
    document); baseImage is the document's photo. A context never releases
    them, and a copy of a context (a layer's context, a pending request) is
    only valid while the stack is unchanged. */
struct RenderContext
{
    /** Longer side of the rendered image / 1024; 1.0 when there is no photo. */
    float scale = 1.0f;
    /** The input of the layer being rendered. Borrowed. */
    SxImageRgbaBytes* image = nullptr;
    /** The base layer's photo. Borrowed. */
    SxImageRgbaBytes* baseImage = nullptr;
    /** True when the full-size image is rendered (saving), false for previews. */
    bool final = false;
    /** Handed through from the caller of the stack render; no layer here reads it. */
    bool passedFlag = false;
    /** Compute the direction field at full size instead of at 1000 pixels. */
    bool fullSizeOrientation = false;
    /** What must be recomposed. The unset marker, and any rectangle with a
        side that is NaN or infinite, stands for the whole image. */
    InclusiveRect region = InclusiveRect::unset();

    /** Whether the region stands for the whole image (unset, NaN or infinite). */
    bool regionMeansWholeImage() const;

    /** The region as pixels of a width x height image: the whole image when
        regionMeansWholeImage(), otherwise the region clamped to the image
        (which may leave it empty when it lies outside). */
    InclusiveRect regionWithin (int width, int height) const;

    /** regionWithin the size of image; the region itself when there is no image. */
    InclusiveRect regionWithinImage() const;
};
