// The layer stack: adding and selecting, dirty propagation, the render chain,
// storing and restoring, and swapping the source for a full-size render.
#include "imaging/SxImageAlphaByte.h"
#include "layers/LayerDictionary.h"
#include "layers/LayerKeys.h"
#include "layers/LayerManager.h"
#include "layers/StaticImageLayer.h"
#include "presets/SxPropertySet.h"
#include "tests/layers/LayerTestSupport.h"

#include <cmath>
#include <limits>

using namespace quillet::test;

namespace
{
/** A stack over a 6 x 4 photo; build adds counting layers above the base. */
class Stack : public ::testing::Test
{
protected:
    // The base goes in first and so takes position 0. The fixture keeps its layers as plain
    // pointers and never deletes them.
    Stack() { manager.appendLayer (base); }

    // Layers are appended from the bottom up, so L1 lies directly above the base and the last one
    // built is on top.
    void build (int effectLayers)
    {
        for (int i = 0; i < effectLayers; ++i)
        {
            // Every layer gets its own fill value, 0x01010101 for L1 and 0x02020202 for L2, so a
            // pixel tells which layer made it. The four bytes are equal, so channel order does not
            // matter.
            auto* layer = new CountingLayer (0x01010101u * (uint32_t) (i + 1));
            layer->name = "L" + juce::String (i + 1);
            manager.appendLayer (layer);
            effects.push_back (layer);
        }
    }

    // Members are built in this order and destroyed in reverse. The owner must exist before the
    // manager that is given its address, and the photo before the base that is given its buffer;
    // both also outlive the manager.
    RegisteredTestLayers registered;
    RecordingManagerOwner owner;
    RecordingLayerCallback layerOwner;
    BufferPtr photo = makePhoto (6, 4);
    LayerManager manager { &owner };
    StaticImageLayer* base = new StaticImageLayer (photo.get());
    // Without the base, so effects[0] is L1 at position 1 of the manager's list.
    std::vector<CountingLayer*> effects;
};
} // namespace

TEST_F (Stack, ABaseOnlyStackRendersThePhotoItselfAndACopyWhenDetached)
{
    build (0);
    // The region comes first, and null asks for the whole photo; the last argument asks for a
    // detached result.
    EXPECT_EQ (manager.render (nullptr, false, false), photo.get());

    // A detached result belongs to the caller. With no effect above the base the result would be
    // the photo itself, so it has to be copied, or two owners would hold one buffer.
    BufferPtr detached (manager.render (nullptr, false, true));
    ASSERT_NE (detached.get(), nullptr);
    EXPECT_NE (detached.get(), photo.get());
    EXPECT_EQ (detached->width, 6);
    EXPECT_EQ (detached->getPixel (5, 3), photo->getPixel (5, 3));
}

TEST_F (Stack, EachLayerTakesTheOutputOfTheLayerBelow)
{
    build (2);
    auto* top = manager.render (nullptr, false, false);

    // Without detaching, render returns the top layer's own buffer, which stays with that layer.
    EXPECT_EQ (top, effects[1]->resultImage);
    EXPECT_EQ (effects[0]->inputs.back(), photo.get());
    EXPECT_EQ (effects[1]->inputs.back(), effects[0]->resultImage);
    // The context still points at the untouched photo, although this layer's input is the output
    // of L1.
    EXPECT_EQ (effects[1]->context.baseImage, photo.get());
}

TEST_F (Stack, AHiddenLayerPassesItsInputThrough)
{
    build (3);
    effects[1]->setVisible (false);
    manager.render (nullptr, false, false);

    EXPECT_EQ (effects[1]->renderCount, 0);
    // L3 is fed by L1 directly, as if the hidden L2 were not in the stack.
    EXPECT_EQ (effects[2]->inputs.back(), effects[0]->resultImage);

    // A layer may ask to be rendered even while hidden. L2 is still invisible here, and its count
    // goes from 0 to 1.
    effects[1]->rendersHidden = true;
    manager.render (nullptr, false, false);
    EXPECT_EQ (effects[1]->renderCount, 1);
}

