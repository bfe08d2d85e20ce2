// The line-art render on small pictures (GPU, llvmpipe): its stages, the
// dark style, the mask composition of final and preview renders, and
// recomposing a brushed region without rendering again.

#include "imaging/TiledImageOperations.h"
#include "layers/QuilletRenderValues.h"
#include "tests/gpu/GpuTestSupport.h"
#include "tests/layers/QuilletEffectTestSupport.h"

namespace
{
using namespace quillet::test;

// Builds the expected photo independently of the effect. It derives the render values from the
// same parameters and works in place on a copy, so the source stays usable for the render under
// test. The GPU lock is held until the function returns.
EffectBuffer boosted (const SxImageRgbaBytes& source, const QuilletEffectParameters& p)
{
    EffectBuffer copy (new SxImageRgbaBytes (source));
    const QuilletRenderValues values (p, 1.0f);
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());
    saturateContrastGamma (copy.get(), values.photoSaturation, values.contrast, 0.0f, QuilletRenderValues::luminanceWeights);
    return copy;
}

// Marks the effect dirty first, since a clean effect would run no stages and the list would stay
// empty. The rendered picture itself is thrown away.
juce::StringArray stagesOf (EffectStack& stack, bool final)
{
    juce::StringArray stages;
    stack.effect->setProgressListener ([&stages] (const juce::String& stage) { stages.add (stage); });
    stack.effect->setDirty (true);
    stack.render (final);
    // The listener holds a reference to the local list, so it must be removed before this function
    // returns. Otherwise the next render would write to a dead object.
    stack.effect->setProgressListener (nullptr);
    return stages;
}

TEST (QuilletEffectRender, RunsTheStagesInOrderAndSkipsEdgeSharpeningAtZero)
{
    EffectStack stack (makeSyntheticPhoto (96, 64));

    const auto stages = stagesOf (stack, true);
    EXPECT_EQ (stages[0], "orientation");
    EXPECT_EQ (stages[1], "detail");
    // Two stages come before the strokes, so pass n sits at index n + 1: pass 1 at 2, pass 12 at
    // 13, and the colour stage follows at 14.
    EXPECT_EQ (stages[2], "stroke pass 1 of 12");
    EXPECT_EQ (stages[13], "stroke pass 12 of 12");
    EXPECT_EQ (stages[14], "colour");
    EXPECT_TRUE (stages.contains ("edge sharpening"));
    // EffectStack::render hands back a copy, so this picture stays unchanged while the stack is
    // rendered again with other parameters below.
    const auto sharpened = stack.render (true);

    auto p = stack.effect->getParameters();
    p.postSharpen = 0.0f;
    stack.effect->setParameters (p);
    EXPECT_FALSE (stagesOf (stack, true).contains ("edge sharpening"));
    const auto unsharpened = stack.render (true);

    EXPECT_GT (countDifferences (*sharpened, *unsharpened, 0), 0u) << "the edge sharpening does change the picture";
}

TEST (QuilletEffectRender, DarkStyleDrawsDarkStrokesOnALightGround)
{
    EffectStack stack (makeSyntheticPhoto (96, 64));
    const auto light = stack.render (true);

    auto p = stack.effect->getParameters();
    p.strokeStyle = 1;
    stack.effect->setParameters (p);
    const auto dark = stack.render (true);

    // The lighten merge of inverted strokes keeps the darkest strokes: the
    // dark style comes out clearly darker, but it is no negative: the yellow
    // disc (centre 38, 32) is inverted twice and stays yellow.
    EXPECT_LT (meanBrightness (*dark), meanBrightness (*light) - 5.0);
    // A pixel takes four bytes, so column 38 starts at byte 152 of the line. Red is byte 1 and
    // blue is byte 3. A plain negative would turn yellow into blue and reverse this comparison.
    const uint8_t* disc = dark->getLine (32) + 38 * 4;
    EXPECT_GT ((int) disc[1], (int) disc[3] + 50) << "red above blue";
}

