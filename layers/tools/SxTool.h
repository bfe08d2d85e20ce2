#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxComponent;
class SxToolCallback;

/** A tool: what a press, a drag and a release on the document view do,
    shown as a small image button in the tool row. A tool is active exactly
    while it is the current tool of the tool holder (SxToolOwnerCallback).

    The view's mouse events reach the current tool through the view* event
    operations; the button's own mouse handling (the Component overrides of
    juce::ImageButton) stays the button's. */
class SxTool : public juce::ImageButton,
               public juce::Button::Listener,
               public juce::MultiTimer
{
public:
    /** name is the component name ("panTool", "brushOnTool", ...). The images
        are the button faces; they are rescaled into the button keeping their
        proportions, and the whole button rectangle takes clicks. */
    SxTool (const juce::String& name, const juce::Image& normalImage,
            const juce::Image& overImage, const juce::Image& downImage);
    ~SxTool() override;

    /** The view's zoom or position changed; nothing by default. */
    virtual void viewChanged() {}
    /** The button action: an active tool leaves no tool current, an inactive
        one becomes current. */
    virtual void toggle();
    /** Stores the state, tells the tool callback, shows the down face in all
        states while active, and gives the view its normal cursor when the
        tool becomes inactive. */
    virtual void setActive (bool shouldBeActive);
    /** Every SxUpdateComponent child of the option panel re-reads its model. */
    virtual void refreshOptions();
    /** Repaints the view when there is one. */
    virtual void repaintView();
    /** Drawn by the view before the picture; nothing by default. */
    virtual void paintUnder (juce::Graphics&) {}
    /** Drawn by the view after the picture; nothing by default. */
    virtual void paintOver (juce::Graphics&, juce::Rectangle<float> /*imageArea*/) {}

    // Events of the document view, forwarded while this tool is current.
    virtual void viewMouseUp (const juce::MouseEvent&) {}
    virtual void viewMouseMove (const juce::MouseEvent&) {}
    virtual void viewMouseDown (const juce::MouseEvent&) {}
    virtual void viewMouseDrag (const juce::MouseEvent&) {}
    virtual void viewMouseEnter (const juce::MouseEvent&) {}
    virtual void viewMouseExit (const juce::MouseEvent&) {}

    bool isActive() const noexcept { return active; }

    /** The document view; not owned, may be null. */
    juce::Component* getView() const noexcept { return view; }
    void setView (juce::Component* newView) noexcept { view = newView; }

    /** Told of every change of the active state; not owned, may be null. */
    void setToolCallback (SxToolCallback* callback) noexcept { toolCallback = callback; }
    SxToolCallback* getToolCallback() const noexcept { return toolCallback; }

    /** The tool's option controls ("toolUIComponent"), owned by the tool. */
    SxComponent& getOptionPanel() noexcept { return *optionPanel; }

    // juce::Button::Listener: a click on the tool's own button toggles it.
    void buttonClicked (juce::Button*) override;
    // juce::MultiTimer: no tool uses its timers.
    void timerCallback (int) override {}

protected:
    /** Shows the faces for the state (down face everywhere while active). */
    void applyFaces();

    juce::Component* view = nullptr;
    SxToolCallback* toolCallback = nullptr;
    std::unique_ptr<SxComponent> optionPanel;
    juce::Image normalFace, overFace, downFace;
    bool active = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTool)
};
