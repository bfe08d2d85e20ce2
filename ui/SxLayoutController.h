#pragma once

#include "ui/SxComponent.h"

#include <memory>
#include <vector>

/** Stacks components in a column, top to bottom, as wide as itself.

    Items are owned by the controller. Each keeps its own record (extra space
    above and below, whether it keeps its own bounds text); the record goes
    with the item when it is removed. An item whose alpha is 0 takes no
    space; a nested column counts with its own content height; the content
    height ends at the last item's bottom. */
class SxLayoutController : public juce::Component,
                           public juce::MultiTimer
{
public:
    explicit SxLayoutController (int spacing = 6);
    ~SxLayoutController() override;

    /** Takes the item over and appends it; an item of height 0 gets 45.
        keepOwnBounds keeps the item's bounds text and only moves its top. */
    void addItem (juce::Component* item, bool keepOwnBounds = false);
    /** Two items side by side in one row. */
    void addItemPair (juce::Component* left, juce::Component* right, bool keepOwnBounds = false);
    /** Three items in equal columns in one row. */
    void addItemTriple (juce::Component* a, juce::Component* b, juce::Component* c, bool keepOwnBounds = false);
    /** Removes and deletes the item (or the row holding it). */
    void removeItem (juce::Component* item);

    /** Extra space above and below the item (0 at first). */
    void setItemSpacing (juce::Component* item, int above, int below);

    /** Places every item; returns the content height. */
    int layoutItems();
    int getContentHeight() const noexcept { return contentHeight; }

    int getItemCount() const noexcept { return (int) items.size(); }
    /** The item at the index (a row wrapper for pairs and triples). */
    juce::Component* getItem (int index) const noexcept;
    bool containsItem (const juce::Component* item) const noexcept;

    void setTopMargin (int margin) noexcept { topMargin = margin; }
    int getTopMargin() const noexcept { return topMargin; }
    int getSpacing() const noexcept { return spacing; }

    /** Called with each item added (and each member of a row), so the owner
        can register it for updates; and with each item about to go. */
    std::function<void (juce::Component&)> onItemAdded, onItemRemoved;

    void timerCallback (int) override {}

    static constexpr int defaultItemHeight = 45;
    static constexpr int animationMs = 300;

private:
    struct Item
    {
        std::unique_ptr<juce::Component> component;
        int extraAbove = 0;
        int extraBelow = 0;
        bool keepOwnBounds = false;
    };

    Item* find (const juce::Component* item) noexcept;
    void append (std::unique_ptr<juce::Component> component, bool keepOwnBounds);

    std::vector<Item> items;
    const int spacing;
    int topMargin = 0;
    int contentHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLayoutController)
};

/** The row that holds a pair or a triple of items side by side; it owns
    them and forwards updateFromModel to them. */
class SxLayoutControllerCombinedComponent : public SxComponent
{
public:
    SxLayoutControllerCombinedComponent();
    ~SxLayoutControllerCombinedComponent() override;

    void addPart (juce::Component* part, const juce::String& boundsText);
    const std::vector<juce::Component*>& getParts() const noexcept { return partPointers; }

    void updateFromModel() override;

    static constexpr int rowWidth = 253;

private:
    std::vector<std::unique_ptr<juce::Component>> parts;
    std::vector<juce::Component*> partPointers;
};
