/*
 * Checks a popover list and the call-out box that carries it. The list tests fill a list, show it
 * against an anchor inside a host, and close it by a choice, an outside click or a direct call;
 * each way has to give the host its controls back. The call-out box tests leave the list out and
 * put plain content in a box, to check how it is dismissed and which clicks it lets past while
 * modal.
 */
#include "tests/ui/ControlTestSupport.h"
#include "ui/SxPopoverComboBox.h"

using quillet::test::ComponentModalHost;
using quillet::test::GuiTest;
using quillet::test::SimulatedMouse;

namespace
{
struct ChoiceRecorder : public SxPopoverComboBoxCallback
{
    std::vector<int> chosen;
    void popoverItemChosen (SxPopoverComboBox*, int index) override { chosen.push_back (index); }
};

// The host is declared first and so destroyed last, after the anchor that sits in its main
// component. Tests declare their list after the fixture, so the list goes before anything it
// points to.
struct PopoverFixture
{
    ComponentModalHost host;
    juce::Component anchor;
    ChoiceRecorder recorder;

    PopoverFixture()
    {
        host.main.addAndMakeVisible (anchor);
        anchor.setBounds (380, 20, 40, 30);
    }
};
} // namespace

class SxPopoverComboBoxTest : public GuiTest {};

TEST_F (SxPopoverComboBoxTest, ListHeightIsCappedAndALongListScrolls)
{
    struct Case
    {
        int items;
        int maximumHeight;
        int expectedHeight;
        bool scrolls;
    };
    // Rows are 35 high. Twenty need 700 and are capped at 200, so they scroll; three need 105,
    // which fits under the cap.
    const Case cases[] = { { 20, 200, 200, true }, { 3, 200, 105, false } };

    for (const auto& c : cases)
    {
        PopoverFixture f;
        SxPopoverComboBox list ("sortPopover", 180, c.maximumHeight, true);
        for (int i = 0; i < c.items; ++i)
            list.addItem ("Item " + juce::String (i));

        list.showPopup (&f.anchor);
        auto* scroller = list.getScroller();
        ASSERT_NE (scroller, nullptr);
        EXPECT_EQ (scroller->getHeight(), c.expectedHeight) << c.items;
        ASSERT_NE (scroller->getViewedComponent(), nullptr);
        EXPECT_EQ (scroller->getViewedComponent()->getHeight(), c.items * 35);

        // The viewport limits the position to what the content allows: the long list can move up
        // to 700 - 200 = 500, so 400 is accepted, while the short list stays at 0.
        scroller->setViewPosition (0, 400);
        EXPECT_EQ (scroller->getViewPositionY() > 0, c.scrolls) << c.items;
        EXPECT_EQ (list.getCallOutBox()->getParentComponent(), &f.host.main);
        EXPECT_TRUE (list.getCallOutBox()->isCurrentlyModal (false));
        EXPECT_FALSE (f.host.controlsEnabled);
        list.closePopup();
        EXPECT_TRUE (f.host.controlsEnabled);
    }
}

TEST_F (SxPopoverComboBoxTest, ChoosingAnItemReportsItsIndexAndCloses)
{
    PopoverFixture f;
    SxPopoverComboBox list ("sortPopover", 180, 200, true);
    list.setCallback (&f.recorder);
    for (const auto* text : { "Name", "Date", "Rating" })
        list.addItem (text);

    list.showPopup (&f.anchor);
    auto* item = list.getItemButton (2);
    ASSERT_NE (item, nullptr);
    // The third item starts at 2 * 35 = 70 and is 32 high, which leaves 3 pixels before the next
    // row.
    EXPECT_EQ (item->getBounds(), juce::Rectangle<int> (0, 70, 180, 32));

    auto* inner = list.getScroller()->getViewedComponent();
    // The point is in the coordinates of the scrolled content: half of 180 across, and 70 + 32 / 2
    // = 86 down.
    SimulatedMouse (*inner).click ({ 90, 86 }); // the label over the item lets the click through

    EXPECT_EQ (f.recorder.chosen, std::vector<int> { 2 });
    EXPECT_FALSE (list.isPopupShowing());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE (f.host.controlsEnabled);
}

