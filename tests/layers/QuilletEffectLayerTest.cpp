// The line-art effect as a layer: identity, settings, the shared mask and
// its commands, and the brush-size keys. No GPU, no window.

#include "presets/SxPropertySet.h"
#include "tests/layers/QuilletEffectTestSupport.h"

namespace
{
using namespace quillet::test;

TEST (QuilletEffectLayer, NamesItselfAndMakesNewEffects)
{
    QuilletEffect effect;
    EXPECT_EQ (effect.getTypeName(), "Quillet");
    EXPECT_EQ (effect.getClassName(), "QuilletEffect");
    EXPECT_EQ (effect.getPresetFolderName(), "Quillet");
    EXPECT_EQ (effect.getTabCount(), 0);
    // The new layer is a temporary that lives until the end of the statement, so the cast has to
    // be checked within it.
    EXPECT_NE (dynamic_cast<QuilletEffect*> (effect.createNew().get()), nullptr);
}

// Two new effects must differ from each other and from the initial values, yet both the
// constructor and randomize leave the stroke style alone: 0 stays 0, and a chosen 1 stays 1.
TEST (QuilletEffectLayer, ANewEffectIsRandomisedButKeepsTheLightStyle)
{
    QuilletEffect first, second;
    EXPECT_NE (first.getParameters(), QuilletEffectParameters());
    EXPECT_NE (first.getParameters(), second.getParameters());
    EXPECT_EQ (first.getParameters().strokeStyle, 0);

    auto p = first.getParameters();
    p.strokeStyle = 1;
    first.setParameters (p);
    first.randomize();
    EXPECT_EQ (first.getParameters().strokeStyle, 1);
}

TEST (QuilletEffectLayer, SavesTheLayerKeysThenTheElevenParameters)
{
    QuilletEffect effect;
    QuilletEffectParameters p;
    p.preSharpenSize = 1;
    p.strokeStyle = 1;
    effect.setParameters (p);

    SxPropertySet set;
    effect.saveSettings (set, false, 1);
    const auto keys = set.getAllProperties().getAllKeys();
    // The comparison of string arrays depends on order, so this pins the sequence of the keys as
    // well as their names.
    const juce::StringArray expected { "layerName", "layerOpacity", "visible", "compositeMode",
                                       "preSharpen", "preSharpenSize", "colorizeEdges", "strokeLength", "sharpen",
                                       "brightenLight", "smoothing", "postSharpen", "saturation", "contrast", "strokeStyle" };
    EXPECT_EQ (keys, expected);

    // A new effect starts with random parameters, so matching p afterwards shows that the values
    // came from the set.
    QuilletEffect loaded;
    // Cleared first, so that the dirty flag checked below can be credited to loadSettings.
    loaded.setDirty (false);
    loaded.loadSettings (set, false);
    EXPECT_EQ (loaded.getParameters(), p);
    EXPECT_TRUE (loaded.isDirty());
}

TEST (QuilletEffectLayer, HostileSettingsAreClampedBeforeAnythingUsesThem)
{
    SxPropertySet set;
    // One more than the largest 32-bit int, 2147483647. It has to end at the upper limit 2 and not
    // wrap to a negative number.
    set.setText ("preSharpenSize", "2147483648");
    set.setText ("strokeStyle", "-1");
    set.setText ("strokeLength", "inf");
    set.setText ("smoothing", "1e9");
    set.setText ("contrast", "-3");

    QuilletEffect effect;
    effect.loadSettings (set, false);
    const auto& p = effect.getParameters();
    EXPECT_EQ (p.preSharpenSize, 2);
    EXPECT_EQ (p.strokeStyle, 0);
    // An infinite value falls back to the initial value, whereas the finite 1e9 below is cut to
    // the upper end, 1.
    EXPECT_FLOAT_EQ (p.strokeLength, QuilletEffectParameters().strokeLength);
    EXPECT_FLOAT_EQ (p.smoothing, 1.0f);
    EXPECT_FLOAT_EQ (p.contrast, 0.0f);
    EXPECT_FLOAT_EQ (p.preSharpen, 0.0f) << "missing keys read as 0";
}

TEST (QuilletEffectLayer, CaptionsFollowTheTaperStyle)
{
    EXPECT_EQ (QuilletEffect::lightenCaption (0), "Lighten");
    EXPECT_EQ (QuilletEffect::brightenCaption (0), "Brighten");
    EXPECT_EQ (QuilletEffect::lightenCaption (1), "Blacken");
    EXPECT_EQ (QuilletEffect::brightenCaption (1), "Darken");
}

// One key press: handled is the expected return value of keyPressed, and expectedSize is the brush
// size after it.
struct KeyCase
{
    int startSize;
    juce::juce_wchar key;
    bool handled;
    int expectedSize;
};

// GoogleTest finds this by the argument's type and uses it to describe a failing case in readable
// form.
void PrintTo (const KeyCase& c, std::ostream* os) { *os << "size " << c.startSize << " key " << (char) c.key; }

class QuilletEffectKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P (QuilletEffectKeys, StepTheSharedBrushSizeWithinItsRange)
{
    const auto& c = GetParam();
    EffectStack stack (makeSyntheticPhoto (8, 8));
    // Setting the size directly reports no change to the owner; the cases that expect a count of 0
    // below rely on that.
    stack.effect->setBrushSize (c.startSize);