TEST_F (Stack, DetachHandsTheTopResultOverAndTheLayerRendersAgainNextTime)
{
    build (1);
    BufferPtr detached (manager.render (nullptr, false, true));

    ASSERT_NE (detached.get(), nullptr);
    // The buffer has moved to the caller; had the layer kept its pointer too, it would be freed
    // twice.
    EXPECT_EQ (effects[0]->resultImage, nullptr);
    EXPECT_EQ (detached->getPixel (0, 0), 0x01010101u);

    manager.render (nullptr, false, false);
    // Nothing was marked dirty in between: the missing result alone makes the layer render again.
    EXPECT_EQ (effects[0]->renderCount, 2);
}

TEST_F (Stack, AFullSizeRenderKeepsAtMostTwoResults)
{
    build (3);
    manager.fullSize = true;
    auto* top = manager.render (nullptr, false, false);

    // At full size a lower result is no longer needed once the layer above has used it, so only
    // the top one is left at the end.
    EXPECT_EQ (effects[0]->resultImage, nullptr);
    EXPECT_EQ (effects[1]->resultImage, nullptr);
    EXPECT_EQ (top, effects[2]->resultImage);
    EXPECT_TRUE (effects[2]->context.final);

    // Back at preview size the intermediate results are kept again, and those dropped before are
    // made anew without any layer being marked dirty.
    manager.fullSize = false;
    manager.render (nullptr, false, false);
    EXPECT_NE (effects[0]->resultImage, nullptr);
    EXPECT_NE (effects[1]->resultImage, nullptr);
}

