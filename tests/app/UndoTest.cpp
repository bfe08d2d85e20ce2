// Undo and redo in the real window: the store's steps on the real effect
// (through the methods and through Ctrl+Z and Ctrl+Shift+Z of the command
// manager), and the fresh-project keys that recording keeps. Every restore
// renders a preview, so one document walks through all the cases.
#include "app/AppSettingsKeys.h"
#include "tests/app/MainWindowTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace quillet::test;
namespace keys = quillet::app::settingsKeys;

// Each test drives the window's own undo store and effect through the base fixture. This class
// adds two helpers: one reads back the setting the tests vary, the other sends key presses through
// the command manager.
class Undo : public MainWindowTest
{
protected:
    float strokeLength() { return effectSetting ("strokeLength").getFloatValue(); }

    /** The key as the user presses it; commands from keys arrive posted. */
    void press (int modifiers)
    {
        // keyPressed returns true only if a mapping for the key invoked a command, so a missing
        // mapping or a disabled command fails here and not later as a wrong value.
        auto* mappings = component().getCommandManager().getKeyMappings();
        EXPECT_TRUE (mappings->keyPressed (juce::KeyPress ('z', modifiers, 0), &component()));
        // Lets the message loop deliver the posted command. Without this wait the caller could
        // compare the state before the undo or redo has run.
        run (50);
    }
};
} // namespace

