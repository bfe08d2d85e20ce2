/*
 * Checks that a layout container updates its registered children from the model, in the order in
 * which they were registered. Test children write their names into a log held by the fixture, so
 * one comparison shows both who was updated and in which order. The registry is separate from the
 * child list: a plain JUCE component is a child without an entry, and one child can have several
 * entries. Entries must go when a child is removed or deleted, even if that happens halfway
 * through an update.
 */
#include "tests/ui/UiTestSupport.h"
#include "ui/SxImageComponent.h"
#include "ui/SxLayoutComponent.h"

#include <vector>

using quillet::test::GuiTest;

namespace
{
/** Writes its name into a shared log when updated. */
class LoggingChild : public SxComponent
{
public:
    // Keeps a reference to the log, so the vector must outlive the child. In these tests it
    // belongs to the fixture and the children are locals.
    LoggingChild (const juce::String& name, std::vector<juce::String>& l) : SxComponent (name), log (l) {}
    void updateFromModel() override { log.push_back (getName()); }

private:
    std::vector<juce::String>& log;
};
} // namespace

class SxLayoutComponentTest : public GuiTest
{
protected:
    std::vector<juce::String> log;
    SxLayoutComponent layout { true, false };
};

TEST_F (SxLayoutComponentTest, UpdatesRegisteredChildrenInOrderAndSkipsOthers)
{
    // The children are added as c, a, b, which is not alphabetical, so the expected order cannot
    // come from sorting by name.
    LoggingChild c ("c", log), a ("a", log), b ("b", log);
    juce::Label plain; // laid out, never updated
    SxImageComponent image;

    layout.addAndMakeVisible (c);
    layout.addAndMakeVisible (plain);
    layout.addAndMakeVisible (&a);
    layout.addAndMakeVisible (image);
    layout.addAndMakeVisible (b, 0); // z-order does not change the update order

    EXPECT_EQ (layout.getNumChildComponents(), 5 + 1); // and the column's scroller
    // The plain label is missing here although it is a child. The image has an entry but writes
    // nothing to the log, so the log below has three names.
    EXPECT_EQ (layout.getRegisteredComponents(), (juce::Array<juce::Component*> { &c, &a, &image, &b }));

    layout.updateFromModel();
    EXPECT_EQ (log, (std::vector<juce::String> { "c", "a", "b" }));

    // The registry entry of the container does the same.
    log.clear();
    static_cast<SxUpdateComponent&> (layout).updateFromModel();
    EXPECT_EQ (log, (std::vector<juce::String> { "c", "a", "b" }));
}

TEST_F (SxLayoutComponentTest, RemovingAChildTakesEveryEntryOutAndKeepsTheOrder)
{
    LoggingChild a ("a", log), b ("b", log), c ("c", log);
    layout.addAndMakeVisible (a);
    layout.addAndMakeVisible (b);
    layout.registerForUpdates (a); // a second entry, as a column insert makes
    layout.addAndMakeVisible (c);

    layout.updateFromModel();
    EXPECT_EQ (log, (std::vector<juce::String> { "a", "b", "a", "c" }));

    log.clear();
    // One call must take out both entries of a, turning a, b, a, c into b, c.
    layout.removeChildComponent (&a);
    EXPECT_EQ (a.getParentComponent(), nullptr);
    layout.updateFromModel();
    EXPECT_EQ (log, (std::vector<juce::String> { "b", "c" }));
}

TEST_F (SxLayoutComponentTest, DeletedChildrenLeaveTheRegistry)
{
    auto doomed = std::make_unique<LoggingChild> ("doomed", log);
    LoggingChild kept ("kept", log);
    layout.addAndMakeVisible (*doomed);
    layout.addAndMakeVisible (kept);

    // Nobody calls removeChildComponent here: the deletion alone has to clear the entry, or the
    // update would reach a dead object.
    doomed.reset();
    layout.updateFromModel();
    EXPECT_EQ (log, (std::vector<juce::String> { "kept" }));
    EXPECT_EQ (layout.getRegisteredComponents(), (juce::Array<juce::Component*> { &kept }));
}

TEST_F (SxLayoutComponentTest, AChildDeletedDuringTheUpdateIsNotTouched)
{
    /** Deletes its victim when it is updated. */
    class Deleter : public SxComponent
    {
    public:
        // Takes the owning pointer by reference, so that the reset leaves the test's own pointer
        // null.
        Deleter (std::unique_ptr<juce::Component>& v) : SxComponent ("deleter"), victim (v) {}
        void updateFromModel() override { victim.reset(); }

    private:
        std::unique_ptr<juce::Component>& victim;
    };

    std::unique_ptr<juce::Component> victim = std::make_unique<LoggingChild> ("victim", log);
    Deleter deleter (victim);
    LoggingChild last ("last", log);
    // The order matters: the deleter runs first, while the victim's entry is still to come, and
    // the last child shows that the update carries on past the gap.
    layout.addAndMakeVisible (deleter);
    layout.addAndMakeVisible (*victim);
    layout.addAndMakeVisible (last);

    layout.updateFromModel();
    EXPECT_EQ (victim, nullptr);
    EXPECT_EQ (log, (std::vector<juce::String> { "last" }));
}

TEST_F (SxLayoutComponentTest, KeepsItsFlags)
{
    // The flags are the reverse of the fixture's, so mixed-up or ignored constructor arguments
    // would show.
    SxLayoutComponent narrowScrolling (false, true);
    EXPECT_TRUE (layout.isFullWidth());
    EXPECT_FALSE (layout.isScrollable());
    EXPECT_FALSE (narrowScrolling.isFullWidth());
    EXPECT_TRUE (narrowScrolling.isScrollable());
}
