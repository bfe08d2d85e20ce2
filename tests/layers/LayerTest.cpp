// The layer model: defaults, the stored keys, the render cache and its dirty
// flag, copies, sub-layers and the tab pages of a layer's panel.
#include "layers/LayerDictionary.h"
#include "layers/LayerKeys.h"
#include "presets/SxPropertySet.h"
#include "tests/layers/LayerTestSupport.h"
#include "ui/SxMainTabComponent.h"

using namespace quillet::test;

namespace
{
// Uses one buffer as both the current and the base image. The caller keeps it alive for as long as
// the context is in use.
RenderContext contextFor (SxImageRgbaBytes* input)
{
    RenderContext context;
    context.image = input;
    context.baseImage = input;
    return context;
}

/** The layer's own keys after a store in one of the two forms. */
SxPropertySet storedAndReadBack (const SxPropertySet& layerSet, bool nested)
{
    // The nested form passes through a parent set and back; the other is written as XML text and
    // parsed again.
    if (nested)
    {
        SxPropertySet outer;
        outer.addChildSet (layerSet, "EffectDictionary1");
        return outer.getChildSet ("EffectDictionary1");
    }

    SxPropertySet readBack;
    // An ASSERT cannot be used in a function that returns a value. After a failed parse the
    // caller's comparisons run on whatever readBack holds.
    EXPECT_TRUE (LayerDictionary::fromEffectText (LayerDictionary::toEffectText (layerSet), readBack));
    return readBack;
}
} // namespace

TEST (Layer, LoadingAnEmptySetGivesTheDefaultsAndADirtyLayer)
{
    CountingLayer layer;
    // Each field is moved off its default first, so a load that merely skipped missing keys would
    // be noticed.
    layer.name = "before";
    layer.opacity = 0.25f;
    layer.visible = false;
    layer.compositeMode = 3;
    // Starts clean, so the dirty flag checked at the end can only come from loadSettings.
    layer.setDirty (false);

    layer.loadSettings (SxPropertySet(), false);

    EXPECT_EQ (layer.name, "");
    EXPECT_FLOAT_EQ (layer.opacity, 1.0f);
    EXPECT_TRUE (layer.visible);
    EXPECT_EQ (layer.compositeMode, 0);
    EXPECT_TRUE (layer.isDirty());
}

TEST (Layer, AnEmptyNameShowsTheTypeName)
{
    CountingLayer layer;
    // The fallback is getTypeName, "Counting", and not the class name "CountingLayer".
    EXPECT_EQ (layer.getDisplayName(), "Counting");
    layer.name = "Sketch";
    EXPECT_EQ (layer.getDisplayName(), "Sketch");
}

TEST (Layer, EveryLayerKeySurvivesBothStoredForms)
{
    for (const bool nested : { true, false })
    {
        SCOPED_TRACE (nested ? "child set" : "XML text");
        CountingLayer original;
        // The characters & and < > must be escaped in the XML text and come back unchanged.
        original.name = "Ink & <paper>";
        // 0.375 is 3/8, which a float holds exactly.
        original.opacity = 0.375f;
        original.visible = false;
        original.compositeMode = 7;

        SxPropertySet set;
        original.saveSettings (set, nested, 1);
        // Pins the key names and their order. Renaming one would leave values stored under the old
        // name unread.
        EXPECT_EQ (set.getAllProperties().getAllKeys(),
                   juce::StringArray ({ "layerName", "layerOpacity", "visible", "compositeMode" }));

        CountingLayer restored;
        restored.loadSettings (storedAndReadBack (set, nested), nested);

        EXPECT_EQ (restored.name, original.name);
        EXPECT_FLOAT_EQ (restored.opacity, original.opacity);
        EXPECT_EQ (restored.visible, original.visible);
        EXPECT_EQ (restored.compositeMode, original.compositeMode);
    }
}

TEST (Layer, TheXmlTextFormIsOneLineWithTheEffectRoot)
{
    SxPropertySet set;
    set.setText ("layerName", "a");
    set.setInt ("visible", 1);

    // The comparison is on the exact text: a space and no line break follows the declaration, and
    // the integer 1 is written as a string element.
    EXPECT_EQ (LayerDictionary::toEffectText (set),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Effect><dict><key>layerName</key><string>a</string>"
               "<key>visible</key><string>1</string></dict></Effect>");
}

