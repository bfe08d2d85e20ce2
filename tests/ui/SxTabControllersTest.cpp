// Tab row, page stack and tool row: one page shows no row, only the shown
// page takes clicks, the user's page becomes the layer's preferred one, and
// a disabled tool row takes no click.
#include "tests/ui/ControlTestSupport.h"
#include "tests/ui/GallerySupport.h"
#include "ui/SxLayerPanelCallback.h"
#include "ui/SxMainTabComponent.h"
#include "ui/SxMainTabController.h"
#include "ui/SxTabSegmentController.h"
#include "ui/SxToolCallback.h"
#include "ui/SxToolRowCallback.h"
#include "ui/SxToolRowItem.h"
#include "ui/SxToolTabController.h"

using namespace quillet::test;

namespace
{
/** A row that counts the clicks it takes. */
class ClickRow : public SxComponent
{
public:
    ClickRow() : SxComponent ("clickRow") { setSize (200, 40); }
    void mouseDown (const juce::MouseEvent&) override { ++clicks; }
    int clicks = 0;
};

/** A layer as the page stack and the tool row see it. */
class PanelLayer : public SxLayerPanelCallback
{
public:
    void setPreferredTab (int index) override { preferredTab = index; }
    juce::Array<SxToolRowItem*> getPanelTools() const override { return tools; }
    SxToolRowItem* getPanelCurrentTool() const override { return current; }

    int preferredTab = -1;
    juce::Array<SxToolRowItem*> tools;
    SxToolRowItem* current = nullptr;
};

// The fixture owns the pages through `ownedPages`; the stack gets plain pointers. `rows` keeps
// each page's click counter within reach, under the same index as its page.
class TabsTest : public GuiTest
{
protected:
    juce::Component window;
    SxTabSegmentController bar;
    SxMainTabController pages;
    std::vector<std::unique_ptr<SxMainTabComponent>> ownedPages;
    std::vector<ClickRow*> rows;

    void SetUp() override
    {
        window.setSize (300, 400);
        window.addAndMakeVisible (bar);
        bar.setBounds (0, 0, 300, 30);
        window.addAndMakeVisible (pages);
        pages.setBounds (0, 30, 300, 370);
        // The bar is connected before any page is added, so that each added page gets its button
        // there.
        pages.setTabBar (&bar);
    }

    void addPages (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto page = std::make_unique<SxMainTabComponent> (false, true);
            page->setName (juce::String (i));
            auto* r = new ClickRow();
            page->addItem (r);
            rows.push_back (r);
            pages.addTab (page.get());
            // Moving the unique_ptr doesn't move the page itself, so the pointer given to the
            // stack stays valid.
            ownedPages.push_back (std::move (page));
        }
        bar.layoutButtons();
    }

    // Takes the pages out of the stack while they still exist; `ownedPages` deletes them
    // afterwards.
    void TearDown() override { pages.clearTabs(); }
};
} // namespace

TEST_F (TabsTest, OnePageShowsNoTabRow)
{
    addPages (1);
    ASSERT_NE (bar.getInnerComponent(), nullptr);
    EXPECT_FALSE (bar.getInnerComponent()->isVisible());
    EXPECT_EQ (pages.getSelectedIndex(), 0);
    EXPECT_FLOAT_EQ (ownedPages[0]->getAlpha(), 1.0f);
}

TEST_F (TabsTest, OnlyTheShownPageTakesClicksAndTabClicksSetThePreferredTab)
{
    PanelLayer layer;
    pages.setLayer (&layer);
    addPages (2);
    ASSERT_TRUE (bar.getInnerComponent()->isVisible());
    EXPECT_EQ (pages.getSelectedIndex(), 0);
    EXPECT_EQ (layer.preferredTab, -1) << "the first selection is not the user's";

    SimulatedMouse mouse (window);
    const auto rowCentre = window.getLocalArea (rows[0], rows[0]->getLocalBounds()).getCentre();
    mouse.click (rowCentre);
    EXPECT_EQ (rows[0]->clicks, 1);
    EXPECT_EQ (rows[1]->clicks, 0) << "the hidden page on top took the click";

    auto* secondTab = bar.getButton (1);
    mouse.click (window.getLocalArea (secondTab, secondTab->getLocalBounds()).getCentre());
    EXPECT_EQ (pages.getSelectedIndex(), 1);
    EXPECT_EQ (layer.preferredTab, 1);
    EXPECT_FLOAT_EQ (ownedPages[0]->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ (ownedPages[1]->getAlpha(), 1.0f);
    bool takesClicks = true, childrenTakeClicks = true;
    secondTab->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks) << "the selected tab takes no clicks";

    mouse.click (rowCentre);
    EXPECT_EQ (rows[0]->clicks, 1);
    EXPECT_EQ (rows[1]->clicks, 1);
    pages.setLayer (nullptr);
}

namespace
{
/** A tool as the row sees it: a button and an option panel. */
class RowTool : public SxToolRowItem
{
public:
    explicit RowTool (const juce::String& name) : button (name) {}

