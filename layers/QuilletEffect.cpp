/*
 * Connects the layer stack's calls to the parts that do the line-art work: live parameters, a
 * renderer, an editor and state shared between effect objects. Most overrides run the base Layer
 * step and then pass the call on to one of these parts. A stack render enters through
 * getRenderedImage, which decides whether the strokes must be drawn again, lets the base trigger
 * render when needed, and for previews composes the result afterwards. Parameter changes work on a
 * copy that is written back whole, while mask changes go to the shared state and so reach every
 * effect object that holds it.
 */
#include "layers/QuilletEffect.h"

#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "layers/RenderContext.h"
#include "layers/StaticImageLayer.h"
#include "ui/SxMainTabComponent.h"
#include "presets/DefaultPresets.h"
#include "presets/SxPropertySet.h"

#include <syslog.h>

namespace
{
// A null image counts as a mismatch, so callers need no null test of their own.
bool sameSize (const SxImageRgbaBytes* image, int width, int height)
{
    return image != nullptr && image->width == width && image->height == height;
}
} // namespace

//==============================================================================
QuilletEffect::QuilletEffect() : QuilletEffect (std::make_shared<QuilletEffectShared>())
{
}

// Members initialise in the header's declaration order: shared and parameters must stay declared
// before renderer and editor, which are built from them. sharedState must not be null, as it is
// dereferenced here.
QuilletEffect::QuilletEffect (std::shared_ptr<QuilletEffectShared> sharedState)
    : shared (std::move (sharedState)),
      renderer (std::make_unique<QuilletEffectRenderer> (parameters, *shared)),
      editor (std::make_unique<QuilletEffectEditor> (*this, parameters, *shared))
{
    randomize();
}

QuilletEffect::QuilletEffect (Unrandomized)
    : shared (std::make_shared<QuilletEffectShared>()),
      renderer (std::make_unique<QuilletEffectRenderer> (parameters, *shared)),
      editor (std::make_unique<QuilletEffectEditor> (*this, parameters, *shared))
{
}

QuilletEffect::~QuilletEffect() = default;

void QuilletEffect::settingsChanged()
{
    notifyOwner();
    requestRender();
}

// The new object shares the mask and brush values but not the parameters: its constructor
// randomises a set of its own.
std::unique_ptr<Layer> QuilletEffect::createNew() const
{
    // Every effect object of the document paints and shows the same mask.
    return std::make_unique<QuilletEffect> (shared);
}

void QuilletEffect::onRandomizeCommand()
{
    randomize();
}

void QuilletEffect::randomize()
{
    randomizeWith (juce::Random::getSystemRandom());
}

void QuilletEffect::randomizeWith (juce::Random& random)
{
    auto p = parameters.get();
    p.randomize (random);
    parameters.set (p);
    if (! tabs.isEmpty())
        updateControls();
}

// Out-of-range input is clamped on a copy before it is published, so the live parameters never
// hold the raw values.
void QuilletEffect::setParameters (const QuilletEffectParameters& newParameters)
{
    auto p = newParameters;
    p.clampToRanges();
    parameters.set (p);
    setDirty (true);
    if (! tabs.isEmpty())
        updateControls();
}

void QuilletEffect::saveSettings (SxPropertySet& set, bool nested, int index) const
{
    Layer::saveSettings (set, nested, index);
    parameters.get().writeTo (set);
}

void QuilletEffect::loadSettings (const SxPropertySet& set, bool nested)
{
    auto p = parameters.get();
    p.readFrom (set);
    parameters.set (p);
    updateControls();
    Layer::loadSettings (set, nested);
}

//==============================================================================
// Photo-sized state

const SxImageRgbaBytes* QuilletEffect::currentPhoto() const
{
    // The source layer's photo wins; the callback's input image serves a layer without a manager
    // or a stack without a photo. The result can be null, and callers must check it.
    if (manager != nullptr)
        if (const auto* source = manager->getSourceLayer(); source != nullptr && source->getPhoto() != nullptr)
            return source->getPhoto();

    return callback != nullptr ? callback->getStackInputImage() : nullptr;
}

SxImageAlphaByte* QuilletEffect::getMask() const
{
    return shared->getMask();
}