TEST_F (SxPopoverComboBoxTest, AClickOutsideClosesWithoutAChoice)
{
    PopoverFixture f;
    SxPopoverComboBox list ("sortPopover", 180, 200, false);
    list.setCallback (&f.recorder);
    list.addItem ("Name");
    list.showPopup (&f.anchor);

    // JUCE calls this on a modal component when input lands outside it, so the outside click needs
    // no simulated mouse.
    list.getCallOutBox()->inputAttemptWhenModal();

    EXPECT_TRUE (f.recorder.chosen.empty());
    EXPECT_FALSE (list.isPopupShowing());
    EXPECT_TRUE (f.host.controlsEnabled);

    // The list can be shown again afterwards.
    list.showPopup (&f.anchor);
    EXPECT_TRUE (list.isPopupShowing());
}

TEST_F (SxPopoverComboBoxTest, SetItemEnabledAffectsEveryItemOfThatText)
{
    SxPopoverComboBox list ("list", 180, 200, true);
    for (const auto* text : { "A", "B", "A" })
        list.addItem (text);

    // Items are matched by text, so both "A" entries change and "B" doesn't. An index past the end
    // gives a null button.
    list.setItemEnabled ("A", false);
    EXPECT_FALSE (list.getItemButton (0)->isEnabled());
    EXPECT_TRUE (list.getItemButton (1)->isEnabled());
    EXPECT_FALSE (list.getItemButton (2)->isEnabled());
    EXPECT_EQ (list.getItemButton (3), nullptr);
}

class SxCallOutBoxTest : public GuiTest {};

TEST_F (SxCallOutBoxTest, EscapeDismissesOnceUnlessTheHostIsBusy)
{
    struct BusyHost : public ComponentModalHost
    {
        bool busy = false;
        bool isBusyWithModalOperation() const override { return busy; }
    };

    // A busy host still lets the box record the dismissal and use up the key, but the box stays
    // modal and visible and its callback isn't called.
    for (const bool busy : { false, true })
    {
        BusyHost host;
        host.busy = busy;
        juce::Component content;
        content.setSize (100, 100);
        quillet::test::ChangeCounter counter;
        SxCallOutBox box (content, { 10, 10, 20, 20 }, &host.main);
        box.dismissCallback = &counter;
        box.showModally();

        EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        // A second way of dismissing the same box must not raise the callback count to 2.
        box.inputAttemptWhenModal();

        EXPECT_TRUE (box.wasDismissed());
        EXPECT_EQ (counter.count, busy ? 0 : 1) << busy;
        EXPECT_EQ (box.isCurrentlyModal (false), busy);
        EXPECT_EQ (box.isVisible(), busy);

        // The busy case left the box modal, so the host takes it down before the box and its
        // content go out of scope.
        if (busy)
            host.dismissModalPanel (&box);
    }
}

TEST_F (SxCallOutBoxTest, DocumentClicksPassOnlyWhenAllowed)
{
    quillet::test::ComponentModalHost host;
    juce::Component view, toolBar, viewChild;
    host.main.addAndMakeVisible (view);
    host.main.addAndMakeVisible (toolBar);
    view.addAndMakeVisible (viewChild);
    host.documentView = &view;

    juce::Component content;
    content.setSize (50, 50);
    SxCallOutBox box (content, { 10, 10, 20, 20 }, &host.main);

    // Document clicks are blocked until the flag is set. Then the document view and its children
    // pass, while a sibling such as the tool bar stays blocked.
    EXPECT_FALSE (box.canModalEventBeSentToComponent (&view));
    box.allowDocumentClicks = true;
    EXPECT_TRUE (box.canModalEventBeSentToComponent (&view));
    EXPECT_TRUE (box.canModalEventBeSentToComponent (&viewChild));
    EXPECT_FALSE (box.canModalEventBeSentToComponent (&toolBar));
}
