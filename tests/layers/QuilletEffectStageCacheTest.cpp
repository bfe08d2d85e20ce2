// Preview renders keep their stages: a change redoes only what depends on
// it, and the result is byte for byte what a render from nothing gives.

#include "tests/gpu/GpuTestSupport.h"
#include "tests/layers/QuilletEffectTestSupport.h"

namespace
{
using namespace quillet::test;

/** Which stages ran in one render of the stack. */
juce::StringArray stagesOfPreview (EffectStack& stack)
{
    // The effect is not marked dirty here. The caller must have changed something beforehand, and
    // an empty list means that the render had nothing to do.
    juce::StringArray stages;
    stack.effect->setProgressListener ([&stages] (const juce::String& stage) { stages.add (stage); });
    stack.render (false);
    // Removes the listener before the list it refers to goes out of scope.
    stack.effect->setProgressListener (nullptr);
    return stages;
}

// One row of the table below: a parameter to change and the point at which the kept stages stop
// being usable.
struct ParameterChange
{
    // Must be a key that QuilletEffectParameters::find knows. It also becomes the test's name, so
    // it has to consist of characters that GoogleTest accepts there.
    const char* key;
    /** The first stage that must run again ("colour" for the finishing only). */
    const char* firstStage;
};

void change (QuilletEffectParameters& p, const juce::String& key)
{
    const auto* row = QuilletEffectParameters::find (key);
    // A failed ASSERT leaves just this function. The calling test carries on with unchanged
    // parameters but is already marked as failed.
    ASSERT_NE (row, nullptr);
    if (row->floatField != nullptr)
        p.*(row->floatField) = p.*(row->floatField) < 0.5f ? 0.85f : 0.1f;
    else
        p.*(row->intField) = (p.*(row->intField) + 1) % (row->intMaximum + 1);
}

class QuilletEffectStageCache : public ::testing::TestWithParam<ParameterChange>
{
};

// Two stacks end with the same parameters by different routes: one renders the defaults first and
// then takes the change, the other has the change from its first render. Comparing strokes and
// boosted photo as well as the result shows which part went wrong if a stale stage was used.
TEST_P (QuilletEffectStageCache, AChangeRedoesItsStagesAndMatchesARenderFromNothing)
{
    const auto& c = GetParam();

    EffectStack kept (makeSyntheticPhoto (72, 52));
    kept.render (false);
    auto p = kept.effect->getParameters();
    change (p, c.key);
    kept.effect->setParameters (p);
    // The stages are recorded during the first render after the change, since the render that
    // follows it has nothing left to redo.
    const auto stages = stagesOfPreview (kept);
    const auto keptResult = kept.render (false);   // nothing to redo: composes again

    EffectStack fresh (makeSyntheticPhoto (72, 52));
    fresh.effect->setParameters (p);
    const auto freshResult = fresh.render (false);

    ASSERT_FALSE (stages.isEmpty());
    // Checking the first stage catches both errors: starting too late would use stale data, and
    // starting too early would waste kept work.
    EXPECT_EQ (stages[0], c.firstStage) << "stages: " << stages.joinIntoString (", ");
    EXPECT_EQ (countDifferences (*keptResult, *freshResult, 0), 0u);
    EXPECT_EQ (countDifferences (*kept.effect->getStrokes(), *fresh.effect->getStrokes(), 0), 0u);
    EXPECT_EQ (countDifferences (*kept.effect->getBoostedPhoto(), *fresh.effect->getBoostedPhoto(), 0), 0u);
}

// The rows run from the earliest stage to the latest. Smoothing invalidates everything, the stroke
// values keep orientation and detail, and the last three keep the strokes. A new parameter needs
// its own row to be covered. The lambda names each test after its key.
INSTANTIATE_TEST_SUITE_P (EveryParameter, QuilletEffectStageCache, ::testing::Values (
    ParameterChange { "smoothing", "orientation" },
    ParameterChange { "preSharpen", "detail" },
    ParameterChange { "preSharpenSize", "detail" },
    ParameterChange { "colorizeEdges", "detail" },
    ParameterChange { "strokeStyle", "detail" },
    ParameterChange { "strokeLength", "stroke pass 1 of 12" },
    ParameterChange { "sharpen", "stroke pass 1 of 12" },
    ParameterChange { "brightenLight", "stroke pass 1 of 12" },
    ParameterChange { "saturation", "colour" },
    ParameterChange { "contrast", "colour" },
    ParameterChange { "postSharpen", "colour" }),
    [] (const auto& info) { return std::string (info.param.key); });

TEST (QuilletEffectStageCacheSource, ANewPhotoAPhotoChangedInPlaceAndAFullSizeRenderStartAgain)
{
    EffectStack stack (makeSyntheticPhoto (64, 48));
    stack.render (false);

    // The dirty flag merely makes the effect render. Whether it begins with orientation depends on
    // the kept stages, so the result tells whether they were still accepted.
    auto redoesAll = [&stack]
    {
        stack.effect->setDirty (true);
        const auto stages = stagesOfPreview (stack);
        return ! stages.isEmpty() && stages[0] == "orientation";
    };

    EXPECT_FALSE (redoesAll()) << "nothing changed";

    // A new photo arrives.
    stack.effect->releaseImages();
    EXPECT_TRUE (redoesAll());

    // The same buffer, other pixels: the kept stages are not the photo's.
    stack.photo->getLine (10)[41] ^= 0x40;
    // Byte 41 of a line is channel 1 of pixel 10, since 10 * 4 + 1 = 41, and flipping one bit
    // moves it by 64. The buffer address and size stay the same, so the change can be noticed only
    // from the pixels.
    EXPECT_TRUE (redoesAll());
    const auto afterEdit = stack.render (false);
    // The comparison stack gets its own copy of the edited photo and has no earlier stages to fall
    // back on.
    EffectStack fresh (EffectBuffer (new SxImageRgbaBytes (*stack.photo)));
    EXPECT_EQ (countDifferences (*afterEdit, *fresh.render (false), 0), 0u);

    // A full-size render keeps nothing for the previews after it.
    stack.manager.markAllDirty();
    stack.render (true);
    EXPECT_TRUE (redoesAll());
}

TEST (QuilletEffectStageCacheSource, BrushingARegionKeepsEveryStage)
{
    EffectStack stack (makeSyntheticPhoto (64, 48));
    stack.render (false);

    const InclusiveRect region { 5.0f, 5.0f, 20.0f, 20.0f };
    // The whole mask is filled although a smaller region is rendered, so the picture is compared
    // inside that region only.
    stack.fillMask (255);
    stack.effect->setDirty (true);
    juce::StringArray stages;
    stack.effect->setProgressListener ([&stages] (const juce::String& stage) { stages.add (stage); });
    const auto brushed = stack.render (false, &region);
    stack.effect->setProgressListener (nullptr);

    // Orientation, detail and the stroke passes are absent from the list: the strokes were taken
    // as they were kept.
    EXPECT_EQ (stages, juce::StringArray ({ "colour", "edge sharpening" })) << "the mask reaches only the composition";
    EXPECT_EQ (countDifferences (*brushed, *stack.effect->getBoostedPhoto(), 0, region), 0u);
}
} // namespace
