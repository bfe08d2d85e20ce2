#pragma once

#include "ui/SxModalPresentation.h"
#include "ui/SxNamingDialogCallback.h"
#include "ui/SxPanelComponent.h"

#include <memory>

class SxRoundRectangleButton;

/** Asks for a name (a preset's): a prompt, a text box that takes only the
    allowed characters up to the length limit, "Ok" and "Cancel".

    show() drops it in from above the host's top edge. Return works as "Ok",
    Escape as "Cancel". After the slide out, "Ok" posts the name; when it
    arrives the document view gets the keyboard focus back, the callback
    hears nameChosen once, and the dialog deletes itself. "Cancel" deletes it
    without calling back. Create it with new; it owns itself from show() on
    (the host deletes it if the host goes first). */
class SxNamingDialog : public SxDialogPanelComponent,
                       public juce::Button::Listener
{
public:
    static constexpr int defaultMaxLength = 20;
    static const char* const defaultAllowedCharacters;

    SxNamingDialog (const juce::String& name, SxNamingDialogCallback* callback, const juce::String& prompt);
    ~SxNamingDialog() override;

    /** The name's limits; the defaults are 20 characters of letters, digits,
        '_', '-' and space. */
    void setNameRules (int maxLength, const juce::String& allowedCharacters);

    /** Adds the dialog to the host and drops it in; false without a host. */
    bool show();

    juce::TextEditor& getNameBox() noexcept { return nameBox; }
    juce::Button& getOkButton() noexcept;
    juce::Button& getCancelButton() noexcept;
    juce::Label& getPromptLabel() noexcept { return promptLabel; }
    bool isClosing() const noexcept { return closing; }
    SxModalPresentation& getPresentation() noexcept { return presentation; }

    void buttonClicked (juce::Button*) override;
    bool keyPressed (const juce::KeyPress&) override;

protected:
    /** Where the dialog starts its drop from (dialogs with their own size). */
    void setDropStartBoundsText (const juce::String& text) { dropStartBoundsText = text; }

private:
    class PassMessage;

    void close (bool accepted);
    void lifted();

    juce::WeakReference<SxNamingDialogCallback> callback;
    juce::Label promptLabel;
    juce::TextEditor nameBox;
    std::unique_ptr<SxRoundRectangleButton> okButton, cancelButton;
    SxModalPresentation presentation;
    juce::String dropStartBoundsText { "(parent.width / 2) - (width / 2), -151, left+400, top+150" };
    bool closing = false;
    bool accepted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNamingDialog)
};

/** The chosen name on its way to the callback: it holds the dialog only
    weakly, so a dialog gone by the time it is delivered is not touched. */
class SxNameDialogPassMessage : public juce::CallbackMessage
{
public:
    SxNameDialogPassMessage (SxNamingDialog* dialog, juce::String name,
                             juce::WeakReference<SxNamingDialogCallback> callback);
    void messageCallback() override;

private:
    juce::Component::SafePointer<SxNamingDialog> dialog;
    juce::String name;
    juce::WeakReference<SxNamingDialogCallback> callback;
};
