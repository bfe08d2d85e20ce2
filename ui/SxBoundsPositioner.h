#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a component placed by a bounds text.

    The text's four expressions (left, top, right, bottom) are evaluated again
    whenever the parent or a sibling the text refers to by component ID moves
    or changes size. Moving the component itself (an animation, a drag) does
    not snap it back; the text wins again at the next change of what it refers
    to. While a referenced component is missing, or an expression gives no
    finite number, the component keeps its bounds. */
class SxBoundsPositioner : public juce::Component::Positioner,
                           private juce::ComponentListener
{
public:
    SxBoundsPositioner (juce::Component& component,
                        const juce::RelativeRectangle& rectangle,
                        const juce::String& boundsText);
    ~SxBoundsPositioner() override;

    const juce::String& getBoundsText() const noexcept { return boundsText; }
    const juce::RelativeRectangle& getRectangle() const noexcept { return rectangle; }

    /** Evaluates the text now and moves the component; false when something
        it refers to is missing or an expression has no finite value. */
    bool apply();

    void applyNewBounds (const juce::Rectangle<int>& newBounds) override;

private:
    struct Evaluation;
    class EvaluationScope;

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentChildrenChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    void watchOnly (const juce::Array<juce::Component*>& wanted);
    void stopWatchingAll();

    juce::RelativeRectangle rectangle;
    juce::String boundsText;
    juce::Array<juce::Component*> watched;
    juce::Array<juce::Component*> dependencies;
    bool missingReference = false;
    bool applying = false;
    bool componentGone = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxBoundsPositioner)
};
