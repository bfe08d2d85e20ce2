#pragma once

#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "layers/StaticImageLayer.h"

#include <memory>

class QuilletEffect;

namespace quillet::app
{
/** The document of a headless render: the photo, the image the stack renders
    from (the photo itself, or its preview source) and the layer stack with
    the base layer and the line-art effect, as the application sets them up,
    but without a view, undo or a render thread: renders run synchronously on
    the calling thread.

    Ownership: the document owns both images and the stack. The effect layer
    is the registered prototype (LayerRegistry), which the registry owns; the
    document registers one when none is registered and gives it back to the
    registry's care (unregistering and deleting it) when it goes. */
class RenderDocument : public LayerCallback,
                       public LayerManagerCallback
{
public:
    /** Gives a buffer's reference back (buffers are reference counted). */
    struct ReleaseBuffer
    {
        void operator() (SxSmartPtr* buffer) const;
    };
    using BufferHandle = std::unique_ptr<SxImageRgbaBytes, ReleaseBuffer>;

    /** Takes the photo over; with preview the stack renders from the photo
        fitted into the preview bound and sharpened, else from the photo.
        With ownEffect the stack gets an effect object of its own, never the
        registered one (renders off the message thread). */
    RenderDocument (BufferHandle photo, bool preview, bool ownEffect = false);
    ~RenderDocument() override;

    LayerManager& getManager() noexcept { return manager; }
    /** The stack's first line-art effect layer (null only if a loaded stack
        holds none). */
    QuilletEffect* getEffect() const;
    /** Restores a stored stack into the document; false when it holds no
        line-art effect (the stack is then put back to base + effect). */
    bool restoreStack (const SxPropertySet& set);

    /** Renders the whole stack (final unless preview) and hands the top image
        over (the caller releases it); null when nothing could be rendered. */
    SxImageRgbaBytes* renderStack();

    const SxImageRgbaBytes& getStackInput() const noexcept { return *stackInput; }

    // LayerCallback: there is no view to redraw and no undo to record.
    SxImageRgbaBytes* getWorkingImage() override { return photo.get(); }
    SxImageRgbaBytes* getStackInputImage() override { return stackInput; }
    SxImageRgbaBytes* getCurrentResult() override { return nullptr; }
    void layerChanged (Layer*) override {}
    void selectTool (SxTool*) override {}
    void redrawDocumentRegion (const InclusiveRect&) override {}

    // LayerManagerCallback: renders are started by renderStack only.
    void render (bool, std::optional<InclusiveRect>) override {}
    void renderRequested() override {}
    float getScale() override;
    void selectionChanged() override {}

private:
    void appendEffect();

    BufferHandle photo;
    BufferHandle previewSource;
    SxImageRgbaBytes* stackInput = nullptr;
    const bool preview;
    const bool ownEffect;
    LayerManager manager { this };
    /** Set when this document registered the prototype itself. */
    QuilletEffect* ownRegisteredEffect = nullptr;
};
} // namespace quillet::app
