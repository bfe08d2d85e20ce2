// The effect's brush tools: which one is current when the panel opens, their
// option panels, and the shared size and opacities kept in step.
#include "imaging/SxImageAlphaByte.h"
#include "layers/tools/SxBrush.h"
#include "layers/tools/SxBrushTool.h"
#include "tests/layers/QuilletEffectTestSupport.h"
#include "tests/layers/ToolTestSupport.h"
#include "ui/SxBoundsText.h"
#include "ui/SxSlider.h"

#include <gtest/gtest.h>

using namespace quillet::test;

namespace
{
/** The document forwards tool choices to the holder, as the main component does. */
class ToolDocument : public RecordingToolHolder
{
};

// Connects the effect to a recording tool holder. A tool chosen by the effect goes to the
// forwarding document's selectTool() and on to the holder, which switches the tools' active state
// and remembers the current one for the checks.
class QuilletEffectTools : public ::testing::Test
{
protected:
    QuilletEffectTools() : stack (makeSyntheticPhoto (64, 48))
    {
        // The stack has already given the effect its own document. The replacement starts with a
        // null photo, so the picture has to be passed on as well as the callback.
        stack.effect->callback = &forwarding;
        forwarding.photo = stack.photo.get();
    }

    // Closing here rather than in a member's destructor keeps the holder and the forwarding
    // document alive while the tools are taken down.
    ~QuilletEffectTools() override { stack.effect->destroyControls(); }

    // Also used to reopen after destroyControls(), so a test can go through several openings with
    // one effect.
    void openPanel()
    {
        stack.effect->createControls();
        stack.effect->createTools();
    }

    // Searches depth first and leaves the root itself out. A child with the right name but another
    // type does not end the search: its own children and then its siblings are still tried.
    template <typename T>
    static T* find (juce::Component& root, const juce::String& name)
    {
        for (auto* child : root.getChildren())
        {
            if (child->getName() == name)
                if (auto* found = dynamic_cast<T*> (child))
                    return found;
            if (auto* deeper = find<T> (*child, name))
                return deeper;
        }
        return nullptr;
    }

    // Redirects only the tool calls. Image access, scale and the change counters stay those of
    // QuietDocument, while regions painted by a tool reach the holder through getToolOwner().
    struct ForwardingDocument : QuietDocument
    {
        explicit ForwardingDocument (RecordingToolHolder& h) : holder (h) {}
        void selectTool (SxTool* tool) override { holder.setCurrentTool (tool); }
        SxToolOwnerCallback* getToolOwner() override { return &holder; }
        RecordingToolHolder& holder;
    };

    // Declared first and so destroyed last, which keeps JUCE initialised for as long as the other
    // members live.
    juce::ScopedJuceInitialiser_GUI gui;
    ToolDocument holder;
    EffectStack stack;
    // Comes after the holder because it keeps a reference to it.
    ForwardingDocument forwarding { holder };
};
} // namespace

TEST_F (QuilletEffectTools, FirstOpeningChoosesBrushOffAndReopeningRestoresTheLastActive)
{
    openPanel();
    auto* on = stack.effect->getBrushOnTool();
    auto* off = stack.effect->getBrushOffTool();
    ASSERT_NE (on, nullptr);
    ASSERT_NE (off, nullptr);
    EXPECT_EQ (holder.current, off);
    EXPECT_TRUE (off->isActive());
    EXPECT_FALSE (on->isActive());
    EXPECT_EQ (stack.effect->getTools(), (juce::Array<SxTool*> { on, off })) << "brush-on first in the row";

    // Closed with brush-on active: it comes back.
    holder.setCurrentTool (on);
    // From here on the pointers fetched above must not be used. The checks after reopening ask the
    // effect for its tools again, so they hold whether or not the same objects come back.
    stack.effect->destroyControls();
    EXPECT_EQ (holder.current, nullptr) << "a closing panel's tool is no longer current";
    openPanel();
    EXPECT_EQ (holder.current, stack.effect->getBrushOnTool());
    EXPECT_EQ (stack.effect->getCurrentTool(), stack.effect->getBrushOnTool());

    // Closed with brush-off active.
    holder.setCurrentTool (stack.effect->getBrushOffTool());
    stack.effect->destroyControls();
    openPanel();
    EXPECT_EQ (holder.current, stack.effect->getBrushOffTool());
}

