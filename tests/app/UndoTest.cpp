// Undo and redo in the real window: the store's steps on the real effect,
// the fresh-project keys that recording keeps, and the keys of the command
// manager.
#include "app/AppSettingsKeys.h"
#include "layers/Layer.h"
#include "presets/SxPropertySet.h"
#include "tests/app/MainWindowTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace quillet::test;
namespace keys = quillet::app::settingsKeys;

class Undo : public MainWindowTest
{
protected:
    Layer& effect() { return *component().getCurrentEffect(); }

    float strokeLength()
    {
        SxPropertySet set;
        effect().saveSettings (set, false, 0);
        return set.getValue ("strokeLength").getFloatValue();
    }

    /** What a control does: the effect's settings change, then it tells its owner. */
    void change (float length)
    {
        SxPropertySet set;
        effect().saveSettings (set, false, 0);
        set.setText ("strokeLength", juce::String (length));
        effect().loadSettings (set, false);
        component().layerChanged (&effect());
    }

    enum class Step { change, undo, redo };
    struct Action
    {
        Step step;
        float length = 0.0f;
    };
};
} // namespace

TEST_F (Undo, StepsThroughTheLastFiveLooks)
{
    struct Case
    {
        const char* name;
        std::vector<Action> actions;
        float expected; // 0: the loaded look
    };
    const Case cases[] = {
        { "after a load one undo does nothing", { { Step::undo } }, 0.0f },
        { "two changes, two undos reach the base",
          { { Step::change, 0.11f }, { Step::change, 0.12f }, { Step::undo }, { Step::undo } }, 0.0f },
        { "a third undo does nothing",
          { { Step::change, 0.11f }, { Step::change, 0.12f }, { Step::undo }, { Step::undo }, { Step::undo } }, 0.0f },
        { "five changes: four undos reach change 1",
          { { Step::change, 0.11f }, { Step::change, 0.12f }, { Step::change, 0.13f }, { Step::change, 0.14f },
            { Step::change, 0.15f }, { Step::undo }, { Step::undo }, { Step::undo }, { Step::undo } }, 0.11f },
        { "five changes: a fifth undo does nothing",
          { { Step::change, 0.11f }, { Step::change, 0.12f }, { Step::change, 0.13f }, { Step::change, 0.14f },
            { Step::change, 0.15f }, { Step::undo }, { Step::undo }, { Step::undo }, { Step::undo }, { Step::undo } }, 0.11f },
        { "two undos then a change: redo does nothing",
          { { Step::change, 0.11f }, { Step::change, 0.12f }, { Step::undo }, { Step::undo }, { Step::change, 0.17f },
            { Step::redo } }, 0.17f },
        { "undo then redo restores", { { Step::change, 0.11f }, { Step::change, 0.12f }, { Step::undo }, { Step::redo } }, 0.12f },
        { "a second redo does nothing",
          { { Step::change, 0.11f }, { Step::change, 0.12f }, { Step::undo }, { Step::redo }, { Step::redo } }, 0.12f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        openPhoto();
        // Each load starts from the settings the effect has then.
        const auto loaded = strokeLength();
        for (const auto& action : c.actions)
        {
            switch (action.step)
            {
                case Step::change: change (action.length); break;
                case Step::undo: component().undo(); break;
                case Step::redo: component().redo(); break;
            }
            waitForPreview();
        }
        EXPECT_FLOAT_EQ (strokeLength(), c.expected == 0.0f ? loaded : c.expected);
    }
}

TEST_F (Undo, AFullStoreRedoesItsNewestAndUnknownEffectsRestoreIntoTheFirst)
{
    openPhoto();
    for (float length : { 0.11f, 0.12f, 0.13f, 0.14f, 0.15f })
        change (length);
    const auto& store = component().getUndoStore();
    EXPECT_EQ (store.index, 4);
    // Someone else's change, not recorded: redo at the full store's end
    // loads its newest state again.
    effect().loadSettings ([] { SxPropertySet s; s.setText ("strokeLength", "0.3"); return s; }(), false);
    component().redo();
    waitForPreview();
    EXPECT_FLOAT_EQ (strokeLength(), 0.15f);
    EXPECT_EQ (store.index, 4);

    // A state naming an effect this category lacks goes into its first effect.
    openPhoto();
    change (0.21f);
    auto& entry = const_cast<SxUndo&> (store).entries[0];
    entry.setText ("currentEffectName", "NoSuchEffect");
    entry.setText ("strokeLength", "0.27");
    component().undo();
    waitForPreview();
    EXPECT_EQ (component().getCurrentEffect(), component().getEffectCategories()[0]->effects[0]);
    EXPECT_FLOAT_EQ (strokeLength(), 0.27f);
}

TEST_F (Undo, WithoutAnImageNothingMovesOrCounts)
{
    auto* settings = component().getSettings();
    settings->setValue (keys::freshProjectUndoCount, 2);
    ASSERT_FALSE (component().canUndoOrRedo());
    for (int i = 0; i < 3; ++i)
    {
        component().pushUndo();
        component().undo();
        component().redo();
    }
    EXPECT_EQ (component().getUndoStore().index, -1);
    EXPECT_EQ (settings->getIntValue (keys::freshProjectUndoCount), 2);
    juce::ApplicationCommandInfo info (GenericAppComponent::undoCommand);
    EXPECT_TRUE (component().getCommandManager().getTargetForCommand (GenericAppComponent::undoCommand, info) != nullptr);
    EXPECT_NE (info.flags & juce::ApplicationCommandInfo::isDisabled, 0) << "Undo is off without an image";
}

TEST_F (Undo, RecordingKeepsTheFreshProjectKeys)
{
    auto* settings = component().getSettings();
    settings->setValue (keys::freshProjectUndoCount, 7);
    settings->setValue (keys::freshProject, false);
    openPhoto();
    // The load removed the count, then the base record counted itself.
    EXPECT_TRUE (settings->getBoolValue (keys::freshProject, false));
    EXPECT_EQ (settings->getIntValue (keys::freshProjectUndoCount, -1), 1);
    EXPECT_EQ (settings->getValue (keys::needsToLoadImagePath, "x"), "");
    change (0.31f);
    EXPECT_FALSE (settings->getBoolValue (keys::freshProject, true));
    EXPECT_EQ (settings->getIntValue (keys::freshProjectUndoCount, -1), 2);
    // Undo and redo only move in the store.
    component().undo();
    component().redo();
    waitForPreview();
    EXPECT_EQ (settings->getIntValue (keys::freshProjectUndoCount, -1), 2);
}

TEST_F (Undo, CtrlZAndCtrlShiftZGoThroughTheCommandManager)
{
    openPhoto();
    const auto loaded = strokeLength();
    change (0.41f);
    auto* mappings = component().getCommandManager().getKeyMappings();
    const auto press = [&] (int modifiers) {
        EXPECT_TRUE (mappings->keyPressed (juce::KeyPress ('z', modifiers, 0), &component()));
        run (100); // commands from keys arrive asynchronously
        waitForPreview();
    };
    press (juce::ModifierKeys::commandModifier);
    EXPECT_FLOAT_EQ (strokeLength(), loaded);
    press (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
    EXPECT_FLOAT_EQ (strokeLength(), 0.41f);
}
