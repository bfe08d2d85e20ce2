#pragma once

#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManagerCallback.h"
#include "layers/LayerRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quillet::test
{
/** A concrete layer that counts its renders and fills its result with one
    pixel word, so tests can tell whose output they got. */
class CountingLayer : public Layer
{
public:
    static constexpr const char* className = "CountingLayer";

    explicit CountingLayer (uint32_t fillWord = 0x11223344u) : word (fillWord) {}

    std::unique_ptr<Layer> createNew() const override { return std::make_unique<CountingLayer>(); }
    juce::String getClassName() const override { return className; }
    juce::String getTypeName() const override { return "Counting"; }

    void render (RenderContext* renderContext) override
    {
        ++renderCount;
        inputs.push_back (renderContext != nullptr ? renderContext->image : nullptr);
        Layer::render (renderContext);
        fillAll (resultImage, word);
        if (duringRender)
            duringRender();
    }

    bool rendersWhenHidden() const override { return rendersHidden; }

    int renderCount = 0;
    std::vector<SxImageRgbaBytes*> inputs;
    uint32_t word;
    bool rendersHidden = false;
    /** Runs inside render, as a change on another thread would. */
    std::function<void()> duringRender;
};

/** A second class, so stacks can mix kinds. */
class OtherLayer : public CountingLayer
{
public:
    static constexpr const char* className = "OtherLayer";

    OtherLayer() : CountingLayer (0x55667788u) {}

    std::unique_ptr<Layer> createNew() const override { return std::make_unique<OtherLayer>(); }
    juce::String getClassName() const override { return className; }
};

/** Registers the test classes for the life of the object and empties both
    registries afterwards. */
struct RegisteredTestLayers
{
    RegisteredTestLayers()
    {
        counting = LayerRegistry::effects().registerPrototype (std::make_unique<CountingLayer>());
        other = LayerRegistry::subLayerEffects().registerPrototype (std::make_unique<OtherLayer>());
    }

    ~RegisteredTestLayers()
    {
        LayerRegistry::effects().clear();
        LayerRegistry::subLayerEffects().clear();
    }

    Layer* counting = nullptr;
    Layer* other = nullptr;
};

class RecordingLayerCallback : public LayerCallback
{
public:
    SxImageRgbaBytes* getWorkingImage() override { return nullptr; }
    SxImageRgbaBytes* getStackInputImage() override { return nullptr; }
    SxImageRgbaBytes* getCurrentResult() override { return nullptr; }
    void layerChanged (Layer* layer) override { changedLayers.push_back (layer); }
    void selectTool (SxTool* tool) override { selectedTools.push_back (tool); }
    void redrawDocumentRegion (const InclusiveRect& region) override { redrawnRegions.push_back (region); }
    SxToolOwnerCallback* getToolOwner() override { return toolOwner; }

    /** The holder of the current tool the layer's tools are handed; may be null. */
    SxToolOwnerCallback* toolOwner = nullptr;
    std::vector<Layer*> changedLayers;
    std::vector<SxTool*> selectedTools;
    std::vector<InclusiveRect> redrawnRegions;
};

class RecordingManagerOwner : public LayerManagerCallback
{
public:
    void render (bool, std::optional<InclusiveRect>) override { ++renderCount; }
    void renderRequested() override { ++renderCount; }
    float getScale() override { return scale; }
    void selectionChanged() override { ++selectionChanges; }

    int renderCount = 0;
    int selectionChanges = 0;
    float scale = 1.0f;
};

/** Gives a reference-counted buffer back when the test is done with it. */
struct ReleaseBuffer
{
    void operator() (SxSmartPtr* buffer) const
    {
        if (buffer != nullptr)
            buffer->release();
    }
};
using BufferPtr = std::unique_ptr<SxImageRgbaBytes, ReleaseBuffer>;

/** A width x height photo of one pixel word. */
inline BufferPtr makePhoto (int width, int height, uint32_t word = 0xff804020u)
{
    BufferPtr photo (new SxImageRgbaBytes (width, height));
    fillAll (photo.get(), word);
    return photo;
}
} // namespace quillet::test
