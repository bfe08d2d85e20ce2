/*
 * Stacks owned components in a column and wraps pairs and triples in a row component that counts
 * as one item. Adding only stores the item, hidden and sized to the column, and reports it through
 * onItemAdded; layoutItems() later makes it a child, shows it and writes its position as a bounds
 * text. Adding therefore needs a layoutItems() call afterwards, while removeItem() makes that call
 * itself.
 */
#include "ui/SxLayoutController.h"

#include "ui/SxBoundsText.h"
#include "ui/SxLayoutComponent.h"

#include <algorithm>

SxLayoutControllerCombinedComponent::SxLayoutControllerCombinedComponent() : SxComponent ({}) {}

SxLayoutControllerCombinedComponent::~SxLayoutControllerCombinedComponent()
{
    // Detaches the parts before the unique_ptrs delete them.
    removeAllChildren();
}

void SxLayoutControllerCombinedComponent::addPart (juce::Component* part, const juce::String& boundsText)
{
    if (part == nullptr)
        return;

    parts.emplace_back (part);
    partPointers.push_back (part);
    addAndMakeVisible (part, -1);
    SxBoundsText::apply (*part, boundsText);
}

void SxLayoutControllerCombinedComponent::updateFromModel()
{
    for (auto* part : partPointers)
        if (auto* updater = dynamic_cast<SxUpdateComponent*> (part))
            updater->updateFromModel();
}

SxLayoutController::SxLayoutController (int itemSpacing) : spacing (itemSpacing) {}

SxLayoutController::~SxLayoutController()
{
    removeAllChildren();
    items.clear();
}

SxLayoutController::Item* SxLayoutController::find (const juce::Component* item) noexcept
{
    for (auto& i : items)
        if (i.component.get() == item)
            return &i;
    return nullptr;
}

bool SxLayoutController::containsItem (const juce::Component* item) const noexcept
{
    return std::any_of (items.begin(), items.end(), [item] (const Item& i) { return i.component.get() == item; });
}

juce::Component* SxLayoutController::getItem (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) items.size()) ? items[(size_t) index].component.get() : nullptr;
}

void SxLayoutController::append (std::unique_ptr<juce::Component> component, bool keepOwnBounds)
{
    auto& c = *component;
    c.setVisible (false); // shown once laid out
    if (c.getWidth() != getWidth())
        c.setSize (getWidth(), c.getHeight());
    if (c.getHeight() == 0)
        c.setSize (c.getWidth(), defaultItemHeight);

    Item item;
    item.component = std::move (component);
    item.keepOwnBounds = keepOwnBounds;
    items.push_back (std::move (item));
}

void SxLayoutController::addItem (juce::Component* item, bool keepOwnBounds)
{
    // A refused item is not taken over; one already in the column keeps its place and its record.
    if (item == nullptr || containsItem (item))
        return;

    append (std::unique_ptr<juce::Component> (item), keepOwnBounds);
    if (onItemAdded)
        onItemAdded (*item);
}

void SxLayoutController::addItemPair (juce::Component* left, juce::Component* right, bool keepOwnBounds)
{
    if (left == nullptr || right == nullptr)
        return;

    auto row = std::make_unique<SxLayoutControllerCombinedComponent>();
    row->setSize (SxLayoutControllerCombinedComponent::rowWidth, std::max (left->getHeight(), right->getHeight()));
    // In a row 260 px wide the left part spans 0 to 125 and the right one 135 to 260, which leaves
    // a gap of 10 px.
    row->addPart (left, SxBoundsText::format ("0, 0, left + (parent.width/2) - 5, top + %d", { left->getHeight() }));
    row->addPart (right, SxBoundsText::format ("(parent.width/2) + 5, 0, left + parent.width - left, top + %d",
                                               { right->getHeight() }));
    // Needed because row is empty after the move. The callback gets the wrapper once, and the
    // receiver reaches the parts through getParts().
    auto* wrapper = row.get();
    append (std::move (row), keepOwnBounds);
    if (onItemAdded)
        onItemAdded (*wrapper);
}