TEST_F (QuilletEffectTools, ToolsAndOptionPanelsCarryTheirNamesBoundsAndTooltips)
{
    openPanel();
    auto* on = stack.effect->getBrushOnTool();
    auto* off = stack.effect->getBrushOffTool();
    EXPECT_EQ (on->getName(), "brushOnTool");
    EXPECT_EQ (off->getName(), "brushOffTool");
    EXPECT_EQ (on->getTooltip(), "Restores the effect by brushing (B)");
    EXPECT_EQ (off->getTooltip(), "Removes the effect by brushing (E)");
    // Bounds are compared as text, not pixels, so the check covers how an edge is defined: the
    // right edge must be given as left + 50, not as a fixed 98.
    EXPECT_EQ (SxBoundsText::getText (*off), "48, 0, left + 50, top + 27");
    EXPECT_EQ (on->getKind(), SxBrushTool::restoringKind);
    EXPECT_EQ (off->getKind(), SxBrushTool::removingKind);

    struct Expected { SxBrushTool* tool; int n; const char* opacitySlider; };
    // Both panels go through the same checks. Labels and buttons differ by the suffix n, 1 for
    // brush-on and 2 for brush-off, but the opacity sliders follow another pattern and are spelled
    // out.
    for (const auto& e : { Expected { on, 1, "manualBrushOpacitySliderPaintOn" }, Expected { off, 2, "manualBrushOpacitySliderPaintOff" } })
    {
        auto& panel = e.tool->getOptionPanel();
        const juce::String n (e.n);
        // Both panels use this same name for the size slider, so the search has to start from the
        // tool's own panel.
        EXPECT_NE (find<SxSlider> (panel, "manualBrushSizeSlider"), nullptr);
        auto* opacity = find<SxSlider> (panel, e.opacitySlider);
        ASSERT_NE (opacity, nullptr);
        // For n = 1 this reads "brushOpacityLabel1.right + 0, ...": the slider begins where its
        // label ends and moves along with it.
        EXPECT_EQ (SxBoundsText::getText (*opacity), "brushOpacityLabel" + n + ".right + 0, 6, left + 90, top + 21");
        auto* opacityLabel = find<juce::Label> (panel, "brushOpacityLabel" + n);
        ASSERT_NE (opacityLabel, nullptr);
        EXPECT_EQ (opacityLabel->getText(), "Opacity:");
        auto* maskLabel = find<juce::Label> (panel, "strokesLabel" + n);
        ASSERT_NE (maskLabel, nullptr);
        EXPECT_EQ (maskLabel->getText(), "Mask:");
        EXPECT_EQ (SxBoundsText::getText (*maskLabel), juce::String (e.opacitySlider) + ".right + 5, 3, left + 42, top + 23");
        for (const char* button : { "fillButton", "clearButton", "invertButton" })
            EXPECT_NE (find<juce::Button> (panel, button + n), nullptr) << button << n;
        EXPECT_EQ (find<juce::Button> (panel, "invertButton" + n)->getTooltip(),
                   "Flips the current brushed areas on the image. What was on will be cleared and what was cleared will be shown.");
    }
}

TEST_F (QuilletEffectTools, SizeAndOpacityStayInStepAcrossPanelsAndTools)
{
    // Set before opening, so the tools can have these values only by taking them from the effect
    // when they are created.
    stack.effect->setBrushSize (120);
    stack.effect->setBrushOpacities (0.75f, 0.5f);
    openPanel();
    auto* on = stack.effect->getBrushOnTool();
    auto* off = stack.effect->getBrushOffTool();
    // Exact comparison works for 120, 0.75 and 0.5 because a float holds them without rounding.
    EXPECT_EQ (on->getBrushSize(), 120.0f);
    EXPECT_EQ (on->getBrushOpacity(), 0.75f);
    EXPECT_EQ (off->getBrushOpacity(), 0.5f);

    auto* onSize = find<SxSlider> (on->getOptionPanel(), "manualBrushSizeSlider");
    auto* offSize = find<SxSlider> (off->getOptionPanel(), "manualBrushSizeSlider");
    ASSERT_NE (onSize, nullptr);
    ASSERT_NE (offSize, nullptr);
    EXPECT_EQ (onSize->getSlider().getMinimum(), 10.0);
    EXPECT_EQ (onSize->getSlider().getMaximum(), 400.0);

    // One slider moves and everything else has to follow before setValue() returns: the other
    // panel's slider, the other tool's size and its stamp, which is 250 pixels wide at size 250.
    onSize->getSlider().setValue (250.0, juce::sendNotificationSync);
    EXPECT_EQ (offSize->getSlider().getValue(), 250.0);
    EXPECT_EQ (off->getBrushSize(), 250.0f);
    EXPECT_EQ (off->getBrush().getStamp().width, 250);

    // One press of ']' adds 20 here, 250 to 270, and '[' takes the same 20 off again.
    stack.effect->keyPressed (juce::KeyPress (']'));
    EXPECT_EQ (onSize->getSlider().getValue(), 270.0);
    EXPECT_EQ (offSize->getSlider().getValue(), 270.0);
    EXPECT_EQ (on->getBrushSize(), 270.0f);
    EXPECT_EQ (off->getBrushSize(), 270.0f);
    stack.effect->keyPressed (juce::KeyPress ('['));
    EXPECT_EQ (on->getBrushSize(), 250.0f);

    // Unlike the size, opacity belongs to each tool: brush-off goes to 0.2 and brush-on keeps its
    // 0.75.
    find<SxSlider> (off->getOptionPanel(), "manualBrushOpacitySliderPaintOff")->getSlider().setValue (0.2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (off->getBrushOpacity(), 0.2f);
    EXPECT_EQ (on->getBrushOpacity(), 0.75f);
    // Puts back the size and opacities set at the top of the test, in place of the 250 and 0.2
    // reached along the way.
    stack.effect->setBrushSize (120);
    stack.effect->setBrushOpacities (0.75f, 0.5f);
}

TEST_F (QuilletEffectTools, KeysSelectTheBrushes)
{
    openPanel();
    // 'B' has to be tried first. A first opening already chooses brush-off, so an 'E' sent now
    // would pass without doing anything.
    stack.effect->keyPressed (juce::KeyPress ('B'));
    EXPECT_EQ (holder.current, stack.effect->getBrushOnTool());
    stack.effect->keyPressed (juce::KeyPress ('E'));
    EXPECT_EQ (holder.current, stack.effect->getBrushOffTool());
}

TEST_F (QuilletEffectTools, TheToolsPaintTheSharedMask)
{
    openPanel();
    auto* off = stack.effect->getBrushOffTool();
    // Presses in the middle of the 64 by 48 picture. The stack starts with a zeroed mask, so a
    // value above zero there can only come from this stamp.
    off->pointerDown (Pointers::one ({ 32, 24 }, { 32, 24 }));
    EXPECT_GT (stack.effect->getMask()->getLine (24)[32], 0);
    // The region arrives at the holder, which shows that the tool was given the owner supplied by
    // the forwarding document.
    EXPECT_EQ (holder.renders.size(), 1u);
}
