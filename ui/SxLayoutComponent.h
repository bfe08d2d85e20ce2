#pragma once

#include "ui/SxComponent.h"

#include <vector>

/** The container of a column of controls and the owner of their update
    registry.

    Every child added that is an SxUpdateComponent joins the registry, in the
    order of adding (adding the same child twice lists it twice); removing a
    child takes all of its entries out, and a child that is deleted drops out
    by itself because the registry only watches, never owns. updateFromModel()
    updates the registered children in registration order; children that are
    no SxUpdateComponent are never updated. */
class SxLayoutComponent : public SxComponent
{
public:
    SxLayoutComponent (bool fullWidth, bool scrollable);
    ~SxLayoutComponent() override;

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

    const bool fullWidth;
    const bool scrollable;
    std::vector<Entry> registry;
};
