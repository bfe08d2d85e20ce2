/*
 * Renders presets on a resized copy of the photo, off the message thread, and keeps the results by
 * file path and side. lookFor() answers from the kept looks or queues a key; run() takes one job
 * at a time, renders it without holding the lock and posts the look to the message thread, which
 * stores it and tells the listener. The lock guards the source, generation, queue, looks and
 * working flag. Each job carries its generation, so a look finished after setSource() is dropped.
 */
#include "app/PresetLookRenderer.h"

#include "app/RenderDocument.h"
#include "app/RenderPresetReader.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/LayerDictionary.h"
#include "layers/LayerKeys.h"
#include "layers/QuilletEffect.h"

namespace
{
/** A copy of the source whose longer side is side pixels. */
SxImageRgbaBytes* fittedCopy (const SxImageRgbaBytes& source, int side)
{
    auto* copy = new SxImageRgbaBytes (source);
    // A 3000 x 2000 source at side 300 gives scale 0.1 and 300 x 200. The lower bound of 1 matters
    // for thin sources: 3000 x 4 would round to a height of 0.
    const double scale = (double) side / (double) juce::jmax (source.width, source.height);
    resize (copy, juce::jmax (1, juce::roundToInt (source.width * scale)),
            juce::jmax (1, juce::roundToInt (source.height * scale)), resampleAutomatic);
    return copy;
}

/** The settings of a stored stack's first line-art effect layer. Restoring
    the stack itself would load into the program's registered effect, which
    belongs to the message thread. */
bool firstEffectSettings (const SxPropertySet& stack, SxPropertySet& settings)
{
    const int count = LayerDictionary::readBoundedCount (stack, LayerKeys::layerCount);
    // Layer keys count from 1. The first match decides: if its settings fail to load, later effect
    // layers are not tried.
    for (int n = 1; n <= count; ++n)
        if (stack.getValue (LayerKeys::classNameKey (n)) == "QuilletEffect")
            return LayerDictionary::fromEffectText (stack.getValue (LayerKeys::effectDictionaryKey (n)), settings);
    return false;
}

bool applyPreset (quillet::app::RenderDocument& document, const SxPropertySet& preset)
{
    auto* effect = document.getEffect();
    if (effect == nullptr)
        return false;
    effect->setParameters (QuilletEffectParameters());
    if (! quillet::app::RenderPresetReader::holdsLayerStack (preset))
    {
        effect->loadSettings (preset, false);
        return true;
    }
    SxPropertySet settings;
    if (! firstEffectSettings (preset, settings))
        return false;
    effect->loadSettings (settings, false);
    return true;
}

/** Gives its reference back when the last holder lets go. */
std::shared_ptr<const SxImageRgbaBytes> holdCopy (const SxImageRgbaBytes& image)
{
    // The deleter calls release() in place of delete, on whichever thread drops the last pointer.
    return { new SxImageRgbaBytes (image), [] (const SxImageRgbaBytes* buffer) {
                const_cast<SxImageRgbaBytes*> (buffer)->release();
            } };
}

/** Time a waiting preview gets to take the render lock between two looks. */
constexpr int pauseBetweenLooksMs = 2;
} // namespace

PresetLookRenderer::PresetLookRenderer (Listener& l) : juce::Thread ("PresetLookRenderer"), listener (l)
{
}

PresetLookRenderer::~PresetLookRenderer()
{
    signalThreadShouldExit();
    notify();
    // run() checks the exit flag between renders, so this waits up to 10 seconds for one under
    // way.
    stopThread (10000);
}

void PresetLookRenderer::setSource (const SxImageRgbaBytes* newSource)
{
    // Copied before the lock is taken, so the copying does not hold up the render thread.
    auto copy = newSource != nullptr && ! newSource->isEmpty() ? holdCopy (*newSource) : nullptr;
    const juce::ScopedLock sl (lock);
    source = std::move (copy);
    ++generation;
    queue.clear();
    looks.clear();
}

bool PresetLookRenderer::hasSource() const
{
    const juce::ScopedLock sl (lock);
    return source != nullptr;
}

juce::Image PresetLookRenderer::lookFor (const juce::File& preset, int side, bool urgent)
{
    const Key key { preset.getFullPathName(), side };
    {
        const juce::ScopedLock sl (lock);
        if (source == nullptr)
            return {};
        if (const auto found = looks.find (key); found != looks.end())
            return found->second;
        // A key already waiting keeps its place, urgent or not. With A and B waiting, urgent C and
        // then urgent D give D, C, A, B.
        if (std::find (queue.begin(), queue.end(), key) == queue.end())
        {
            if (urgent)
                queue.push_front (key);
            else
                queue.push_back (key);
        }
    }
    if (! isThreadRunning())
        startThread (juce::Thread::Priority::low);
    notify();
    return {};
}

void PresetLookRenderer::cancelRequests()
{
    const juce::ScopedLock sl (lock);
    queue.clear();
}

bool PresetLookRenderer::isIdle() const
{
    const juce::ScopedLock sl (lock);
    return queue.empty() && ! working;
}

bool PresetLookRenderer::takeJob (Key& job, std::shared_ptr<const SxImageRgbaBytes>& jobSource, int& jobGeneration)
{
    const juce::ScopedLock sl (lock);
    // The flag stays set from the taking of a job until the thread comes back for the next, so
    // isIdle() is false during a render even with an empty queue.
    working = false;
    if (queue.empty() || source == nullptr)
        return false;
    job = queue.front();
    queue.pop_front();
    jobSource = source;
    jobGeneration = generation;
    working = true;
    return true;
}

void PresetLookRenderer::run()
{
    while (! threadShouldExit())
    {
        Key job;
        std::shared_ptr<const SxImageRgbaBytes> jobSource;
        int jobGeneration = 0;
        if (! takeJob (job, jobSource, jobGeneration))
        {
            // Sleeps until notify(). A notify() that comes between takeJob() and this wait is
            // remembered, so its request is not left lying.
            wait (-1);
            continue;
        }

        auto look = render (*jobSource, juce::File (job.first), job.second);
        juce::MessageManager::callAsync ([weak = juce::WeakReference<PresetLookRenderer> (this), job, look, jobGeneration] {
            auto* self = weak.get();
            if (self == nullptr)
                return;
            {
                const juce::ScopedLock sl (self->lock);
                // An invalid look is neither kept nor announced, so the next lookFor() queues that
                // preset again.
                if (jobGeneration != self->generation || ! look.isValid())
                    return;
                self->looks[job] = look;
            }
            self->listener.presetLookReady (juce::File (job.first), job.second, look);
        });
        juce::Thread::sleep (pauseBetweenLooksMs);
    }
}

juce::Image PresetLookRenderer::render (const SxImageRgbaBytes& source, const juce::File& preset, int side)
{
    SxPropertySet settings;
    // Has to come before fittedCopy(), which divides by the longer side of the source.
    if (side <= 0 || source.isEmpty() || quillet::app::RenderPresetReader::read (preset, settings).failed())
        return {};

    quillet::app::RenderDocument::BufferHandle top;
    {
        quillet::app::RenderDocument document (quillet::app::RenderDocument::BufferHandle (fittedCopy (source, side)),
                                               false, true);
        if (! applyPreset (document, settings))
            return {};
        top.reset (document.renderStack());
    }
    if (top == nullptr || top->isEmpty())
        return {};
    juce::Image look (juce::Image::ARGB, top->width, top->height, false);
    top->drawIntoJuceImage (look, top->getBounds(), true);
    return look;
}