void QuilletEffect::releaseImages()
{
    Layer::releaseImages();
    renderer->releaseImages();

    const auto* photo = currentPhoto();
    // This blanks the mask for every effect object on the same shared state, and without a photo
    // it becomes 0 x 0, meaning no mask. releaseImagesQuietly leaves the mask alone.
    resetMask (photo != nullptr ? photo->width : 0, photo != nullptr ? photo->height : 0);
}

void QuilletEffect::releaseImagesQuietly()
{
    Layer::releaseImagesQuietly();
    renderer->releaseImages();
}

void QuilletEffect::sourceSizeChanged()
{
    Layer::sourceSizeChanged();
    renderer->dropKeptStages();
    if (const auto* photo = currentPhoto())
        shared->resampleMask (photo->width, photo->height);
}

void QuilletEffect::sourceReplaced()
{
    Layer::sourceReplaced();
    renderer->dropKeptStages();
    if (const auto* photo = currentPhoto())
        shared->resampleMask (photo->width, photo->height);
}

// Effect objects that share one state each pass this call on, so the shared state can receive it
// several times for a single swap.
void QuilletEffect::sourcesSwapped (const SxImageRgbaBytes* newSource, bool toFullSize)
{
    Layer::sourcesSwapped (newSource, toFullSize);
    shared->sourcesSwapped (newSource, toFullSize);
}

//==============================================================================
// Rendering

void QuilletEffect::noteRenderStarted()
{
    shared->renderStartSeconds = juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

void QuilletEffect::render (RenderContext* renderContext)
{
    renderer->chooseEngine();

    // Held until the function returns, so finishRender and the release of a failed result also
    // happen under the locks.
    const QuilletEffectRenderer::RenderLocks locks;
    Layer::render (renderContext);

    // Stays true for a null context: nothing is drawn, and that does not count as a failure.
    bool rendered = true;
    if (renderContext != nullptr)
    {
        renderScaleChanged (renderContext->scale);
        rendered = renderer->render (*renderContext, resultImage);
    }
    renderer->finishRender();

    // A failed render leaves no result: the stack shows the layer below,
    // and the next render of the layer tries again.
    renderFailed = ! rendered;
    if (! rendered)
    {
        syslog (LOG_ERR, "Quillet: the effect's render failed");
        releaseResultImage();
    }
}

SxImageRgbaBytes* QuilletEffect::getRenderedImage (RenderContext* renderContext)
{
    // A preview composes from the kept strokes: without them (after a final
    // render, or when they no longer fit) it must render again.
    if (renderContext != nullptr && ! renderContext->final && renderContext->image != nullptr
        && ! sameSize (getStrokes(), renderContext->image->width, renderContext->image->height))
        setDirty (true);

    renderWhenNeeded (renderContext);

    // Runs for every preview, even when the strokes were kept: with 800 x 600 strokes and an 800 x
    // 600 context image, a clean layer is only composed again. After a failed render resultImage
    // is null, so this is skipped and null is returned.
    if (renderContext != nullptr && ! renderContext->final && resultImage != nullptr)
        renderer->compose (*resultImage, *renderContext);
    return resultImage;
}

//==============================================================================
// Panel and tools

void QuilletEffect::createControls()
{
    // The editor only points at controls owned by the tab pages, so it drops its pointers before
    // the base sets up the pages.
    editor->forgetControls();
    Layer::createControls();
    if (tabs.isEmpty())
        return;

    auto& page = *tabs.getFirst();
    page.setName ("Adjust");
    editor->buildPanel (page);
    updateControls();
}

void QuilletEffect::updateControls()
{
    Layer::updateControls();
    editor->updateControls();
}

void QuilletEffect::controlChanged (juce::Component* control)
{
    // A control the editor handles as a brush control ends here, without notifying the owner or
    // requesting a render.
    if (editor->handleBrushControl (control))
        return;

    updateControls();
    notifyOwner();
    requestRender();
}

void QuilletEffect::createTools()
{
    Layer::createTools();
    editor->createTools();
}

void QuilletEffect::destroyControls()
{
    // Read before the base takes the current tool away.
    editor->rememberActiveTool();
    Layer::destroyControls();
    editor->removeTools();
}

bool QuilletEffect::keyPressed (const juce::KeyPress& key)
{
    return editor->keyPressed (key);
}

void QuilletEffect::writeDefaultPresets (const juce::File& presetFolder)
{
    DefaultPresets::write (presetFolder);
}
