#pragma once

#include "ui/EaseComponentAnimator.h"
#include "ui/SxComponent.h"
#include "ui/SxLayoutController.h"

#include <memory>
#include <vector>

class SxScroller;

/** The container of a column of controls and the owner of their update
    registry.

    Every child added that is an SxUpdateComponent joins the registry, in the
    order of adding (adding the same child twice lists it twice); removing a
    child takes all of its entries out, and a child that is deleted drops out
    by itself because the registry only watches, never owns. updateFromModel()
    updates the registered children in registration order; children that are
    no SxUpdateComponent are never updated.

    The column: a scroller ("SxLayoutComponentScroller", a vertical bar 10 px
    thick only when scrollable) holds "SxLayoutComponentScrollerInsideComponent"
    (as wide as the scroller, or 8 px narrower unless fullWidth), which holds
    the SxLayoutController (full width, or 13 px narrower at x 5) whose items
    are this component's column. */
class SxLayoutComponent : public SxComponent
{
public:
    SxLayoutComponent (bool fullWidth, bool scrollable, int spacing = 6);
    ~SxLayoutComponent() override;

    // The column (items are owned by the controller and join the registry).
    void addItem (juce::Component* item, bool keepOwnBounds = false);
    void addItemPair (juce::Component* left, juce::Component* right, bool keepOwnBounds = false);
    void addItemTriple (juce::Component* a, juce::Component* b, juce::Component* c, bool keepOwnBounds = false);
    void removeItem (juce::Component* item);
    /** Places the items; returns the content height. */
    int layoutItems();
    int getContentHeight() const noexcept { return controller->getContentHeight(); }
    int getItemCount() const noexcept { return controller->getItemCount(); }
    juce::Component* getItem (int index) const noexcept { return controller->getItem (index); }

    SxLayoutController& getController() noexcept { return *controller; }
    SxScroller& getScroller() noexcept { return *scroller; }
    juce::Component& getInsideComponent() noexcept { return *inside; }

    /** Moves to the new bounds; the scroller and the column follow with the
        row animator over 400 + d ms (d the change of height), or at once when
        shrinking by more than 394 px. */
    void setBoundsAnimated (juce::Rectangle<int> newBounds);

    void resized() override;

    /** Adds the child on top of the others and registers it for updates. */
    void addAndMakeVisible (juce::Component* child, int zOrder = -1);
    void addAndMakeVisible (juce::Component& child, int zOrder = -1);

    /** Removes the child and takes it out of the registry. */
    void removeChildComponent (juce::Component* child);

    /** Registry operations for children that live further down (the column
        layout places its items in an inner component). */
    void registerForUpdates (juce::Component& child);
    void unregisterFromUpdates (juce::Component& child);

    /** The registered children still alive, in registration order. */
    juce::Array<juce::Component*> getRegisteredComponents() const;

    void updateFromModel() override;

    bool isFullWidth() const noexcept { return fullWidth; }
    bool isScrollable() const noexcept { return scrollable; }

private:
    struct Entry
    {
        juce::Component::SafePointer<juce::Component> component;
        SxUpdateComponent* updater;
    };

    void dropDeletedEntries();
    void placeColumn (bool animated, int heightChange);

    const bool fullWidth;
    const bool scrollable;
    std::vector<Entry> registry;
    std::unique_ptr<SxScroller> scroller;
    std::unique_ptr<juce::Component> inside;
    std::unique_ptr<SxLayoutController> controller;
    EaseComponentAnimatorLinkedBottomToTopComponent rowAnimator;
    bool resizingAnimated = false;
};
