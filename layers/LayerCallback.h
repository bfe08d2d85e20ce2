#pragma once

#include "imaging/InclusiveRect.h"

class Layer;
class SxImageRgbaBytes;
class SxTool;
class SxToolOwnerCallback;

/** What a layer asks of the document that holds it (the main component).
    Every image returned is borrowed: the owner keeps it; a layer never
    releases it. */
class LayerCallback
{
public:
    virtual ~LayerCallback() = default;

    /** The loaded photo at working size, or null. */
    virtual SxImageRgbaBytes* getWorkingImage() = 0;
    /** The image the stack renders from (the source layer's image), or null. */
    virtual SxImageRgbaBytes* getStackInputImage() = 0;
    /** The last composite of the stack, or null. */
    virtual SxImageRgbaBytes* getCurrentResult() = 0;

    /** The layer's settings changed: the owner records an undo step. The
        layer asks its stack for the render itself (Layer::requestRender). */
    virtual void layerChanged (Layer* layer) = 0;

    /** The layer asks the owner to make one of its tools the current tool. */
    virtual void selectTool (SxTool* tool) = 0;

    /** Redraws a rectangle of the document in photo pixels; the unset marker
        redraws the whole result. */
    virtual void redrawDocumentRegion (const InclusiveRect& region) = 0;

    /** The holder of the current tool that the layer's tools answer to;
        null for a document without tools (the headless render). */
    virtual SxToolOwnerCallback* getToolOwner() { return nullptr; }
};