TEST (QuilletEffectRender, AClearedMaskShowsTheBoostedPhotoEverywhere)
{
    EffectStack stack (makeSyntheticPhoto (80, 60));
    // A mask value of 255 hides the strokes and lets the boosted photo through; 0 shows the
    // strokes.
    stack.fillMask (255);

    const auto preview = stack.render (false);
    ASSERT_NE (stack.effect->getBoostedPhoto(), nullptr);
    EXPECT_EQ (countDifferences (*preview, *stack.effect->getBoostedPhoto(), 0), 0u);

    stack.manager.markAllDirty();   // as the full-size render's source swap does
    const auto final = stack.render (true);
    // The reference is computed from the untouched photo, not taken from the effect, so an error
    // in the boost that preview and final share would still show up here.
    const auto expected = boosted (*stack.photo, stack.effect->getParameters());
    EXPECT_EQ (countDifferences (*final, *expected, 0), 0u);
    EXPECT_EQ (stack.effect->getStrokes(), nullptr) << "a final render keeps no strokes";
}

TEST (QuilletEffectRender, AFilledMaskShowsOnlyTheStrokes)
{
    // The new stack's mask is all zero and is not painted here, so the composition should consist
    // of the strokes alone.
    EffectStack stack (makeSyntheticPhoto (80, 60));

    const auto preview = stack.render (false);
    ASSERT_NE (stack.effect->getStrokes(), nullptr);
    EXPECT_EQ (countDifferences (*preview, *stack.effect->getStrokes(), 0), 0u);

    // Same size, same input: final and preview agree exactly.
    stack.manager.markAllDirty();
    const auto final = stack.render (true);
    EXPECT_EQ (countDifferences (*final, *preview, 0), 0u);
    // The tolerance of 8 ignores small changes of tone. The picture holds 80 * 60 * 4 = 19200
    // channel values, and more than 1000 of them must differ clearly.
    EXPECT_GT (countDifferences (*final, *stack.photo, 8), 1000u) << "the strokes are not the photo";
}

TEST (QuilletEffectRender, BrushingARegionAfterAPreviewChangesOnlyThatRegion)
{
    EffectStack stack (makeSyntheticPhoto (80, 60));
    const auto before = stack.render (false);

    int renders = 0;
    // The comparison adds 1 when the orientation stage starts. That stage begins a complete stroke
    // render, so the counter stays at 0 as long as the kept strokes are used.
    stack.effect->setProgressListener ([&renders] (const juce::String& stage) { renders += stage == "orientation"; });

    // Both ends are inclusive: columns 10 to 29 and rows 20 to 39 make 20 x 20 pixels. The mask is
    // filled over the same numbers, so the painted area and the recomposed region match exactly.
    const InclusiveRect region { 10.0f, 20.0f, 29.0f, 39.0f };
    fillMaskRect (stack.effect->getMask(), 10, 20, 29, 39, 255);
    // The test marks nothing dirty after painting the mask. The region argument alone asks for the
    // new composition.
    const auto after = stack.render (false, &region);

    EXPECT_EQ (renders, 0) << "recomposing a region never renders the strokes again";
    // The first count covers the whole 80 x 60 picture, the second just the region. They can be
    // equal only if no channel outside the region differs.
    EXPECT_EQ (countDifferences (*after, *before, 0, InclusiveRect { 0.0f, 0.0f, 79.0f, 59.0f }),
               countDifferences (*after, *before, 0, region))
        << "nothing outside the region changed";
    EXPECT_EQ (countDifferences (*after, *stack.effect->getBoostedPhoto(), 0, region), 0u)
        << "inside it the photo shows through";
    EXPECT_GT (countDifferences (*after, *before, 0, region), 0u);
}

