#include "ui/SxLayoutComponent.h"

#include <algorithm>

SxLayoutComponent::SxLayoutComponent (bool isFullWidth, bool isScrollable)
    : SxComponent ({}), fullWidth (isFullWidth), scrollable (isScrollable)
{
}

SxLayoutComponent::~SxLayoutComponent() = default;

void SxLayoutComponent::addAndMakeVisible (juce::Component* child, int zOrder)
{
    if (child == nullptr)
        return;

    juce::Component::addAndMakeVisible (child, zOrder);
    registerForUpdates (*child);
}

void SxLayoutComponent::addAndMakeVisible (juce::Component& child, int zOrder)
{
    addAndMakeVisible (&child, zOrder);
}

void SxLayoutComponent::removeChildComponent (juce::Component* child)
{
    if (child == nullptr)
        return;

    unregisterFromUpdates (*child);
    juce::Component::removeChildComponent (child);
}

void SxLayoutComponent::registerForUpdates (juce::Component& child)
{
    if (auto* updater = dynamic_cast<SxUpdateComponent*> (&child))
        registry.push_back ({ &child, updater });
}

void SxLayoutComponent::unregisterFromUpdates (juce::Component& child)
{
    registry.erase (std::remove_if (registry.begin(), registry.end(),
                                    [&child] (const Entry& e) { return e.component == &child; }),
                    registry.end());
    dropDeletedEntries();
}

juce::Array<juce::Component*> SxLayoutComponent::getRegisteredComponents() const
{
    juce::Array<juce::Component*> result;

    for (const auto& e : registry)
        if (e.component != nullptr)
            result.add (e.component.getComponent());

    return result;
}

void SxLayoutComponent::updateFromModel()
{
    dropDeletedEntries();

    // Work on a copy: an update may add, remove or delete children.
    const auto entries = registry;

    for (const auto& e : entries)
        if (e.component != nullptr)
            e.updater->updateFromModel();
}

void SxLayoutComponent::dropDeletedEntries()
{
    registry.erase (std::remove_if (registry.begin(), registry.end(),
                                    [] (const Entry& e) { return e.component == nullptr; }),
                    registry.end());
}
