// What one brush drag step costs on a real preview: the stamps into the
// shared mask plus the region recomposition it asks for; and what building
// the ring cursor costs: bench_layers --benchmark_filter=Brush
#include "imaging/InclusiveRect.h"
#include "imaging/SxImageAlphaByte.h"
#include "layers/LayerManager.h"
#include "layers/QuilletEffect.h"
#include "layers/tools/SxBrush.h"
#include "layers/tools/SxBrushTool.h"
#include "layers/tools/SxToolOwnerCallback.h"
#include "tests/layers/QuilletEffectTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int previewWidth = 1501;
constexpr int previewHeight = 1000;

/** The main component's part: a stroke's region is recomposed at once. */
class RegionRenderer : public SxToolOwnerCallback
{
public:
    explicit RegionRenderer (LayerManager& m) : manager (m) {}
    SxTool* getCurrentTool() override { return nullptr; }
    void setCurrentTool (SxTool*) override {}
    SxTool* getPanTool() override { return nullptr; }
    void renderToolRegion (const InclusiveRect& region) override { manager.render (&region, false, false); }

    LayerManager& manager;
};

/** A rendered 1501 x 1000 preview stack, made once for the whole run. */
quillet::test::EffectStack& previewStack()
{
    static quillet::test::EffectStack stack (quillet::test::makeSyntheticPhoto (previewWidth, previewHeight));
    static const bool rendered = [] { stack.render (false); return true; }();
    (void) rendered;
    return stack;
}

juce::Image face()
{
    return juce::Image (juce::Image::ARGB, 8, 8, true);
}

/** One drag step that places one stamp of the given size (D = the spacing). */
void BM_BrushDragStep (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto& stack = previewStack();
    RegionRenderer renderer (stack.manager);
    const float size = (float) state.range (0);

    SxBrushTool tool ("brushOffTool", face(), face(), face(), SxBrushTool::removingKind);
    tool.setOwner (stack.effect);
    tool.setToolOwner (&renderer);
    tool.setBrushSize (size);
    tool.setBrushOpacity (0.5f);
    const float spacing = stack.effect->stampSpacing ((float) tool.getBrush().getStamp().width);

    const auto event = [] (juce::Point<float> at)
    {
        SxToolEvent e;
        e.position = at;
        e.pressPosition = at;
        e.pressedPointers.add ({ at, at });
        return e;
    };
    juce::Point<float> at (300.0f, 500.0f);
    tool.pointerDown (event (at));
    for (auto _ : state)
    {
        at.x += spacing;
        if (at.x > previewWidth - 300.0f)
            at.x = 300.0f;
        tool.pointerDrag (event (at));
    }
    tool.pointerUp (SxToolEvent());
}
BENCHMARK (BM_BrushDragStep)->Arg (40)->Arg (120)->Arg (400)->Unit (benchmark::kMillisecond);

/** The ring image and the cursor made from it, at zoom 1: the drawing, the
    cursor object, and the halving the X11 peer does before handing it to X. */
void BM_BrushRingCursor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const int side = SxBrushTool::ringPixels ((float) state.range (0), 1.0f, 1.0f);
    for (auto _ : state)
    {
        const auto ring = SxBrushTool::makeRingImage (side);
        juce::MouseCursor cursor (juce::ScaledImage (ring, 2.0), { side / 4, side / 4 });
        benchmark::DoNotOptimize (ring.rescaled (side / 2, side / 2));
    }
}
BENCHMARK (BM_BrushRingCursor)->Arg (40)->Arg (400)->Unit (benchmark::kMillisecond);
} // namespace
