// A tab page of a layer's panel: it owns and stacks its controls, keeps them
// in its update registry, and carries the tab button the tab bar shows.
#include "tests/ui/UiTestSupport.h"
#include "ui/SxMainTabComponent.h"
#include "ui/SxMainTabComponentCallback.h"

using quillet::test::GuiTest;

namespace
{
/** A row that counts its updates and its own deletion. */
class CountingRow : public SxComponent
{
public:
    CountingRow (int height, int* deletions) : SxComponent ("row"), deleted (deletions) { setSize (10, height); }
    ~CountingRow() override
    {
        if (deleted != nullptr)
            ++*deleted;
    }
    void updateFromModel() override { ++updates; }

    int updates = 0;
    int* deleted;
};

class PageListener : public SxMainTabComponentCallback
{
public:
    void tabPageShown (SxMainTabComponent* page) override { shown.push_back (page); }
    std::vector<SxMainTabComponent*> shown;
};

class MainTabPage : public GuiTest
{
};
} // namespace

TEST_F (MainTabPage, ItemsStackTopToBottomAndHiddenRowsTakeNoSpace)
{
    struct Case
    {
        bool fullWidth;
        int expectedX;
        int expectedWidth;
    };
    for (const auto& c : { Case { true, 0, 256 }, Case { false, 5, 243 } })
    {
        SCOPED_TRACE (c.fullWidth);
        SxMainTabComponent page (c.fullWidth, true, 6);
        page.setSize (256, 1000);

        auto* first = new CountingRow (30, nullptr);
        auto* hidden = new CountingRow (40, nullptr);
        auto* unsized = new CountingRow (0, nullptr);
        hidden->setAlpha (0.0f);
        page.addItem (first);
        page.addItem (hidden);
        page.addItem (unsized);

        // Items sit in the page's column, inside its scroller.
        auto onPage = [&page] (juce::Component* item) { return page.getLocalArea (item->getParentComponent(), item->getBounds()); };
        EXPECT_EQ (onPage (first), juce::Rectangle<int> (c.expectedX, 10, c.expectedWidth, 30));
        EXPECT_EQ (onPage (unsized), juce::Rectangle<int> (c.expectedX, 46, c.expectedWidth, 45));
        EXPECT_EQ (page.layoutItems(), 91);
    }
}

TEST_F (MainTabPage, ThePageOwnsItsItemsAndUpdatesThem)
{
    int deletions = 0;
    {
        SxMainTabComponent page (false, true);
        auto* kept = new CountingRow (20, &deletions);
        auto* removed = new CountingRow (20, &deletions);
        page.addItem (kept);
        page.addItem (kept);
        page.addItem (removed);
        EXPECT_EQ (page.getItemCount(), 2);

        page.updateFromModel();
        EXPECT_EQ (kept->updates, 1);

        page.controlChanged (kept);
        EXPECT_EQ (kept->updates, 2);

        page.removeItem (removed);
        EXPECT_EQ (deletions, 1);
        EXPECT_EQ (page.getItemCount(), 1);
    }
    EXPECT_EQ (deletions, 2);
}

TEST_F (MainTabPage, TheNameIsAlsoTheTabButtonsCaption)
{
    SxMainTabComponent page (false, true);
    page.setName ("Adjust");
    EXPECT_EQ (page.getTabName(), "Adjust");
    EXPECT_EQ (page.getName(), "Adjust");
    EXPECT_EQ (page.getTabButton().getButtonText(), "Adjust");
    EXPECT_EQ (page.getTabButton().getName(), "SxHomeTabButton");
}

TEST_F (MainTabPage, TheTabButtonIsHalfTheNormalImageAndRemadeWithNewImages)
{
    SxMainTabComponent page (false, true);
    const auto& defaultImage = page.getNormalTabImage();
    EXPECT_EQ (page.getTabButton().getWidth(), defaultImage.getWidth() / 2);

    page.setName ("1");
    const juce::Image normal (juce::Image::ARGB, 80, 40, true);
    const juce::Image other (juce::Image::ARGB, 80, 40, true);
    page.setTabImages (normal, other, other);
    EXPECT_EQ (page.getTabButton().getBounds().getWidth(), 40);
    EXPECT_EQ (page.getTabButton().getHeight(), 20);
    EXPECT_EQ (page.getTabButton().getButtonText(), "1");
    EXPECT_EQ (page.getSelectedTabImage(), other);
}

TEST_F (MainTabPage, ShowingThePageTellsItsListener)
{
    SxMainTabComponent page (false, true);
    page.notifyShown();

    PageListener listener;
    page.setPageCallback (&listener);
    page.notifyShown();
    ASSERT_EQ (listener.shown.size(), 1u);
    EXPECT_EQ (listener.shown[0], &page);
}
