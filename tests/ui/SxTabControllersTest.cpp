// Tab row, page stack and tool row: one page shows no row, only the shown
// page takes clicks, the user's page becomes the layer's preferred one, and
// a disabled tool row takes no click.
#include "layers/LayerManager.h"
#include "layers/tools/SxTool.h"
#include "layers/tools/SxToolOwnerCallback.h"
#include "tests/layers/LayerTestSupport.h"
#include "tests/ui/ControlTestSupport.h"
#include "tests/ui/GallerySupport.h"
#include "ui/SxMainTabComponent.h"
#include "ui/SxMainTabController.h"
#include "ui/SxTabSegmentController.h"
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
    CountingLayer layer;
    pages.setLayer (&layer);
    addPages (2);
    ASSERT_TRUE (bar.getInnerComponent()->isVisible());
    EXPECT_EQ (pages.getSelectedIndex(), 0);
    EXPECT_EQ (layer.getPreferredTab(), 0) << "the first selection is not the user's";

    SimulatedMouse mouse (window);
    // Both pages put their row in the same place, so this one point serves for either page and
    // only the shown one may count the click.
    const auto rowCentre = window.getLocalArea (rows[0], rows[0]->getLocalBounds()).getCentre();
    mouse.click (rowCentre);
    EXPECT_EQ (rows[0]->clicks, 1);
    EXPECT_EQ (rows[1]->clicks, 0) << "the hidden page on top took the click";

    auto* secondTab = bar.getButton (1);
    mouse.click (window.getLocalArea (secondTab, secondTab->getLocalBounds()).getCentre());
    EXPECT_EQ (pages.getSelectedIndex(), 1);
    EXPECT_EQ (layer.getPreferredTab(), 1);
    // A page is hidden by its opacity. JUCE still sends clicks to a component with alpha 0, so the
    // stack has to turn them away separately, which the click counts check.
    EXPECT_FLOAT_EQ (ownedPages[0]->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ (ownedPages[1]->getAlpha(), 1.0f);
    // Both flags start as true, so the check below passes only if the call writes false.
    bool takesClicks = true, childrenTakeClicks = true;
    secondTab->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks) << "the selected tab takes no clicks";

    mouse.click (rowCentre);
    EXPECT_EQ (rows[0]->clicks, 1);
    EXPECT_EQ (rows[1]->clicks, 1);
    // The layer is local to this test while the stack belongs to the fixture, so the stack lets go
    // of it before it is destroyed.
    pages.setLayer (nullptr);
}

namespace
{
// Stands in as the tool owner, registered as the shared instance for as long as it lives. It has
// to exist before the tool row is built and outlast it.
class Holder : public SxToolOwnerCallback
{
public:
    Holder() { setInstance (this); }
    ~Holder() override { setInstance (nullptr); }
    SxTool* getCurrentTool() override { return current; }
    void setCurrentTool (SxTool* tool) override
    {
        // The old tool is deactivated before the new one is activated, and skipped when both are
        // the same, so choosing the current tool again doesn't switch it off in between.
        if (current != nullptr && current != tool)
            current->setActive (false);
        current = tool;
        if (tool != nullptr)
            tool->setActive (true);
    }
    SxTool* getPanTool() override { return pan; }
    juce::Array<SxTool*> getGlobalTools() override { return { pan }; }

    SxTool* pan = nullptr;
    SxTool* current = nullptr;
};

juce::Image face()
{
    juce::Image image (juce::Image::ARGB, 48, 48, true);
    image.clear (image.getBounds(), juce::Colours::grey);
    return image;
}
} // namespace

TEST (ToolRow, ShowsSharedThenLayerToolsAndBlocksClicksWhenDisabled)
{
    // This test has no fixture to start JUCE, so the initialiser comes first and is destroyed
    // last, after every component.
    juce::ScopedJuceInitialiser_GUI gui;
    Holder holder;
    auto pan = std::make_unique<SxTool> ("panTool", face(), face(), face());
    holder.pan = pan.get();

    LayerManager manager;
    auto* layer = new CountingLayer();
    manager.addLayer (layer);
    manager.selectLayer (layer, true);
    auto* brush = new SxTool ("brushTool", face(), face(), face());
    layer->addTool (brush, false);

    juce::Component window;
    window.setSize (600, 30);
    SxToolTabController toolRow (&manager);
    window.addAndMakeVisible (toolRow);
    toolRow.setBounds (0, 0, 600, 30);
    toolRow.rebuildTools (true, true);

    ASSERT_EQ (toolRow.getShownTools(), juce::Array<SxTool*> ({ pan.get(), brush }));
    // A tool is 24 square, centred in the height of 30 at (30 - 24) / 2 = 3. Each takes 39 across,
    // so the brush starts at 39 and the options at 2 * 39 + 23 = 101.
    EXPECT_EQ (pan->getBounds(), juce::Rectangle<int> (0, 3, 24, 24));
    EXPECT_EQ (brush->getX(), 39);
    EXPECT_EQ (toolRow.getOptionsComponent().getX(), 78 + 23);
    EXPECT_EQ (toolRow.getCurrentTool(), pan.get()) << "no layer tool current: the pan tool";
    EXPECT_EQ (holder.current, pan.get());

    SimulatedMouse mouse (window);
    toolRow.setEnabled (false);
    ASSERT_NE (toolRow.getBlockingComponent(), nullptr);
    // The point lies inside the brush, which spans 39 to 63. While the row is disabled a component
    // on top takes the click, and enabling the row removes it.
    EXPECT_EQ (mouse.targetAt ({ 45, 10 }), toolRow.getBlockingComponent());

    toolRow.setEnabled (true);
    EXPECT_EQ (toolRow.getBlockingComponent(), nullptr);
    EXPECT_EQ (mouse.targetAt ({ 45, 10 }), brush);

    // Rebuilt with both flags off, the row keeps the shared pan tool but drops the layer's brush
    // and hides the options.
    toolRow.rebuildTools (false, false);
    EXPECT_EQ (toolRow.getShownTools(), juce::Array<SxTool*> ({ pan.get() }));
    EXPECT_FALSE (toolRow.getOptionsComponent().isVisible());
    window.removeAllChildren();
    toolRow.rebuildTools (false, false);
    toolRow.removeAllChildren();
    // Deactivates the current tool and clears the pointer while the pan tool still exists.
    holder.setCurrentTool (nullptr);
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