void SxLayoutController::addItemTriple (juce::Component* a, juce::Component* b, juce::Component* c, bool keepOwnBounds)
{
    if (a == nullptr || b == nullptr || c == nullptr)
        return;

    auto row = std::make_unique<SxLayoutControllerCombinedComponent>();
    row->setSize (SxLayoutControllerCombinedComponent::rowWidth, 10 + 34);
    // In a row 300 px wide the parts span 0 to 105, 105 to 200 and 200 to 300.
    row->addPart (a, "0, 10, left + parent.width - (parent.width / 3 * 2) + 5, top + 34");
    row->addPart (b, "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top +\t34");
    row->addPart (c, "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    auto* wrapper = row.get();
    append (std::move (row), keepOwnBounds);
    if (onItemAdded)
        onItemAdded (*wrapper);
}

void SxLayoutController::removeItem (juce::Component* item)
{
    auto it = std::find_if (items.begin(), items.end(), [item] (const Item& i)
    {
        if (i.component.get() == item)
            return true;
        // A part stands for its whole row, so its neighbours are deleted with it.
        auto* row = dynamic_cast<SxLayoutControllerCombinedComponent*> (i.component.get());
        return row != nullptr && std::count (row->getParts().begin(), row->getParts().end(), item) > 0;
    });
    if (it == items.end())
        return;

    // Leaves items first but is deleted last: the callback still gets a live component, while
    // containsItem() no longer reports it.
    auto removed = std::move (it->component);
    items.erase (it);
    if (onItemRemoved)
        onItemRemoved (*removed);
    removeChildComponent (removed.get());
    removed.reset();
    layoutItems();
}

void SxLayoutController::setItemSpacing (juce::Component* item, int above, int below)
{
    // Matches an item or a row wrapper; for a part inside a row nothing happens. The values take
    // effect at the next layoutItems().
    if (auto* i = find (item))
    {
        i->extraAbove = above;
        i->extraBelow = below;
    }
}

int SxLayoutController::layoutItems()
{
    // Children that are no longer items (removed elsewhere) leave the column.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (! containsItem (getChildComponent (i)))
            removeChildComponent (i);

    // With a top margin of 10, spacing 6 and two items 45 and 34 high, the items sit at 10 and 61
    // and the content height is 95. An empty column reports just the top margin.
    int y = topMargin;
    const Item* previous = nullptr;

    for (auto& item : items)
    {
        auto& c = *item.component;
        if (c.getParentComponent() != this)
            addChildComponent (c);
        c.setVisible (true);

        // A hidden row (alpha 0) takes no space.
        if (c.getAlpha() == 0.0f)
            continue;

        // Spacing goes between shown items, so the last one's extraBelow is not counted and a
        // skipped row adds none of its own.
        if (previous != nullptr)
            y += previous->extraBelow + spacing;
        y += item.extraAbove;

        int height = c.getHeight() > 0 ? c.getHeight() : defaultItemHeight;
        // A nested column gets the content height from its own last layout, not its current
        // component height.
        if (auto* nested = dynamic_cast<SxLayoutComponent*> (&c))
            height = nested->getContentHeight();
        else if (auto* nestedController = dynamic_cast<SxLayoutController*> (&c))
            height = nestedController->getContentHeight();

        const auto terms = SxBoundsText::splitTerms (SxBoundsText::getText (c));
        // At y 61, "5, 0, left + 190, top + 23" becomes "5, 61, left + 190, top + 23". A text
        // without exactly four terms falls back to the full-width placement.
        if (item.keepOwnBounds && terms.size() == 4)
            SxBoundsText::apply (c, terms[0] + ", " + juce::String (y) + ", " + terms[2] + ", " + terms[3]);
        else
            SxBoundsText::apply (c, SxBoundsText::format ("0, %d, left + parent.width, top + %d", { y, height }));

        // The height is read back after the bounds are applied, because a kept bounds text may set
        // one that differs from height.
        y += c.getHeight();
        previous = &item;
    }

    // Stored before setSize() so that code run by the resize already reads the new height.
    contentHeight = y;
    if (getHeight() != contentHeight)
        setSize (getWidth(), contentHeight);
    return contentHeight;
}
