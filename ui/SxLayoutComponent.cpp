/*
 * Keeps a scrolled column of controls laid out and passes model updates on to them. Calls that add
 * or remove items go to the controller, whose two callbacks keep the registry in step with the
 * column, and then to placeColumn(), which fits scroller, column and inner component to the
 * current size. A plain resize takes the same path; setBoundsAnimated() holds it back with
 * resizingAnimated so that the animator can make the move. updateFromModel() walks the registry,
 * not the component tree.
 */
#include "ui/SxLayoutComponent.h"

#include "ui/Ease.h"
#include "ui/SxScroller.h"

#include <algorithm>

namespace
{
constexpr int insideNarrowing = 8;
constexpr int columnInset = 5;
constexpr int columnNarrowing = 13;
constexpr int columnTopMargin = 10;
constexpr int scrollBarThickness = 10;
} // namespace

SxLayoutComponent::SxLayoutComponent (bool isFullWidth, bool isScrollable, int spacing)
    : SxComponent ({}), fullWidth (isFullWidth), scrollable (isScrollable),
      scroller (std::make_unique<SxScroller> ("SxLayoutComponentScroller")),
      inside (std::make_unique<juce::Component> ("SxLayoutComponentScrollerInsideComponent")),
      controller (std::make_unique<SxLayoutController> (spacing))
{
    controller->setTopMargin (columnTopMargin);
    // A row is registered through its parts and not itself, so that its own updateFromModel() does
    // not update them a second time.
    controller->onItemAdded = [this] (juce::Component& item)
    {
        if (auto* row = dynamic_cast<SxLayoutControllerCombinedComponent*> (&item))
            for (auto* part : row->getParts())
                registerForUpdates (*part);
        else
            registerForUpdates (item);
    };
    controller->onItemRemoved = [this] (juce::Component& item)
    {
        if (auto* row = dynamic_cast<SxLayoutControllerCombinedComponent*> (&item))
            for (auto* part : row->getParts())
                unregisterFromUpdates (*part);
        unregisterFromUpdates (item);
    };

    scroller->setScrollBarsShown (scrollable, false);
    scroller->setScrollBarThickness (scrollBarThickness);
    scroller->setViewedComponent (inside.get(), false);
    inside->addAndMakeVisible (*controller);
    // The base class call bypasses this class's own addAndMakeVisible(), which would offer the
    // scroller to the registry.
    juce::Component::addAndMakeVisible (*scroller, -1);
}

SxLayoutComponent::~SxLayoutComponent()
{
    // Animations and parent links are undone while scroller, inside and controller still exist;
    // the unique_ptrs delete them afterwards.
    rowAnimator.cancelAllAnimations (false);
    scroller->setViewedComponent (nullptr, false);
    inside->removeAllChildren();
}

void SxLayoutComponent::addItem (juce::Component* item, bool keepOwnBounds)
{
    controller->addItem (item, keepOwnBounds);
    layoutItems();
}

void SxLayoutComponent::addItemPair (juce::Component* left, juce::Component* right, bool keepOwnBounds)
{
    controller->addItemPair (left, right, keepOwnBounds);
    layoutItems();
}

void SxLayoutComponent::addItemTriple (juce::Component* a, juce::Component* b, juce::Component* c, bool keepOwnBounds)
{
    controller->addItemTriple (a, b, c, keepOwnBounds);
    layoutItems();
}

void SxLayoutComponent::removeItem (juce::Component* item)
{
    controller->removeItem (item);
    // The controller has already closed the gap; this pass also fits the inner component to the
    // new content height.
    layoutItems();
}

int SxLayoutComponent::layoutItems()
{
    placeColumn (false, 0);
    return controller->getContentHeight();
}

void SxLayoutComponent::resized()
{
    if (! resizingAnimated)
        placeColumn (false, 0);
}

void SxLayoutComponent::placeColumn (bool animated, int heightChange)
{
    const auto area = getLocalBounds();
    // Without fullWidth, an area 200 px wide gives an inner component of 192 and a column of 187
    // at x 5, so both end at 192.
    const int insideWidth = std::max (0, fullWidth ? area.getWidth() : area.getWidth() - insideNarrowing);
    const auto columnBounds = fullWidth ? juce::Rectangle<int> (0, 0, area.getWidth(), controller->getHeight())
                                        : juce::Rectangle<int> (columnInset, 0, std::max (0, area.getWidth() - columnNarrowing),
                                                                controller->getHeight());

    if (animated)
    {
        // Growing by 100 px takes 500 ms. The largest shrink setBoundsAnimated() lets through, 394
        // px, still leaves 6 ms, so the duration stays positive.
        const int duration = 400 + heightChange;
        rowAnimator.animateComponent (scroller.get(), area, 1.0f, duration, false, 0.5, 0.0, EaseType::backIn);
        rowAnimator.animateComponent (controller.get(), columnBounds, 1.0f, duration, false, 0.5, 0.0,
                                      EaseType::backIn, scroller.get());
    }
    else
    {
        scroller->setBounds (area);
        controller->setBounds (columnBounds);
    }

    controller->layoutItems();
    inside->setSize (insideWidth, controller->getContentHeight());
}

void SxLayoutComponent::setBoundsAnimated (juce::Rectangle<int> newBounds)
{
    const int heightChange = newBounds.getHeight() - getHeight();

    // Shrinking a lot: the slide would run backwards for ages; jump instead.
    if (heightChange < -394)
    {
        setBounds (newBounds);
        return;
    }

    // setBounds() calls resized() at once; without the flag that would put the column at its final
    // bounds and leave the animator nothing to move.
    resizingAnimated = true;
    setBounds (newBounds);
    resizingAnimated = false;
    placeColumn (true, heightChange);
}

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
    // The stored updater points into the same object as component, so it may be used only while
    // component is not null.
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

    // The pointer is tested right before each call, since an earlier update in this pass may have
    // deleted the child. A child unregistered during the pass but still alive is updated all the
    // same; one added waits for the next pass.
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
