#pragma once

#include "layers/tools/SxToolEvent.h"
#include "ui/SxToolRowItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxComponent;
class SxToolCallback;
class SxToolOwnerCallback;
class SxToolView;

/** A tool: what a press, a drag and a release on the document view do,
    shown as a small image button in the tool row. A tool is active exactly
    while it is the current tool of its tool owner (the holder of the
    current tool, given by the tool's creator).

    The view's mouse events reach the current tool through the view* event
    operations; the button's own mouse handling (the Component overrides of
    juce::ImageButton) stays the button's. */
class SxTool : public juce::ImageButton,
               public juce::Button::Listener,
               public juce::MultiTimer,
               public SxToolRowItem
{
public:
    /** name is the component name ("panTool", "brushOnTool", ...). The images
        are the button faces; they are rescaled into the button keeping their
        proportions, and the whole button rectangle takes clicks. */
    SxTool (const juce::String& name, const juce::Image& normalImage,
            const juce::Image& overImage, const juce::Image& downImage);
    /** The tool owner forgets a tool that goes (current tool, view, tool row). */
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
    void refreshOptions() override;
    /** Repaints the view when there is one. */
    virtual void repaintView();
    /** Drawn by the view before the picture; nothing by default. */
    virtual void paintUnder (juce::Graphics&) {}
    /** Drawn by the view after the picture; nothing by default. */
    virtual void paintOver (juce::Graphics&, juce::Rectangle<float> /*imageArea*/) {}

    // Events of the document view, forwarded while this tool is current.
    // Press, drag and release reach the pointer operations below as plain
    // data described by the view.
    virtual void viewMouseUp (const juce::MouseEvent& e);
    virtual void viewMouseMove (const juce::MouseEvent&) {}
    virtual void viewMouseDown (const juce::MouseEvent& e);
    virtual void viewMouseDrag (const juce::MouseEvent& e);
    virtual void viewMouseEnter (const juce::MouseEvent&) {}
    virtual void viewMouseExit (const juce::MouseEvent&) {}

    virtual void pointerDown (const SxToolEvent&) {}
    virtual void pointerDrag (const SxToolEvent&) {}
    virtual void pointerUp (const SxToolEvent&) {}

    /** Keys the main component passes on; no tool of this program takes
        any (the button's own Return handling would toggle the tool). */
    bool keyPressed (const juce::KeyPress&) override { return false; }

    bool isActive() const noexcept override { return active; }
    juce::Component& getToolButton() noexcept override { return *this; }

    /** The holder of the current tool that this tool toggles through and
        tells when it goes; not owned, may be null. The tool's creator sets
        it (a layer gives its own tools its tool owner). */
    void setToolOwner (SxToolOwnerCallback* owner) noexcept { toolOwner = owner; }
    SxToolOwnerCallback* getToolOwner() const noexcept { return toolOwner; }

    /** The document view; not owned, may be null. */
    SxToolView* getView() const noexcept { return view; }
    void setView (SxToolView* newView) noexcept { view = newView; }

    /** Told of every change of the active state; not owned, may be null. */
    void setToolCallback (SxToolCallback* callback) noexcept override { toolCallback = callback; }
    SxToolCallback* getToolCallback() const noexcept override { return toolCallback; }

    /** The tool's option controls ("toolUIComponent"), owned by the tool. */
    SxComponent& getOptionPanel() noexcept override { return *optionPanel; }
    /** Takes ownership of a control shown on the option panel (or inside
        another option control); it goes with the tool. */
    template <typename ComponentType>
    ComponentType* ownOption (ComponentType* control)
    {
        optionControls.add (control);
        return control;
    }

    // juce::Button::Listener: a click on the tool's own button toggles it.
    void buttonClicked (juce::Button*) override;
    // juce::MultiTimer: no tool uses its timers.
    void timerCallback (int) override {}

protected:
    /** Shows the faces for the state (down face everywhere while active). */
    void applyFaces();

    SxToolView* view = nullptr;
    SxToolCallback* toolCallback = nullptr;
    SxToolOwnerCallback* toolOwner = nullptr;
    std::unique_ptr<SxComponent> optionPanel;
    /** Declared after the panel so that they go first. */
    juce::OwnedArray<juce::Component> optionControls;
    juce::Image normalFace, overFace, downFace;
    bool active = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxTool)
};