TEST (Layer, UnreadableStoredValuesFallBackToDefaults)
{
    SxPropertySet set;
    // "nan" is text that some number parsers accept, so the load has to reject it explicitly or by
    // its range to end at 1.0.
    set.setText (LayerKeys::layerOpacity, "nan");

    CountingLayer layer;
    layer.loadSettings (set, false);
    EXPECT_FLOAT_EQ (layer.opacity, 1.0f);

    SxPropertySet untouched;
    untouched.setText ("kept", "yes");
    // The elements are never closed, so parsing fails. The target set must then keep what it held,
    // not be emptied or half filled.
    EXPECT_FALSE (LayerDictionary::fromEffectText ("<Effect><dict>", untouched));
    EXPECT_EQ (untouched.getValue ("kept"), "yes");
}

TEST (Layer, GetRenderedImageRendersOnlyWhenDirtyOrTheInputSizeChanged)
{
    auto small = makePhoto (4, 3);
    auto large = makePhoto (6, 5);
    CountingLayer layer;

    struct Step
    {
        const char* what;
        SxImageRgbaBytes* input;
        bool markDirtyFirst;
        // Running total over all steps, since one layer is used throughout.
        int expectedRenders;
    };
    // The order matters, as each step builds on the cache left by the one before. In the fourth
    // the layer is clean, but the input goes from 4 x 3 to 6 x 5, which takes the total from 2 to
    // 3.
    const Step steps[] = {
        { "first call renders", small.get(), false, 1 },
        { "unchanged: cached", small.get(), false, 1 },
        { "setDirty renders again", small.get(), true, 2 },
        { "a new input size renders even when clean", large.get(), false, 3 },
        { "cached at the new size", large.get(), false, 3 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        if (step.markDirtyFirst)
            layer.setDirty (true);

        auto context = contextFor (step.input);
        auto* result = layer.getRenderedImage (&context);

        EXPECT_EQ (layer.renderCount, step.expectedRenders);
        // Stops here on null because the size checks below read through the pointer.
        ASSERT_NE (result, nullptr);
        EXPECT_EQ (result, layer.resultImage);
        EXPECT_EQ (result->width, step.input->width);
        EXPECT_EQ (result->height, step.input->height);
        EXPECT_FALSE (layer.isDirty());
    }
}

// Requires the dirty flag to be cleared before render runs. Clearing it afterwards would wipe out
// a change that arrived meanwhile, and the cached result would stay stale.
TEST (Layer, AChangeMarkedDuringARenderLeavesTheLayerDirty)
{
    auto photo = makePhoto (4, 4);
    CountingLayer layer;
    // CountingLayer calls this at the end of its render, while getRenderedImage is still in
    // progress.
    layer.duringRender = [&layer] { layer.setDirty (true); };
    auto context = contextFor (photo.get());

    layer.getRenderedImage (&context);
    EXPECT_TRUE (layer.isDirty());

    // With the hook gone, the second call renders because of the flag left by the first, and this
    // time the layer ends up clean.
    layer.duringRender = nullptr;
    layer.getRenderedImage (&context);
    EXPECT_EQ (layer.renderCount, 2);
    EXPECT_FALSE (layer.isDirty());
}

TEST (Layer, EnsureResultImageKeepsAMatchingBufferAndReplacesOthersWithZeroes)
{
    auto photo = makePhoto (5, 2);
    auto context = contextFor (photo.get());
    CountingLayer layer;

    layer.ensureResultImage (&context);
    auto* first = layer.resultImage;
    ASSERT_NE (first, nullptr);
    // The last pixel of a 5 x 2 buffer, at zero-based column 4 and row 1.
    EXPECT_EQ (first->getPixel (4, 1), 0u);
    // Non-zero content makes the buffer distinguishable from a freshly zeroed one.
    fillAll (first, 0xffffffffu);

    layer.ensureResultImage (&context);
    EXPECT_EQ (layer.resultImage, first);

    // 2 x 5 has the same ten pixels as 5 x 2, so comparing only the pixel count would wrongly keep
    // the old buffer. Width and height both have to match.
    auto other = makePhoto (2, 5);
    context.image = other.get();
    layer.ensureResultImage (&context);
    ASSERT_NE (layer.resultImage, nullptr);
    EXPECT_EQ (layer.resultImage->width, 2);
    EXPECT_EQ (layer.resultImage->getPixel (1, 4), 0u);

    // Without an input there is no size to allocate for, so the old result is dropped and not
    // kept.
    context.image = nullptr;
    layer.ensureResultImage (&context);
    EXPECT_EQ (layer.resultImage, nullptr);
}

TEST (Layer, SetDirtyReachesSubLayers)
{
    CountingLayer layer;
    layer.addSubLayer (std::make_unique<CountingLayer>());
    // Leaves the sub-layer clean too, so the later dirty state must have been passed down from the
    // parent.
    layer.setDirty (false);
    EXPECT_FALSE (layer.subLayers[0]->isDirty());

    layer.setDirty (true);
    EXPECT_TRUE (layer.subLayers[0]->isDirty());
    EXPECT_EQ (layer.subLayers[0]->parent, &layer);
}

TEST (Layer, CopyFromTakesSettingsSubLayersAndOwnerButNotTheSelection)
{
    RegisteredTestLayers registered;
    // Declared before both layers so that it outlives the callback pointers they hold.
    RecordingLayerCallback owner;

    CountingLayer original;
    original.name = "source";
    original.opacity = 0.5f;
    original.savable = false;
    original.callback = &owner;
    auto sub = std::make_unique<OtherLayer>();
    sub->name = "inner";
    original.addSubLayer (std::move (sub));

    CountingLayer copy;
    // The copy starts selected, clean and with a sub-layer of another class. Each must be
    // overturned by copyFrom, so none of the checks below passes by accident.
    copy.selected = true;
    copy.setDirty (false);
    copy.addSubLayer (std::make_unique<CountingLayer>());
    copy.copyFrom (original);

    EXPECT_EQ (copy.name, "source");
    EXPECT_FLOAT_EQ (copy.opacity, 0.5f);
    EXPECT_FALSE (copy.savable);
    EXPECT_EQ (copy.callback, &owner);
    EXPECT_FALSE (copy.isSelected());
    EXPECT_TRUE (copy.isDirty());
    // The sub-layer the copy had before is replaced, not added to.
    ASSERT_EQ (copy.subLayers.size(), 1);
    EXPECT_EQ (copy.subLayers[0]->getClassName(), OtherLayer::className);
    EXPECT_EQ (copy.subLayers[0]->name, "inner");
    // The copied sub-layer must point at its new parent; pointing at the original would leave it
    // tied to another layer's lifetime.
    EXPECT_EQ (copy.subLayers[0]->parent, &copy);
    EXPECT_TRUE (copy.subLayers[0]->isDirty());
}

TEST (Layer, StoredSubLayerCountsAreBoundedByTheEntriesPresent)
{
    // The set holds only class names, so OtherLayer has to be registered before readSubLayers can
    // create one.
    RegisteredTestLayers registered;
    SxPropertySet set;
    // A stored count is not to be believed: looping or allocating by it would mean two billion
    // steps.
    set.setInt (LayerKeys::subLayerCountKey ({}), 2000000000);
    set.setText (LayerKeys::subLayerClassNameKey ({}, 0), OtherLayer::className);
    SxPropertySet subSet;
    subSet.setText (LayerKeys::layerName, "only");
    set.setText (LayerKeys::subLayerEffectDictionaryKey ({}, 0), LayerDictionary::toEffectText (subSet));
    // A class name without its dictionary is not attached.
    set.setText (LayerKeys::subLayerClassNameKey ({}, 1), OtherLayer::className);

    // The limit is the number of entries in the set, here the four values put in above. That is
    // still more than the one complete sub-layer, so incomplete indices have to be skipped as
    // well.
    EXPECT_EQ (LayerDictionary::readBoundedCount (set, LayerKeys::subLayerCountKey ({})), set.size());

    CountingLayer layer;
    LayerDictionary::readSubLayers (set, layer, {});
    ASSERT_EQ (layer.subLayers.size(), 1);
    EXPECT_EQ (layer.subLayers[0]->name, "only");

    // Negative counts become 0, so a loop over the result does not run.
    set.setInt (LayerKeys::subLayerCountKey ({}), -5);
    EXPECT_EQ (LayerDictionary::readBoundedCount (set, LayerKeys::subLayerCountKey ({})), 0);
}

// The layer has no manager here, so requestRender has to cope with that and still record the
// change.
TEST (Layer, RequestRenderWithoutAStackOnlyMarksDirty)
{
    CountingLayer layer;
    layer.setDirty (false);
    layer.requestRender();
    EXPECT_TRUE (layer.isDirty());
}

TEST (Layer, NotifyOwnerAndRedrawReachTheCallback)
{
    RecordingLayerCallback owner;
    CountingLayer layer;
    // No callback is set yet, so this call must do nothing. The single entry expected below comes
    // from the second call.
    layer.notifyOwner();
    layer.callback = &owner;
    layer.notifyOwner();
    layer.redrawRegion ({ 1.0f, 2.0f, 3.0f, 4.0f });
    layer.redrawResult();

    ASSERT_EQ (owner.changedLayers.size(), 1u);
    EXPECT_EQ (owner.changedLayers[0], &layer);
    ASSERT_EQ (owner.redrawnRegions.size(), 2u);
    // The third value is the right edge itself, not a width.
    EXPECT_FLOAT_EQ (owner.redrawnRegions[0].right, 3.0f);
    // redrawResult passes an unset region in place of a rectangle.
    EXPECT_TRUE (owner.redrawnRegions[1].isUnset());
}

TEST (Layer, PreferredTabFallsBackToTheDefaultTab)
{
    CountingLayer layer;
    EXPECT_EQ (layer.getPreferredTab(), 0);
    layer.preferredTab = 2;
    EXPECT_EQ (layer.getPreferredTab(), 2);
}

namespace
{
// Makes the tab count a plain field so that one test can try several values.
class PagedLayer : public CountingLayer
{
public:
    int getTabCount() const override { return pages; }
    int pages = 0;
};
} // namespace

TEST (Layer, CreateControlsMakesAtLeastOnePageAndOnlyTheFirstShows)
{
    // JUCE components need the GUI set up first, and it must stay up until the last layer and its
    // pages are gone.
    juce::ScopedJuceInitialiser_GUI gui;

    for (const int tabCount : { 0, 1, 3 })
    {
        SCOPED_TRACE (tabCount);
        PagedLayer layer;
        layer.pages = tabCount;
        layer.createControls();

        // A layer that reports 0 tabs still gets one page; 1 and 3 are taken as they are.
        const int expected = juce::jmax (1, tabCount);
        ASSERT_EQ (layer.getTabs().size(), expected);
        for (int i = 0; i < expected; ++i)
        {
            auto* page = layer.getTabs()[i];
            // Pages are named by their zero-based index: "0", "1", "2".
            EXPECT_EQ (page->getName(), juce::String (i));
            EXPECT_EQ (page->getWidth(), 256);
            EXPECT_EQ (page->getHeight(), 1000);
            EXPECT_EQ (page->isVisible(), i == 0);
        }

        // Has to empty the tab list and reset the container pointer, so nothing refers to deleted
        // components.
        layer.destroyControls();
        EXPECT_TRUE (layer.getTabs().isEmpty());
        EXPECT_EQ (layer.controlsContainer, nullptr);
    }
}

TEST (Layer, PresetsNeedMoreThanOneFileInTheLayersFolder)
{
    CountingLayer layer;
    const auto folder = layer.getPresetFolder();
    // The folder is named after the type name, not the class name.
    EXPECT_EQ (folder.getFileName(), "Counting");
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "EffectPresets");
    // Relies on the folder being absent or nearly empty at the start.
    EXPECT_FALSE (layer.hasPresets());

    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("one.pre").replaceWithText ("x"));
    // A single file is not enough; the second one, with another extension, tips the result to
    // true.
    EXPECT_FALSE (layer.hasPresets());
    ASSERT_TRUE (folder.getChildFile ("one.jpg").replaceWithText ("x"));
    EXPECT_TRUE (layer.hasPresets());
    // Removes both files so that the next run again starts without presets.
    folder.deleteRecursively();
}
