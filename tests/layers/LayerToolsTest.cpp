// A layer's tools and the current tool of the holder (the main component):
// adding, removing, selecting, and deleting tools that may be current.
#include "layers/tools/SxTool.h"
#include "layers/tools/SxToolOwnerCallback.h"
#include "tests/layers/LayerTestSupport.h"
#include "tests/layers/ToolTestSupport.h"
#include "ui/SxComponent.h"
#include "ui/SxToolCallback.h"

using namespace quillet::test;

namespace
{
/** The holder's part of the current-tool rule: the old tool goes inactive,
    the new one active. */
using ToolHolder = RecordingToolHolder;

// Keeps the notifications in the order they arrive, as pairs of tool and new state, so a test can
// compare the whole sequence and notice a missing or doubled one.
class ToolRow : public SxToolCallback
{
public:
    void toolActiveChanged (SxToolRowItem* tool, bool active) override { changes.push_back ({ tool, active }); }
    std::vector<std::pair<SxToolRowItem*, bool>> changes;
};

// Makes a face of a single colour, so reading one pixel is enough to tell which face a tool shows.
juce::Image face (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// The member order matters: JUCE starts before the other members are built and shuts down after
// them, and the layer is destroyed before the document and holder it points to.
class LayerTools : public ::testing::Test
{
protected:
    LayerTools()
    {
        // Wired before a test adds tools, because a layer hands an added tool the owner it gets
        // through its callback.
        document.toolOwner = &holder;
        layer.callback = &document;
    }

    // Normal is grey, over is white and down is black. The tool comes back as a raw pointer: a
    // layer that receives it through addTool deletes it later, otherwise the test has to.
    SxTool* makeTool (const juce::String& name)
    {
        return new SxTool (name, face (juce::Colours::grey), face (juce::Colours::white), face (juce::Colours::black));
    }

    juce::ScopedJuceInitialiser_GUI gui;
    ToolHolder holder;
    RecordingLayerCallback document;
    CountingLayer layer;
};
} // namespace

TEST_F (LayerTools, TheFirstToolBecomesCurrentAndRemovingPicksTheFirstLeft)
{
    auto* on = makeTool ("brushOnTool");
    auto* off = makeTool ("brushOffTool");
    layer.addTool (on, true);
    layer.addTool (off, true);
    // Adding the same tool again changes nothing, so the count below stays at 2.
    layer.addTool (off, true);
    EXPECT_EQ (layer.tools.size(), 2);
    EXPECT_EQ (layer.getCurrentTool(), on);
    EXPECT_TRUE (layer.hasTools());

    // The holder must have the tool as its current one, or removing it would have nothing to clear
    // there.
    holder.setCurrentTool (on);
    layer.removeTool (on);
    EXPECT_EQ (holder.current, nullptr);
    // The layer falls back to the first tool left, but the holder is not given that tool: its
    // current tool stays null.
    EXPECT_EQ (layer.getCurrentTool(), off);

    layer.removeTool (off);
    EXPECT_EQ (layer.getCurrentTool(), nullptr);
    EXPECT_FALSE (layer.hasTools());
}

TEST_F (LayerTools, DeletingToolsClearsTheHoldersToolOnlyWhenItIsTheLayers)
{
    // This tool is never added to the layer, so the layer does not delete it and the test does so
    // at the end.
    SxTool* pan = makeTool ("panTool");
    holder.panTool = pan;
    EXPECT_EQ (layer.getDefaultTool(), pan);

    layer.addTool (makeTool ("brushOffTool"), true);
    // The holder's current tool is not one of the layer's here, so deleting the layer's tools must
    // leave it selected.
    holder.setCurrentTool (pan);
    layer.deleteTools();
    EXPECT_EQ (holder.current, pan);

    layer.addTool (makeTool ("brushOffTool"), true);
    // Now the current tool belongs to the layer. If destroyControls did not clear it, the holder
    // would keep a pointer to a deleted tool.
    holder.setCurrentTool (layer.tools[0]);
    layer.destroyControls();
    EXPECT_EQ (holder.current, nullptr);
    delete pan;
}

TEST_F (LayerTools, SelectingAnInactiveToolAsksTheOwner)
{
    // This callback has no tool owner and merely records requests, so the tool stays inactive
    // after the first selection.
    RecordingLayerCallback owner;
    layer.callback = &owner;
    auto* tool = makeTool ("brushOnTool");
    layer.addTool (tool, false);

    layer.selectTool (tool);
    ASSERT_EQ (owner.selectedTools.size(), 1u);
    EXPECT_EQ (layer.getCurrentTool(), tool);

    // Activated by hand, as a real owner would do. Selecting an active tool makes no second
    // request, so the count stays at 1.
    tool->setActive (true);
    layer.selectTool (tool);
    EXPECT_EQ (owner.selectedTools.size(), 1u);
}

TEST_F (LayerTools, ClickingAToolTogglesItAndTellsTheRow)
{
    ToolRow row;
    std::unique_ptr<SxTool> tool (makeTool ("panTool"));
    // No layer is involved here, so the test sets the owner and the row itself.
    tool->setToolOwner (&holder);
    tool->setToolCallback (&row);

    tool->triggerClick();
    // triggerClick posts a message instead of acting at once, so the message loop has to run
    // before the result can be checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (holder.current, tool.get());
    EXPECT_TRUE (tool->isActive());

    tool->toggle();
    EXPECT_EQ (holder.current, nullptr);
    EXPECT_FALSE (tool->isActive());
    EXPECT_EQ (row.changes, (std::vector<std::pair<SxToolRowItem*, bool>> { { tool.get(), true }, { tool.get(), false } }));
    EXPECT_EQ (tool->getOptionPanel().getName(), "toolUIComponent");
}

TEST_F (LayerTools, ToolsReachTheOwnerTheyWereHandedAndNoOther)
{
    ToolHolder other;
    auto* tool = makeTool ("brushOnTool");
    layer.addTool (tool, false);
    EXPECT_EQ (tool->getToolOwner(), &holder) << "a layer hands its tools its own tool owner";

    tool->toggle();
    EXPECT_EQ (holder.current, tool);
    EXPECT_EQ (other.current, nullptr);

    // The owner is set before addTool, which fills in the layer's owner when the tool has none.
    auto* own = makeTool ("brushOffTool");
    own->setToolOwner (&other);
    layer.addTool (own, false);
    EXPECT_EQ (own->getToolOwner(), &other) << "an owner given by the creator stays";

    // Each holder now has a different current tool. Removing one must clear the holder that tool
    // was given and leave the other alone.
    other.setCurrentTool (own);
    layer.removeTool (own);
    EXPECT_EQ (other.current, nullptr) << "a deleted tool is forgotten by its own owner";
    EXPECT_EQ (holder.current, tool);

    layer.removeTool (tool);
    EXPECT_EQ (holder.current, nullptr);
}

TEST_F (LayerTools, TheToolRowSeesTheLayersToolsInOrderAndItsCurrentOne)
{
    auto* on = makeTool ("brushOnTool");
    auto* off = makeTool ("brushOffTool");
    layer.addTool (on, false);
    layer.addTool (off, false);
    SxLayerPanelCallback& panel = layer;
    EXPECT_EQ (panel.getPanelTools(), (juce::Array<SxToolRowItem*> { on, off }));
    // With false as the second argument of addTool, no tool becomes current by being added; one
    // has to be selected.
    EXPECT_EQ (panel.getPanelCurrentTool(), nullptr);

    layer.selectTool (off);
    EXPECT_EQ (panel.getPanelCurrentTool(), off);
    panel.setPreferredTab (2);
    EXPECT_EQ (layer.getPreferredTab(), 2);
}

TEST_F (LayerTools, AnActiveToolShowsItsDownFaceInEveryState)
{
    std::unique_ptr<SxTool> tool (makeTool ("panTool"));
    EXPECT_EQ (tool->getNormalImage().getPixelAt (0, 0), juce::Colours::grey);

    // Active replaces both the normal and the over face with the black one; going inactive brings
    // the white over face back.
    tool->setActive (true);
    EXPECT_EQ (tool->getNormalImage().getPixelAt (0, 0), juce::Colours::black);
    EXPECT_EQ (tool->getOverImage().getPixelAt (0, 0), juce::Colours::black);

    tool->setActive (false);
    EXPECT_EQ (tool->getOverImage().getPixelAt (0, 0), juce::Colours::white);
}
