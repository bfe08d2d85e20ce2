// Which tool works on the view, without a window: Space lends the pan tool
// and gives the previous tool back, a refused tool changes nothing, and a
// tool that goes is forgotten everywhere.
#include "app/ToolState.h"
#include "layers/tools/SxTool.h"

#include <gtest/gtest.h>

namespace
{
// Test double for the interface ToolState reports to. It refuses at most one chosen tool and logs
// callbacks in order, so a test can compare the arrays afterwards.
struct RecordingOwner : quillet::app::ToolState::Owner
{
    // Null refuses nothing, because acceptsTool compares it with the address of a real tool.
    SxTool* refused = nullptr;
    juce::Array<SxTool*> shown;
    juce::Array<SxTool*> forgotten;
    bool acceptsTool (SxTool& tool) override { return &tool != refused; }
    SxToolView* getToolView() override { return nullptr; }
    void currentToolChanged (SxTool* tool) override { shown.add (tool); }
    void toolForgotten (SxTool& tool) override { forgotten.add (&tool); }
};

std::unique_ptr<SxTool> makeTool (const char* name)
{
    return std::make_unique<SxTool> (name, juce::Image(), juce::Image(), juce::Image());
}

class ToolStateTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, so JUCE is up before a tool exists
    // and owner outlives the ToolState built on it.
    juce::ScopedJuceInitialiser_GUI framework;
    RecordingOwner owner;
    quillet::app::ToolState tools { owner };
    std::unique_ptr<SxTool> brush = makeTool ("brushOnTool");

    void SetUp() override { tools.setPanTool (makeTool ("panTool")); }
    // Runs before the members are destroyed, so no tool is current when brush goes.
    void TearDown() override
    {
        tools.setCurrentTool (nullptr);
        tools.releasePanTool();
    }
};
} // namespace

TEST_F (ToolStateTest, SpaceHoldLendsThePanToolAndGivesThePreviousToolBack)
{
    struct Case
    {
        const char* name;
        bool brushCurrent;
    };
    for (const auto& c : { Case { "brush current", true }, Case { "no tool current", false } })
    {
        SCOPED_TRACE (c.name);
        SxTool* before = c.brushCurrent ? brush.get() : nullptr;
        tools.setCurrentTool (before);
        tools.spacePressed();
        EXPECT_TRUE (tools.isSpaceHeld());
        EXPECT_EQ (tools.getCurrentTool(), tools.getPanTool());
        EXPECT_TRUE (tools.getPanTool()->isActive());
        // A repeat must not count as a new press. If it stored the tool current now, the pan tool,
        // the release would give that back instead of the brush.
        tools.spacePressed(); // the key repeats while held
        tools.spaceReleased();
        EXPECT_FALSE (tools.isSpaceHeld());
        // With no tool before, the pan tool stays: nothing to give back.
        EXPECT_EQ (tools.getCurrentTool(), c.brushCurrent ? brush.get() : tools.getPanTool());
        EXPECT_EQ (brush->isActive(), c.brushCurrent);
        // Both cases share one fixture, so the next one must start without a current tool.
        tools.setCurrentTool (nullptr);
    }
}

TEST_F (ToolStateTest, SpaceWithThePanToolCurrentHoldsNothing)
{
    tools.setCurrentTool (tools.getPanTool());
    tools.spacePressed();
    EXPECT_FALSE (tools.isSpaceHeld());
    tools.spaceReleased();
    EXPECT_EQ (tools.getCurrentTool(), tools.getPanTool());
}

TEST_F (ToolStateTest, ARefusedToolLeavesTheCurrentOneActive)
{
    tools.setCurrentTool (tools.getPanTool());
    owner.refused = brush.get();
    // Drops the entry made by selecting the pan tool, leaving just what the refused attempt adds.
    owner.shown.clear();
    tools.setCurrentTool (brush.get());
    EXPECT_EQ (tools.getCurrentTool(), tools.getPanTool());
    EXPECT_TRUE (tools.getPanTool()->isActive());
    EXPECT_FALSE (brush->isActive());
    EXPECT_TRUE (owner.shown.isEmpty());
}

TEST_F (ToolStateTest, AToolThatGoesIsForgottenAsCurrentSpaceAndModalTool)
{
    tools.setCurrentTool (brush.get());
    tools.spacePressed();
    // By now brush is both the tool that Space would give back and the tool of the mode, so the
    // deletion has to clear two places.
    tools.beginToolMode (brush.get());
    // This call only reports a deletion. The object itself lives on in the fixture, so its address
    // can still be compared below.
    tools.toolDeleted (brush.get());
    EXPECT_EQ (tools.getToolModeTool(), nullptr);
    // The mode outlives its tool: it goes on with a null tool until endToolMode.
    EXPECT_TRUE (tools.isInToolMode());
    EXPECT_EQ (owner.forgotten.getLast(), brush.get());
    tools.spaceReleased();
    EXPECT_EQ (tools.getCurrentTool(), tools.getPanTool()) << "the deleted tool does not come back";
    EXPECT_TRUE (tools.endToolMode());
    EXPECT_FALSE (tools.endToolMode()) << "only one tool mode to end";
}

TEST_F (ToolStateTest, TheOwnerSeesEveryChangeOfCurrentTool)
{
    tools.setCurrentTool (brush.get());
    tools.setCurrentTool (brush.get()); // already current: nothing
    tools.setCurrentTool (nullptr);
    // Three calls give two entries: the repeated selection adds none, and clearing the tool is
    // reported as null.
    EXPECT_EQ (owner.shown, (juce::Array<SxTool*> { brush.get(), nullptr }));
    EXPECT_EQ (tools.getGlobalTools(), (juce::Array<SxTool*> { tools.getPanTool() }));
}
