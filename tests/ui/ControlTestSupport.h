#pragma once

#include "tests/ui/UiTestSupport.h"
#include "ui/SxControlChangedCallback.h"

namespace quillet::test
{
/** Mouse input delivered the way JUCE delivers it: to the deepest component
    under the point that takes clicks, in its own coordinates, with the main
    mouse source. */
class SimulatedMouse
{
public:
    /** Makes the root visible: hit-testing skips hidden components. */
    explicit SimulatedMouse (juce::Component& rootComponent) : root (rootComponent) { root.setVisible (true); }

    void click (juce::Point<int> position)
    {
        press (position);
        release();
    }

    /** Press at from, one drag event to to, release there. */
    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        press (from);
        moveTo (to);
        release();
    }

    void press (juce::Point<int> position)
    {
        target = targetAt (position);
        ASSERT_NE (target, nullptr) << "nothing takes clicks at " << position.toString();
        downPosition = target->getLocalPoint (&root, position).toFloat();
        currentPosition = downPosition;
        downTime = juce::Time::getCurrentTime();
        dragged = false;
        target->mouseDown (event (downPosition, juce::ModifierKeys::leftButtonModifier));
    }

    void moveTo (juce::Point<int> position)
    {
        ASSERT_NE (target, nullptr);
        currentPosition = target->getLocalPoint (&root, position).toFloat();
        dragged = true;
        target->mouseDrag (event (currentPosition, juce::ModifierKeys::leftButtonModifier));
    }

    void release()
    {
        ASSERT_NE (target, nullptr);
        auto* releasedOn = target.getComponent();
        releasedOn->mouseUp (event (currentPosition, juce::ModifierKeys()));
        target = nullptr;
    }

    /** The component a click at the root's point reaches. */
    juce::Component* targetAt (juce::Point<int> position)
    {
        return root.getComponentAt (position);
    }

private:
    juce::MouseEvent event (juce::Point<float> position, juce::ModifierKeys modifiers)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, target.getComponent(), target.getComponent(),
                                 juce::Time::getCurrentTime(), downPosition, downTime, 1, dragged);
    }

    juce::Component& root;
    juce::Component::SafePointer<juce::Component> target;
    juce::Point<float> downPosition, currentPosition;
    juce::Time downTime;
    bool dragged = false;
};

/** Counts controlChanged calls and remembers the last control. */
struct ChangeCounter : public SxControlChangedCallback
{
    int count = 0;
    juce::Component* last = nullptr;
    /** The sender's name when it reported: a piece may delete itself soon after. */
    juce::String lastName;

    void controlChanged (juce::Component* control) override
    {
        ++count;
        last = control;
        lastName = control != nullptr ? control->getName() : juce::String();
    }
};

/** A modal host with a main component of its own, as the program's main
    component is, optionally with a document view. */
class ComponentModalHost : public CountingModalHost
{
public:
    ComponentModalHost() { main.setSize (800, 600); }

    juce::Component* getHostComponent() override { return &main; }
    juce::Component* getDocumentView() override { return documentView; }
    void setDocumentMouseIntercept (GenericAppDocumentMouseInterceptCallback* callback) override { intercept = callback; }

    juce::Component main;
    juce::Component* documentView = nullptr;
    GenericAppDocumentMouseInterceptCallback* intercept = nullptr;
};
} // namespace quillet::test
