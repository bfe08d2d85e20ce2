#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GenericAppDocumentMouseInterceptCallback;

/** Presents the toolkit's modal pieces (dialogs, alerts, call-out boxes,
    pop-over lists) and keeps the alert permission.

    The main component is the one host of the program: it derives from this
    class (or owns a subclass), and while a modal piece is showing its own
    controls are disabled. Components reach the host through getCurrent(),
    never by calling JUCE's modal functions themselves.

    The rule: showModalPanel remembers the alert permission it is given and
    disables the controls; dismissModalPanel ends the panel's modal state and,
    when another component is still modal, clears the permission and changes
    nothing else; when none is left, it sets the permission again and gives
    the controls back. */
class SxModalHost
{
public:
    /** The newest host becomes the current one. */
    SxModalHost();
    /** Stops being the current host. */
    virtual ~SxModalHost();

    /** The current host, or null when there is none. */
    static SxModalHost* getCurrent() noexcept;

    /** Makes the panel modal without taking keyboard focus and without a
        callback, and disables the host's controls. */
    virtual void showModalPanel (juce::Component* panel, bool alertAllowed);
    /** Ends the panel's modal state; see the class comment for the rule. */
    virtual void dismissModalPanel (juce::Component* panel);

    /** The component call-out boxes, value pop-ups and full-window panels
        are placed in (the main component); null when the host has none. */
    virtual juce::Component* getHostComponent() { return nullptr; }
    /** The document view whose clicks the colour picker's eyedropper takes
        while its call-out box is open; null when there is none. */
    virtual juce::Component* getDocumentView() { return nullptr; }
    /** Sends all mouse input of the document view to the callback instead of
        the current tool; null gives it back to the tool. */
    virtual void setDocumentMouseIntercept (GenericAppDocumentMouseInterceptCallback*) {}
    /** Whether the host is inside a modal operation of its own (a full-size
        render, a save), during which call-out boxes stay open. */
    virtual bool isBusyWithModalOperation() const { return false; }

    /** A self-deleting piece (dialog, alert) that is showing: the host
        deletes it if it is still there when the host goes. A piece that
        deletes itself first simply drops out. */
    void adoptPiece (juce::Component* piece);
    /** The adopted pieces still alive. */
    juce::Array<juce::Component*> getAdoptedPieces() const;

    /** Whether the main look-and-feel may play the alert sound; set at first. */
    bool isAlertAllowed() const noexcept { return alertAllowed; }

protected:
    /** A modal panel is showing: disable the controls it must keep from use. */
    virtual void disableControlsForModalPanel() = 0;
    /** The last modal panel was dismissed: enable the controls again, as far
        as the host's own state allows. */
    virtual void enableControlsAfterModalPanels() = 0;

private:
    bool alertAllowed = true;
    juce::Array<juce::Component::SafePointer<juce::Component>> adoptedPieces;

    JUCE_DECLARE_NON_COPYABLE (SxModalHost)
};