TEST (QuilletEffectRender, RendersAgainOnlyWhenSomethingChanged)
{
    EffectStack stack (makeSyntheticPhoto (64, 48));
    // Two stages serve as probes. The colour stage runs whenever the picture is finished, while
    // orientation runs when the strokes are made from the start. Comparing the counters tells
    // refinishing from a complete render.
    int renders = 0, strokeRenders = 0;
    stack.effect->setProgressListener ([&] (const juce::String& stage)
    {
        renders += stage == "colour";
        strokeRenders += stage == "orientation";
    });

    stack.render (false);
    stack.render (false);
    // The second call finds the stack clean and returns the existing picture, so neither counter
    // moves.
    EXPECT_EQ (renders, 1);
    EXPECT_EQ (strokeRenders, 1);

    // Makes the effect render again with the same parameters and photo, so the colour count rises
    // to 2 and the orientation count stays at 1.
    stack.manager.markDirtyFrom (stack.effect, false);
    stack.render (false);
    EXPECT_EQ (renders, 2);
    EXPECT_EQ (strokeRenders, 1) << "nothing changed: the kept strokes are finished again";

    stack.manager.markAllDirty();   // as the full-size render's source swap does
    stack.render (true);
    stack.render (false);
    // The final render and the preview after it each run both probe stages, taking the counters
    // from 2 and 1 to 4 and 3.
    EXPECT_EQ (renders, 4);
    EXPECT_EQ (strokeRenders, 3) << "after a final render a preview needs its strokes again";
}

TEST (QuilletEffectRender, AFullSizeRenderUsesTheMaskAtFullSizeAndKeepsThePreviewMask)
{
    // Preview source 80 x 60 with the right half painted away; the working
    // image is the same picture at twice the size.
    auto working = makeSyntheticPhoto (160, 120);
    EffectStack stack (makeSyntheticPhoto (80, 60));
    fillMaskRect (stack.effect->getMask(), 40, 0, 79, 59, 255);
    // A copy of the mask bytes is taken before the swap, because the mask stays in the effect and
    // could be altered during the full-size render.
    const std::vector<uint8_t> previewMask (stack.effect->getMask()->data,
                                            stack.effect->getMask()->data + stack.effect->getMask()->byteCount());

    stack.manager.fullSize = true;
    // The steps belong in this order. The layers get the large source, the document is pointed at
    // the same picture, and after the render both are put back. The document also supplies the
    // scale: 160 / 1024 = 0.15625 instead of 80 / 1024 = 0.078125, so leaving the old pointer
    // would render with the wrong scale.
    ASSERT_TRUE (stack.manager.swapSourcesToFullSize (working.get()));
    stack.document.photo = working.get();
    // The manager is called directly with its third argument true, and the returned image is
    // adopted by the buffer. EffectStack::render passes false there and copies the image instead.
    auto final = EffectBuffer (stack.manager.render (nullptr, false, true));
    stack.manager.swapSourcesBack();
    stack.document.photo = stack.photo.get();

    ASSERT_NE (final, nullptr);
    ASSERT_EQ (final->width, 160);
    const auto expected = boosted (*working, stack.effect->getParameters());
    // The mask edge at preview column 40 falls on column 80 at twice the size. Columns 76 to 83
    // are left out of both comparisons, so blending along the enlarged edge does not affect them.
    EXPECT_EQ (countDifferences (*final, *expected, 0, InclusiveRect { 84.0f, 0.0f, 159.0f, 119.0f }), 0u)
        << "the painted half shows the boosted photo";
    EXPECT_GT (countDifferences (*final, *expected, 8, InclusiveRect { 0.0f, 0.0f, 75.0f, 119.0f }), 1000u)
        << "the other half shows strokes";

    // The width is asserted first because std::equal is given no end for the mask and reads as
    // many bytes as the saved copy holds.
    ASSERT_EQ (stack.effect->getMask()->width, 80);
    EXPECT_TRUE (std::equal (previewMask.begin(), previewMask.end(), stack.effect->getMask()->data))
        << "the preview mask is left exactly as it was";
}
} // namespace
