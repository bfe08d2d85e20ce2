#pragma once

#include "imaging/InclusiveRect.h"

#include <optional>

/** What a layer stack asks of its owner (the main component). */
class LayerManagerCallback
{
public:
    virtual ~LayerManagerCallback() = default;

    /** Schedule a render of the stack (the owner runs it on its render
        thread); no region means the whole image. */
    virtual void render (bool showActivity, std::optional<InclusiveRect> region) = 0;
    /** The same, through the owner's manual-redraw preference. */
    virtual void renderRequested() = 0;
    /** The value of RenderContext::scale for the next render. */
    virtual float getScale() = 0;
    /** The selection of layers changed. */
    virtual void selectionChanged() = 0;
};