    EXPECT_EQ (stack.effect->keyPressed (juce::KeyPress (c.key)), c.handled);
    EXPECT_EQ (stack.effect->getBrushSize(), c.expectedSize);
    EXPECT_EQ (stack.document.changes, c.handled ? 1 : 0) << "a handled step is reported to the owner";
}

// From 120 a step is 20 either way. Near the ends the step is cut to the range of 10 to 400: 390
// goes to 400 and 15 to 10. At an end the key changes nothing and counts as not handled.
INSTANTIATE_TEST_SUITE_P (Keys, QuilletEffectKeys, ::testing::Values (
    KeyCase { 390, ']', true, 400 },
    KeyCase { 400, ']', false, 400 },
    KeyCase { 120, ']', true, 140 },
    KeyCase { 120, '[', true, 100 },
    KeyCase { 15, '[', true, 10 },
    KeyCase { 10, '[', false, 10 },
    KeyCase { 120, 'B', false, 120 },    // selects the brush tool when there is one; never "handled"
    KeyCase { 120, 'E', false, 120 },
    KeyCase { 120, 'x', false, 120 }));

TEST (QuilletEffectLayer, MaskButtonsFillClearAndInvertTheSharedMask)
{
    EffectStack stack (makeSyntheticPhoto (12, 10));
    auto* mask = stack.effect->getMask();
    ASSERT_NE (mask, nullptr);
    ASSERT_EQ (mask->width, 12);
    ASSERT_EQ (mask->height, 10);

    // The effect tells its buttons apart by component name, so a bare component with the right
    // name stands in for a real button.
    const auto press = [&stack] (const char* name)
    {
        juce::Component button (name);
        stack.effect->controlChanged (&button);
    };
    // Holds the mask pointer fetched above, so the commands are expected to write into that same
    // buffer.
    const auto allBytesAre = [mask] (uint8_t value)
    {
        return std::all_of (mask->data, mask->data + mask->byteCount(), [value] (uint8_t b) { return b == value; });
    };

    // Fill writes 0, the value that shows the effect, and Invert turns it into 255. Clear writes
    // 255, which Invert turns into 0.
    press ("fillButton1");
    press ("invertButton2");
    EXPECT_TRUE (allBytesAre (255)) << "Fill then Invert shows the photo everywhere";
    press ("clearButton2");
    press ("invertButton1");
    EXPECT_TRUE (allBytesAre (0)) << "Clear then Invert shows the effect everywhere";
    // The mask is already 0 here. Clearing it to 255 first makes the zeros after the reset prove
    // that the reset wrote them.
    press ("clearButton1");
    press ("resetBrushButton");
    EXPECT_TRUE (allBytesAre (0));

    // One change and one redraw for each of the six presses above.
    EXPECT_EQ (stack.document.changes, 6);
    ASSERT_EQ (stack.document.redraws.size(), 6u);
    EXPECT_TRUE (stack.document.redraws.back().isUnset()) << "the whole result is redrawn";
    EXPECT_EQ (stack.document.renderRequests, 0) << "mask commands recompose; they do not render";
}

TEST (QuilletEffectLayer, AnyOtherControlReportsTheChangeAndAsksForARender)
{
    EffectStack stack (makeSyntheticPhoto (8, 8));
    // Cleared first, so the dirty flag at the end must come from controlChanged.
    stack.effect->setDirty (false);
    juce::Component control ("contrastSlider");
    stack.effect->controlChanged (&control);

    EXPECT_EQ (stack.document.changes, 1);
    EXPECT_EQ (stack.document.renderRequests, 1);
    EXPECT_TRUE (stack.effect->isDirty());
}

TEST (QuilletEffectLayer, TheMaskFollowsThePhoto)
{
    EffectStack stack (makeSyntheticPhoto (20, 10));
    stack.fillMask (0);
    // The corners are inclusive: columns 10 to 19 and rows 0 to 9 are the right half of the 20 x
    // 10 mask.
    fillMaskRect (stack.effect->getMask(), 10, 0, 19, 9, 255);

    // The photo changes size: the mask is resampled, keeping what was painted.
    auto larger = makeSyntheticPhoto (40, 20);
    // The source layer and the document both get the new photo before the manager is told, so the
    // resize sees one size everywhere.
    stack.manager.getSourceLayer()->setPhoto (larger.get());
    stack.document.photo = larger.get();
    stack.manager.sourceSizeChanged();
    // Fetched again, because a pointer taken before the resize may no longer be the current mask.
    auto* mask = stack.effect->getMask();
    ASSERT_EQ (mask->width, 40);
    ASSERT_EQ (mask->height, 20);
    // At double the width the painted half starts at column 20. Columns 2 and 36 lie well away
    // from that border, so blending during resampling cannot affect them.
    EXPECT_EQ (mask->getLine (5)[2], 0);
    EXPECT_EQ (mask->getLine (5)[36], 255);

    // A new photo: a fresh zeroed mask of its size, and the kept images go.
    stack.effect->releaseImages();
    // The size stays 40 wide but the painted half is gone, which tells a fresh mask from a
    // resampled one.
    mask = stack.effect->getMask();
    ASSERT_EQ (mask->width, 40);
    EXPECT_TRUE (std::all_of (mask->data, mask->data + mask->byteCount(), [] (uint8_t b) { return b == 0; }));
    EXPECT_EQ (stack.effect->getStrokes(), nullptr);

    // Locals are destroyed in reverse order, so larger goes before stack; the source layer gets
    // the stack's own photo back first.
    stack.manager.getSourceLayer()->setPhoto (stack.photo.get());
}
} // namespace