TEST_F (Stack, TheRegionIsTheWholePhotoUnlessAFiniteRectangleIsGiven)
{
    build (1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* what;
        std::optional<InclusiveRect> given;
        InclusiveRect expected;
    };
    // The photo is 6 x 4 and regions are inclusive, so the whole of it is 0, 0, 5, 3. One side
    // that is not finite discards the whole rectangle, not just that side. A region beyond the
    // photo ends with left 6 above right 5, which means empty; it must not turn into the whole
    // photo.
    const Case cases[] = {
        { "none given", std::nullopt, { 0, 0, 5, 3 } },
        { "unset", InclusiveRect::unset(), { 0, 0, 5, 3 } },
        { "NaN side", InclusiveRect { 1, nan, 2, 2 }, { 0, 0, 5, 3 } },
        { "infinite side", InclusiveRect { 0, 0, inf, 2 }, { 0, 0, 5, 3 } },
        { "inside", InclusiveRect { 1, 1, 2, 2 }, { 1, 1, 2, 2 } },
        { "clamped", InclusiveRect { -3, -1, 40, 2 }, { 0, 0, 5, 2 } },
        { "outside stays empty", InclusiveRect { 10, 10, 20, 20 }, { 6, 4, 5, 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        manager.render (c.given ? &*c.given : nullptr, false, false);
        // The expected region changes between cases although no layer is marked dirty, so every
        // render has to pass on a fresh context.
        const auto& got = effects[0]->context.region;
        EXPECT_FLOAT_EQ (got.left, c.expected.left);
        EXPECT_FLOAT_EQ (got.top, c.expected.top);
        EXPECT_FLOAT_EQ (got.right, c.expected.right);
        EXPECT_FLOAT_EQ (got.bottom, c.expected.bottom);
    }
}

TEST_F (Stack, ThePendingRequestReplacesTheContextOnce)
{
    build (1);
    // The scale used when no request is pending; it differs from the request's 0.5 so that the two
    // can be told apart.
    owner.scale = 2.0f;
    RenderContext request;
    request.scale = 0.5f;
    request.fullSizeOrientation = true;
    request.passedFlag = true;
    request.region = { 1, 1, 3, 2 };
    manager.setRenderRequest (request);

    // The request's region applies even though the region argument is null.
    manager.render (nullptr, false, false);
    EXPECT_FLOAT_EQ (effects[0]->context.scale, 0.5f);
    EXPECT_TRUE (effects[0]->context.fullSizeOrientation);
    EXPECT_TRUE (effects[0]->context.passedFlag);
    EXPECT_FLOAT_EQ (effects[0]->context.region.right, 3.0f);

    // The first render used the request up, so scale comes from the owner again and the region is
    // the whole photo, with right at 5.
    manager.render (nullptr, false, false);
    EXPECT_FLOAT_EQ (effects[0]->context.scale, 2.0f);
    EXPECT_FALSE (effects[0]->context.fullSizeOrientation);
    EXPECT_FLOAT_EQ (effects[0]->context.region.right, 5.0f);
}

TEST_F (Stack, TheBaseLayerClearsItsAlphaBufferInsideTheRegion)
{
    build (0);
    manager.render (nullptr, false, false);
    auto* alpha = base->getAlphaBuffer();
    ASSERT_NE (alpha, nullptr);
    EXPECT_EQ (alpha->width, 6);
    // A value other than zero, so that the bytes cleared by the next render stand out from those
    // left alone.
    std::memset (alpha->data, 9, alpha->byteCount());

    const InclusiveRect region { 1, 1, 2, 2 };
    manager.render (&region, false, false);
    // Both corners of the inclusive region, (1, 1) and (2, 2), are cleared, while (0, 0) and (3,
    // 3) just outside keep their 9. The pointer from the first render is read again, so the buffer
    // must be reused and not replaced.
    EXPECT_EQ (alpha->getLine (1)[1], 0);
    EXPECT_EQ (alpha->getLine (2)[2], 0);
    EXPECT_EQ (alpha->getLine (0)[0], 9);
    EXPECT_EQ (alpha->getLine (3)[3], 9);
    EXPECT_FALSE (base->isDirty());
}

TEST_F (Stack, AddingWhileTheSecondOfThreeIsSelectedPutsTheNewLayerAtPositionThree)
{
    build (2);
    manager.selectLayer (effects[0], true);
    auto* added = new CountingLayer();
    manager.addLayer (added);

    // Positions counted from 1: base, L1 (selected), then the new layer.
    EXPECT_EQ (manager.find (added), 2);
    EXPECT_EQ (added->manager, &manager);

    // With nothing selected a new layer goes on top. Base, L1, the added layer and L2 take
    // positions 0 to 3, so the next one lands at 4.
    manager.deselect (effects[0], false);
    auto* appended = new CountingLayer();
    manager.addLayer (appended);
    EXPECT_EQ (manager.find (appended), 4);
}

TEST_F (Stack, AddingAboveASelectedSubLayerGoesAboveItsParent)
{
    build (2);
    effects[0]->addSubLayer (std::make_unique<CountingLayer>());
    manager.selectLayer (effects[0]->subLayers[0], true);
    EXPECT_EQ (manager.getSelectedLayer(), effects[0]->subLayers[0]);
    // The index is 0 although the parent sits at position 1, so with a sub-layer selected it is no
    // position in the stack to insert at.
    EXPECT_EQ (manager.getSelectedIndex(), 0);

    auto* added = new CountingLayer();
    manager.addLayer (added);
    // L1 is at position 1, so the new layer goes to 2, between L1 and L2, and not among the
    // sub-layers.
    EXPECT_EQ (manager.find (added), 2);
}

TEST_F (Stack, SelectionIsExclusiveOrAdditive)
{
    build (3);
    manager.selectLayer (effects[0], true);
    // False adds to the selection, true replaces it.
    manager.selectLayer (effects[2], false);
    EXPECT_EQ (manager.getSelectedLayers(), juce::Array<Layer*> ({ effects[0], effects[2] }));
    // With several layers selected, the index is that of the lowest, here L1 at position 1.
    EXPECT_EQ (manager.getSelectedIndex(), 1);

    // With true, the layer named is the one that stays selected and the others are cleared.
    manager.deselect (effects[2], true);
    EXPECT_EQ (manager.getSelectedLayers(), juce::Array<Layer*> ({ effects[2] }));

    manager.selectLayer (effects[1], true);
    EXPECT_EQ (manager.getSelectedLayers(), juce::Array<Layer*> ({ effects[1] }));
    // Four calls changed the selection but the owner heard of three, so not every call notifies
    // it.
    EXPECT_EQ (owner.selectionChanges, 3);
}

TEST_F (Stack, DirtyPropagationMarksExactlyTheDependentLayers)
{
    build (4);
    effects[2]->dependsOnBelow = false;

    struct Case
    {
        const char* what;
        // An index into effects, one less than the position used in expectedDirty: 0 means L1,
        // whose flag is the second in the list.
        int changed;
        std::vector<bool> expectedDirty; // base, L1 .. L4
    };
    // An independent layer is skipped but does not end the walk: when L1 changes, L3 stays clean
    // while L4 above it is still marked. Layers below the changed one are never touched.
    const Case cases[] = {
        { "bottom effect", 0, { false, true, true, false, true } },
        { "one below the independent layer", 1, { false, false, true, false, true } },
        { "the independent layer itself", 2, { false, false, false, true, true } },
        { "top", 3, { false, false, false, false, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears what building the stack or the previous case left behind, so that the flags seen
        // below come from this change alone.
        for (auto* layer : manager.getLayers())
            layer->setDirty (false);
        const int rendersBefore = owner.renderCount;

        effects[(size_t) c.changed]->requestRender();

        const auto layers = manager.getLayers();
        for (int i = 0; i < layers.size(); ++i)
            EXPECT_EQ (layers[i]->isDirty(), c.expectedDirty[(size_t) i]) << "position " << i;
        // However many layers are marked, one change asks the owner for one render.
        EXPECT_EQ (owner.renderCount, rendersBefore + 1);
    }
}

TEST_F (Stack, MarkDirtyAboveReportsWhetherAnythingAboveIsDirty)
{
    build (3);
    effects[2]->dependsOnBelow = false;
    for (auto* layer : manager.getLayers())
        layer->setDirty (false);

    // Only L3 lies above L2, and it is independent and clean, so there is nothing to report.
    EXPECT_FALSE (manager.markDirtyAbove (effects[1], false));
    // From L1 the walk marks L2 and so answers true. The starting layer itself is left as it was.
    EXPECT_TRUE (manager.markDirtyAbove (effects[0], false));
    EXPECT_TRUE (effects[1]->isDirty());
    EXPECT_FALSE (effects[0]->isDirty());
    // With false as the second argument the layers are only marked, and the owner is not asked to
    // render.
    EXPECT_EQ (owner.renderCount, 0);
}

TEST_F (Stack, RemovingALayerMarksTheDependentsAboveItsPlace)
{
    build (3);
    for (auto* layer : manager.getLayers())
        layer->setDirty (false);

    // L3 now gets its input from L1 instead of L2, so its old result no longer holds; L1 lies
    // below the gap and keeps its own. The pointer effects[1] must not be used after this.
    manager.removeLayer (effects[1]);
    EXPECT_EQ (manager.getLayers().size(), 3);
    EXPECT_FALSE (effects[0]->isDirty());
    EXPECT_TRUE (effects[2]->isDirty());
}

TEST_F (Stack, TheBottomLayerMovesToPositionOne)
{
    class BottomLayer : public CountingLayer
    {
    public:
        bool wantsBottomPosition() const override { return true; }
    };

    build (2);
    auto* bottom = new BottomLayer();
    manager.appendLayer (bottom);
    EXPECT_EQ (manager.findBottomLayer(), bottom);
    manager.moveBottomLayer();
    // Appended at position 3, the layer moves to 1 and not 0, because the base keeps the lowest
    // place. L1 and L2 shift up, which leaves L2 on top with nothing above it.
    EXPECT_EQ (manager.find (bottom), 1);
    EXPECT_TRUE (manager.hasVisibleLayerAbove (bottom));
    EXPECT_FALSE (manager.hasVisibleLayerAbove (effects[1]));
}

TEST_F (Stack, SaveThenRestoreGivesTheSameStackInBothForms)
{
    for (const bool nested : { true, false })
    {
        SCOPED_TRACE (nested ? "child sets" : "XML text");
        // This manager has no owner, so its work does not add to the render count checked at the
        // end.
        LayerManager original;
        original.appendLayer (new StaticImageLayer (photo.get()));
        auto* first = new CountingLayer();
        first->name = "first";
        first->visible = false;
        auto* second = new OtherLayer();
        second->name = "second";
        second->opacity = 0.25f;
        auto sub = std::make_unique<OtherLayer>();
        sub->name = "sub";
        second->addSubLayer (std::move (sub));
        original.appendLayer (first);
        original.appendLayer (second);
        original.selectLayer (second, true);

        SxPropertySet stored;
        ASSERT_TRUE (original.saveStack (stored, nested));
        // The base is not counted or stored, yet the selected index is a position in the full
        // stack: second is the second stored layer and also sits at position 2.
        EXPECT_EQ (stored.getIntValue (LayerKeys::layerCount), 2);
        EXPECT_EQ (stored.getIntValue (LayerKeys::selectedLayer), 2);
        // Layers are numbered from 1 in the keys and sub-layers from 0, so the first sub-layer of
        // the second layer ends in 2Sub0.
        EXPECT_EQ (stored.getIntValue ("SubLayerCount2"), 1);
        EXPECT_EQ (stored.getValue ("SubLayerClassName2Sub0"), OtherLayer::className);
        EXPECT_EQ (stored.containsKey ("EffectDictionary1"), ! nested);
        // Two layers give two child sets; the set of the sub-layer is not among these direct
        // children.
        EXPECT_EQ (stored.getChildCount(), nested ? 2 : 0);

        // Restoring replaces the effects and keeps the base. The second pass restores over the
        // first one's layers and must again end with three, not five.
        manager.restoreStack (stored, &layerOwner, nested, true);

        const auto layers = manager.getLayers();
        ASSERT_EQ (layers.size(), 3);
        EXPECT_EQ (layers[1]->getClassName(), CountingLayer::className);
        EXPECT_EQ (layers[1]->name, "first");
        EXPECT_FALSE (layers[1]->visible);
        EXPECT_EQ (layers[2]->getClassName(), OtherLayer::className);
        EXPECT_FLOAT_EQ (layers[2]->opacity, 0.25f);
        ASSERT_EQ (layers[2]->subLayers.size(), 1);
        EXPECT_EQ (layers[2]->subLayers[0]->name, "sub");
        EXPECT_EQ (layers[2]->callback, &layerOwner);
        EXPECT_EQ (layers[2]->manager, &manager);
        EXPECT_TRUE (layers[2]->isDirty());
        EXPECT_EQ (manager.getSelectedLayer(), layers[2]);
    }
    // One render request for each of the two restores, however many layers were read.
    EXPECT_EQ (owner.renderCount, 2);
}

TEST_F (Stack, AStackOfOneLayerWithOneSubLayerWritesTheNumberedKeys)
{
    build (1);
    effects[0]->addSubLayer (std::make_unique<OtherLayer>());
    SxPropertySet stored;
    ASSERT_TRUE (manager.saveStack (stored, false));

    // The comparison includes the order of the keys, not only their names. SelectedLayer is
    // written even though the test selects nothing.
    EXPECT_EQ (stored.getAllProperties().getAllKeys(),
               juce::StringArray ({ "LayerCount", "SelectedLayer", "ClassName1", "EffectDictionary1",
                                    "SubLayerCount1", "SubLayerClassName1Sub0", "SubLayerEffectDictionary1Sub0" }));
    EXPECT_TRUE (stored.getValue ("EffectDictionary1").contains ("<Effect>"));
}

TEST_F (Stack, RestoringSkipsUnknownClassesAndBoundsTheSelection)
{
    struct Case
    {
        const char* what;
        int storedSelection; // -2: key missing
        int expectedSelected;
    };
    // Class 2 is unknown, so the list becomes the base, the layer of entry 1 and that of entry 3,
    // with the top at index 2. Index 0 would be the base and 7 lies past the end; both fall back
    // to the top.
    const Case cases[] = {
        { "stored index", 1, 1 },
        { "missing key selects the top", -2, 2 },
        { "zero selects the top", 0, 2 },
        { "beyond the list selects the top", 7, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SxPropertySet stored;
        stored.setInt (LayerKeys::layerCount, 3);
        if (c.storedSelection != -2)
            stored.setInt (LayerKeys::selectedLayer, c.storedSelection);
        stored.setText ("ClassName1", CountingLayer::className);
        stored.setText ("ClassName2", "NoSuchEffect");
        stored.setText ("ClassName3", OtherLayer::className);

        manager.restoreStack (stored, &layerOwner, false, false);

        const auto layers = manager.getLayers();
        // Must hold before the list is indexed below, hence ASSERT.
        ASSERT_EQ (layers.size(), 3);
        EXPECT_EQ (layers[2]->getClassName(), OtherLayer::className);
        EXPECT_EQ (manager.getSelectedLayer(), layers[c.expectedSelected]);
    }
}

TEST_F (Stack, AHugeStoredLayerCountIsBoundedByTheEntries)
{
    build (0);
    SxPropertySet stored;
    // The largest int. Reading on until the count is reached would take some two billion steps,
    // and adding one to it would overflow, so the entries present set the limit: the base and one
    // layer.
    stored.setInt (LayerKeys::layerCount, 2147483647);
    stored.setText ("ClassName1", CountingLayer::className);

    manager.restoreStack (stored, nullptr, false, false);
    EXPECT_EQ (manager.getLayers().size(), 2);
}

namespace
{
/** Keeps the size of the source it was last told about. */
class SwapWatchingLayer : public CountingLayer
{
public:
    void sourcesSwapped (const SxImageRgbaBytes* newSource, bool toFullSize) override
    {
        swaps.push_back ({ newSource, toFullSize });
    }
    void sourceReplaced() override { ++replacedCount; }

    // One entry per call, in order. The pointers are only compared, never followed.
    std::vector<std::pair<const SxImageRgbaBytes*, bool>> swaps;
    int replacedCount = 0;
};
} // namespace

TEST_F (Stack, SwappingSourcesShowsTheFullSizeInputAndBringsThePreviewBack)
{
    build (0);
    auto* watcher = new SwapWatchingLayer();
    manager.appendLayer (watcher);
    auto fullSize = makePhoto (12, 8);

    // A null source is refused, and so is a second swap while one is in force: accepting that
    // could overwrite the preview that has to come back.
    EXPECT_FALSE (manager.swapSourcesToFullSize (nullptr));
    ASSERT_TRUE (manager.swapSourcesToFullSize (fullSize.get()));
    EXPECT_FALSE (manager.swapSourcesToFullSize (fullSize.get()));
    EXPECT_EQ (base->getPhoto(), fullSize.get());

    // The flag is separate from the swap, so the test sets it after swapping and clears it after
    // swapping back.
    manager.fullSize = true;
    BufferPtr result (manager.render (nullptr, false, true));
    ASSERT_NE (result.get(), nullptr);
    EXPECT_EQ (result->width, 12);

    manager.swapSourcesBack();
    manager.fullSize = false;
    EXPECT_EQ (base->getPhoto(), photo.get());
    EXPECT_FALSE (manager.hasSwappedSources());
    // Anything the layer made from the 12 x 8 source does not fit the 6 x 4 preview, so it has to
    // render again.
    EXPECT_TRUE (watcher->isDirty());
    EXPECT_EQ (manager.render (nullptr, false, false)->width, 6);

    // Just the swap that succeeded and the way back are announced; the refused ones are not. A
    // swap is also not reported as a replaced source.
    ASSERT_EQ (watcher->swaps.size(), 2u);
    EXPECT_EQ (watcher->swaps[0], std::make_pair ((const SxImageRgbaBytes*) fullSize.get(), true));
    EXPECT_EQ (watcher->swaps[1], std::make_pair ((const SxImageRgbaBytes*) photo.get(), false));
    EXPECT_EQ (watcher->replacedCount, 0);
}

TEST_F (Stack, BroadcastsReachEveryLayer)
{
    class RandomizingLayer : public CountingLayer
    {
    public:
        void randomize() override { ++randomized; }
        void sourceSizeChanged() override { ++sizeChanges; }
        int randomized = 0;
        int sizeChanges = 0;
    };

    build (0);
    auto* a = new RandomizingLayer();
    auto* b = new RandomizingLayer();
    manager.appendLayer (a);
    manager.appendLayer (b);

    manager.randomize();
    manager.randomizeAll();
    manager.sourceSizeChanged();
    for (auto* layer : { a, b })
    {
        // One call came from randomize and one from randomizeAll; both reach layers that the test
        // never selected.
        EXPECT_EQ (layer->randomized, 2);
        EXPECT_EQ (layer->sizeChanges, 1);
    }
}

TEST_F (Stack, TheToolRowFollowsTheLayerOnlyWhenExactlyOneIsSelected)
{
    build (2);
    // Numbers are positions in the stack, so 1 is L1, found at effects[0]; -1 stands for no panel.
    // Two selected layers give none, just as an empty selection does.
    struct Case { std::vector<int> selected; int expected; };
    for (const auto& c : { Case { {}, -1 }, Case { { 1 }, 1 }, Case { { 1, 2 }, -1 }, Case { { 2 }, 2 } })
    {
        for (auto* layer : manager.getLayers())
            layer->setSelected (false);
        for (int n : c.selected)
            effects[(size_t) n - 1]->setSelected (true);
        // Converted to the callback type first, so that the pointers compared below have the same
        // type.
        SxLayerPanelCallback* expected = c.expected > 0 ? effects[(size_t) c.expected - 1] : nullptr;
        EXPECT_EQ (manager.getSoleSelectedPanel(), expected) << c.selected.size() << " selected";
    }
}