TEST_F (Undo, StepsThroughTheLastFiveLooksAndKeepsTheFreshKeys)
{
    auto* settings = component().getSettings();
    // Both values differ from what the load must leave behind (1 and true), so the checks after
    // openPhoto() cannot pass on leftovers.
    settings->setValue (keys::freshProjectUndoCount, 7);
    settings->setValue (keys::freshProject, false);
    openPhoto();
    // The load removed the count, then the base record counted itself.
    EXPECT_TRUE (settings->getBoolValue (keys::freshProject, false));
    EXPECT_EQ (settings->getIntValue (keys::freshProjectUndoCount, -1), 1);
    EXPECT_EQ (settings->getValue (keys::needsToLoadImagePath, "x"), "");
    // The loaded look's value is read, not assumed. Rows whose expected value is 0 are compared
    // with it.
    const float base = strokeLength();
    // If the loaded value were already 0.11, the first change could not be told from no change at
    // all.
    ASSERT_NE (base, 0.11f);

    enum class Step { change, undo, redo, ctrlZ, ctrlShiftZ, changeUnrecorded, renameFirstState };
    struct Row
    {
        const char* what;
        Step step;
        float value;    // the change's value
        float expected; // 0: the loaded look
        int index;
    };
    // The rows depend on their order, as each starts from the state the one before left. The
    // change to 0.17 is made at index 0, so it becomes entry 1 and cuts off 0.11 and 0.12. After
    // 0.21, 0.22 and 0.23 the five entries are full at index 4. Adding 0.24 then drops the base
    // and 0.25 drops 0.17, which leaves 0.21 to 0.25, and four undos end at 0.21.
    const Row rows[] = {
        { "after a load one undo does nothing", Step::undo, 0, 0, 0 },
        { "first change", Step::change, 0.11f, 0.11f, 1 },
        { "second change", Step::change, 0.12f, 0.12f, 2 },
        { "Ctrl+Z", Step::ctrlZ, 0, 0.11f, 1 },
        { "the second undo reaches the base", Step::undo, 0, 0, 0 },
        { "a third undo does nothing", Step::undo, 0, 0, 0 },
        { "Ctrl+Shift+Z", Step::ctrlShiftZ, 0, 0.11f, 1 },
        { "redo restores what the undo left", Step::redo, 0, 0.12f, 2 },
        { "a second redo does nothing", Step::redo, 0, 0.12f, 2 },
        { "undo", Step::undo, 0, 0.11f, 1 },
        { "undo to the base", Step::undo, 0, 0, 0 },
        { "a change after two undos", Step::change, 0.17f, 0.17f, 1 },
        { "then redo does nothing", Step::redo, 0, 0.17f, 1 },
        { "five changes", Step::change, 0.21f, 0.21f, 2 },
        { "", Step::change, 0.22f, 0.22f, 3 },
        { "", Step::change, 0.23f, 0.23f, 4 },
        { "the sixth state drops the oldest", Step::change, 0.24f, 0.24f, 4 },
        { "", Step::change, 0.25f, 0.25f, 4 },
        { "a change nobody recorded", Step::changeUnrecorded, 0.3f, 0.3f, 4 },
        { "a full store's redo loads its newest again", Step::redo, 0, 0.25f, 4 },
        { "four undos", Step::undo, 0, 0.24f, 3 },
        { "", Step::undo, 0, 0.23f, 2 },
        { "", Step::undo, 0, 0.22f, 1 },
        { "reach the first of the five changes", Step::undo, 0, 0.21f, 0 },
        { "a fifth does nothing", Step::undo, 0, 0.21f, 0 },
        { "redo", Step::redo, 0, 0.22f, 1 },
        { "a state of an unknown effect", Step::renameFirstState, 0.27f, 0.22f, 1 },
        { "restores into the first effect", Step::undo, 0, 0.27f, 0 },
    };
    // A reference to the live store, so its index follows each step. The const is cast away
    // because the renameFirstState step writes into the entries.
    auto& store = const_cast<SxUndo&> (component().getUndoStore());
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        switch (row.step)
        {
            case Step::change: changeEffectSetting ("strokeLength", juce::String (row.value)); break;
            case Step::undo: component().undo(); break;
            case Step::redo: component().redo(); break;
            case Step::ctrlZ: press (juce::ModifierKeys::commandModifier); break;
            case Step::ctrlShiftZ: press (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier); break;
            // Loads the value straight into the effect, past the recording. The index stays at 4,
            // and the redo in the next row must bring back 0.25 in place of 0.3.
            case Step::changeUnrecorded:
            {
                SxPropertySet set;
                set.setText ("strokeLength", juce::String (row.value));
                component().getCurrentEffect()->loadSettings (set, false);
                break;
            }
            case Step::renameFirstState:
                // Entry 0 holds 0.21 at this point. Editing it does not touch the effect, so this
                // row still expects 0.22, and the new 0.27 shows only after the undo that follows.
                store.entries[0].setText ("currentEffectName", "NoSuchEffect");
                store.entries[0].setText ("strokeLength", juce::String (row.value));
                break;
        }
        waitForPreview();
        // An expected 0 stands for the loaded look, so a row cannot use 0 as a real stroke length.
        EXPECT_FLOAT_EQ (strokeLength(), row.expected == 0.0f ? base : row.expected);
        EXPECT_EQ (store.index, row.index);
        // Picks out the first change by its value; the exact comparison holds because both sides
        // come from the same literal. The count is then 2: the base record and this change.
        if (row.step == Step::change && row.value == 0.11f)
        {
            EXPECT_FALSE (settings->getBoolValue (keys::freshProject, true)) << "the first change marks it";
            EXPECT_EQ (settings->getIntValue (keys::freshProjectUndoCount, -1), 2);
        }
    }
    // The last undo restored a state whose effect name matches nothing, and the window must then
    // fall back to the first effect of the first category.
    EXPECT_EQ (component().getCurrentEffect(), component().getEffectCategories()[0]->effects[0]);
    // One base record and the eight change rows make 9. Undos, redos, the unrecorded change and
    // the edited entry add nothing.
    EXPECT_EQ (settings->getIntValue (keys::freshProjectUndoCount, -1), 9) << "restores record nothing";
}

TEST_F (Undo, WithoutAnImageNothingMovesOrCounts)
{
    auto* settings = component().getSettings();
    // Starting from 2 reveals both a count that grows and one that is reset.
    settings->setValue (keys::freshProjectUndoCount, 2);
    ASSERT_FALSE (component().isImageLoaded());
    for (int i = 0; i < 3; ++i)
    {
        component().pushUndo();
        component().undo();
        component().redo();
    }
    // An index of -1 means that nothing has been recorded, not even a base state.
    EXPECT_EQ (component().getUndoStore().index, -1);
    EXPECT_EQ (settings->getIntValue (keys::freshProjectUndoCount), 2);
    juce::ApplicationCommandInfo info (quillet::app::commands::undo);
    // Looking up the target also fills info with the command's current flags, so this call must
    // come before the flag check.
    EXPECT_NE (component().getCommandManager().getTargetForCommand (quillet::app::commands::undo, info), nullptr);
    EXPECT_NE (info.flags & juce::ApplicationCommandInfo::isDisabled, 0) << "Undo is off without an image";
}