    juce::Component& getToolButton() noexcept override { return button; }
    bool isActive() const noexcept override { return active; }
    void setToolCallback (SxToolCallback* newCallback) noexcept override { callback = newCallback; }
    SxToolCallback* getToolCallback() const noexcept override { return callback; }
    SxComponent& getOptionPanel() noexcept override { return panel; }
    void refreshOptions() override {}

    void setActive (bool shouldBeActive)
    {
        active = shouldBeActive;
        if (callback != nullptr)
            callback->toolActiveChanged (this, active);
    }

    juce::TextButton button;
    SxComponent panel { "toolUIComponent" };
    SxToolCallback* callback = nullptr;
    bool active = false;
};

/** The holder of the current tool, as the main component plays it. */
class Holder : public SxToolRowCallback
{
public:
    juce::Array<SxToolRowItem*> getSharedRowTools() override { return { pan }; }
    SxToolRowItem* getPanRowTool() override { return pan; }
    SxToolRowItem* getCurrentRowTool() override { return current; }
    void setCurrentRowTool (SxToolRowItem* tool) override
    {
        if (current != nullptr && current != tool)
            static_cast<RowTool*> (current)->setActive (false);
        current = tool;
        if (tool != nullptr)
            static_cast<RowTool*> (tool)->setActive (true);
    }

    SxToolRowItem* pan = nullptr;
    SxToolRowItem* current = nullptr;
};

class Selection : public SxLayerSelectionCallback
{
public:
    SxLayerPanelCallback* getSoleSelectedPanel() const override { return sole; }
    SxLayerPanelCallback* sole = nullptr;
};
} // namespace

TEST (ToolRow, ShowsSharedThenLayerToolsAndBlocksClicksWhenDisabled)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Holder holder;
    RowTool pan ("panTool"), brush ("brushTool");
    holder.pan = &pan;

    Selection manager;
    PanelLayer layer;
    layer.tools.add (&brush);
    manager.sole = &layer;

    juce::Component window;
    window.setSize (600, 30);
    SxToolTabController toolRow (&manager);
    toolRow.setToolOwner (&holder);
    window.addAndMakeVisible (toolRow);
    toolRow.setBounds (0, 0, 600, 30);
    toolRow.rebuildTools (true, true);

    ASSERT_EQ (toolRow.getShownTools(), juce::Array<SxToolRowItem*> ({ &pan, &brush }));
    EXPECT_EQ (pan.button.getBounds(), juce::Rectangle<int> (0, 3, 24, 24));
    EXPECT_EQ (brush.button.getX(), 39);
    EXPECT_EQ (toolRow.getOptionsComponent().getX(), 78 + 23);
    EXPECT_EQ (toolRow.getCurrentTool(), &pan) << "no layer tool current: the pan tool";
    EXPECT_EQ (holder.current, &pan) << "the row makes it current through the owner it was given";
    EXPECT_EQ (pan.panel.getParentComponent(), &toolRow.getOptionsComponent());

    SimulatedMouse mouse (window);
    toolRow.setEnabled (false);
    ASSERT_NE (toolRow.getBlockingComponent(), nullptr);
    EXPECT_EQ (mouse.targetAt ({ 45, 10 }), toolRow.getBlockingComponent());

    toolRow.setEnabled (true);
    EXPECT_EQ (toolRow.getBlockingComponent(), nullptr);
    EXPECT_EQ (mouse.targetAt ({ 45, 10 }), &brush.button);

    brush.setActive (true);
    EXPECT_EQ (toolRow.getCurrentTool(), &brush) << "a shown tool that turns active becomes the row's";
    EXPECT_EQ (brush.panel.getParentComponent(), &toolRow.getOptionsComponent());
    brush.setActive (false);

    layer.current = &brush;
    toolRow.rebuildTools (true, true);
    EXPECT_EQ (holder.current, &brush) << "the selected layer's current tool becomes current";

    toolRow.rebuildTools (false, false);
    EXPECT_EQ (toolRow.getShownTools(), juce::Array<SxToolRowItem*> ({ &pan }));
    EXPECT_FALSE (toolRow.getOptionsComponent().isVisible());
    window.removeAllChildren();
    toolRow.rebuildTools (false, false);
    toolRow.removeAllChildren();
    holder.setCurrentRowTool (nullptr);
}

TEST_F (TabsTest, PagesDeletedByTheirLayerFirstAreForgotten)
{
    addPages (2);
    ownedPages[1].reset(); // the layer dropped its controls before the panel was cleared
    // The slot stays but gives null, and selecting it below is ignored, so page 0 remains
    // selected.
    EXPECT_EQ (pages.getTab (1), nullptr);
    pages.selectTab (1, true);
    EXPECT_EQ (pages.getSelectedIndex(), 0);
    pages.clearTabs();
    // Clearing also removes the button of the page that was already deleted.
    EXPECT_EQ (bar.getButtonCount(), 0);
}
