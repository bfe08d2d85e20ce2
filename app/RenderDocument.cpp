#include "app/RenderDocument.h"

#include "imaging/PreviewSource.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/LayerRegistry.h"
#include "layers/QuilletEffect.h"

namespace quillet::app
{
void RenderDocument::ReleaseBuffer::operator() (SxSmartPtr* buffer) const
{
    if (buffer != nullptr)
        buffer->release();
}

RenderDocument::RenderDocument (BufferHandle photoToRender, bool renderPreview, bool ownEffectObject)
    : photo (std::move (photoToRender)), preview (renderPreview), ownEffect (ownEffectObject)
{
    if (preview)
        previewSource.reset (PreviewSource::create (photo.get()));
    stackInput = preview ? previewSource.get() : photo.get();

    manager.appendLayer (new StaticImageLayer (stackInput));
    appendEffect();
}

RenderDocument::~RenderDocument()
{
    // The mask goes with the document, also when the effect object is the
    // registered prototype, which outlives it.
    if (auto* effect = getEffect())
        effect->releaseSharedImages();

    // The stack goes first: it lets go of the prototype without deleting it.
    manager.clear();

    if (ownRegisteredEffect != nullptr)
        LayerRegistry::effects().unregisterPrototype (ownRegisteredEffect);
}

void RenderDocument::appendEffect()
{
    auto* effect = ownEffect ? new QuilletEffect (QuilletEffect::Unrandomized {})
                             : dynamic_cast<QuilletEffect*> (LayerRegistry::effects().findPrototype ("QuilletEffect"));
    if (effect == nullptr)
    {
        effect = static_cast<QuilletEffect*> (LayerRegistry::effects().registerPrototype (std::make_unique<QuilletEffect>()));
        ownRegisteredEffect = effect;
    }
    else if (! ownEffect && effect->manager != nullptr)
    {
        // The registered object works for another document: this one gets
        // an instance of its own, owned by the stack.
        effect = new QuilletEffect();
    }

    effect->callback = this;
    manager.appendLayer (effect);
    manager.selectLayer (effect, true);

    // A new photo for the effect: its kept images go and the shared mask
    // starts over at the size of the stack's input.
    effect->releaseImages();
}

QuilletEffect* RenderDocument::getEffect() const
{
    for (auto* layer : manager.getLayers())
        if (auto* effect = dynamic_cast<QuilletEffect*> (layer))
            return effect;
    return nullptr;
}

bool RenderDocument::restoreStack (const SxPropertySet& set)
{
    // Stored stacks keep layers as XML text (settings files hold no child sets).
    manager.restoreStack (set, this, false, false);
    if (auto* effect = getEffect())
    {
        effect->releaseImages();
        return true;
    }

    manager.clear();
    appendEffect();
    return false;
}

float RenderDocument::getScale()
{
    return stackInput != nullptr ? (float) juce::jmax (stackInput->width, stackInput->height) * (1.0f / 1024.0f) : 1.0f;
}

SxImageRgbaBytes* RenderDocument::renderStack()
{
    if (stackInput == nullptr || stackInput->isEmpty())
        return nullptr;

    manager.fullSize = ! preview;
    manager.markAllDirty();
    if (auto* effect = getEffect())
        effect->noteRenderStarted();
    return manager.render (nullptr, false, true);
}
} // namespace quillet::app
