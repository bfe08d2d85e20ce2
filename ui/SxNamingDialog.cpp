#include "ui/SxNamingDialog.h"

#include "ui/SxBoundsText.h"
#include "ui/SxModalHost.h"
#include "ui/SxRoundRectangleButton.h"

const char* const SxNamingDialog::defaultAllowedCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- ";

namespace
{
constexpr int dropMs = 450;
constexpr int liftMs = 400;
} // namespace

SxNamingDialog::SxNamingDialog (const juce::String& name, SxNamingDialogCallback* cb, const juce::String& prompt)
    : callback (cb), promptLabel ("savePresetLabel", prompt), nameBox ("presetNameBox"),
      presentation (*this, dropMs, liftMs)
{
    // The -25 is where the drop ends, so pinning the dialog there does not make it jump.
    presentation.setRestBoundsText ("(parent.width / 2) - (width / 2), -25, left+400, top+150");
    setName (name);
    setSize (400, 150);
    setWantsKeyboardFocus (true);
    buildBackground();

    promptLabel.setFont (juce::Font (12.0f));
    promptLabel.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    promptLabel.setJustificationType (juce::Justification::centred);
    promptLabel.setSize (190, 23);
    addAndMakeVisible (promptLabel, -1);
    SxBoundsText::apply (promptLabel, "(parent.width * 0.5) - (width / 2), (parent.height * 0.3) - (height / 2), left + 190, top + 23");

    nameBox.setSize (150, 25);
    addAndMakeVisible (nameBox, -1);
    SxBoundsText::apply (nameBox, "parent.width / 2 - (width / 2), 60, left+150, top+25");
    setNameRules (defaultMaxLength, defaultAllowedCharacters);
    // The box takes the focus in show(), so its own key hooks lead to the same close() as
    // keyPressed, which handles keys that reach the dialog itself.
    nameBox.onReturnKey = [this] { close (true); };
    nameBox.onEscapeKey = [this] { close (false); };

    // The buttons sit 12 px under the name box, at y = 97. With a width of 400, Cancel spans 124
    // to 195 and Ok starts at 205, leaving a 10 px gap about the centre.
    const int buttonY = 60 + 25 + 12;
    okButton = SxRoundRectangleButton::makeOkButton ("savePresetDoneButton", "Ok");
    addAndMakeVisible (*okButton, -1);
    okButton->setBounds (getWidth() / 2 + 5, buttonY, 71, 22);
    okButton->addListener (this);

    cancelButton = SxRoundRectangleButton::makeCancelButton ("cancelPresetDoneButton", "Cancel");
    addAndMakeVisible (*cancelButton, -1);
    cancelButton->setBounds (getWidth() / 2 - 76, buttonY, 71, 22);
    cancelButton->addListener (this);
}

SxNamingDialog::~SxNamingDialog()
{
    okButton->removeListener (this);
    cancelButton->removeListener (this);
    // Covers a dialog deleted without close(), as when the host goes; after lifted() it does
    // nothing.
    presentation.endModalState();
}

void SxNamingDialog::setNameRules (int maxLength, const juce::String& allowedCharacters)
{
    // At least 1, because JUCE's text editor takes a length of 0 as no limit.
    nameBox.setInputRestrictions (juce::jmax (1, maxLength), allowedCharacters);
}

juce::Button& SxNamingDialog::getOkButton() noexcept { return *okButton; }
juce::Button& SxNamingDialog::getCancelButton() noexcept { return *cancelButton; }

bool SxNamingDialog::show()
{
    if (! presentation.present (dropStartBoundsText))
        return false;

    nameBox.grabKeyboardFocus();
    return true;
}

void SxNamingDialog::buttonClicked (juce::Button* button)
{
    close (button == okButton.get());
}

bool SxNamingDialog::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::returnKey))
        close (true);
    else if (key.isKeyCode (juce::KeyPress::escapeKey))
        close (false);
    else
        return false;

    return true;
}

void SxNamingDialog::close (bool accept)
{
    // One answer per dialog, and none while it is still dropping in.
    if (closing || presentation.isAnimating())
        return;

    closing = true;
    accepted = accept;
    presentation.lift ([this] { lifted(); });
}

void SxNamingDialog::lifted()
{
    presentation.endModalState();

    if (accepted)
    {
        (new SxNameDialogPassMessage (this, nameBox.getText(), callback))->post();
        // Hidden and detached but kept alive, as the callback is still to be handed the dialog.
        setVisible (false);
        if (auto* parent = getParentComponent())
            parent->removeChildComponent (this);
        return;
    }

    delete this;
}

SxNameDialogPassMessage::SxNameDialogPassMessage (SxNamingDialog* d, juce::String n,
                                                  juce::WeakReference<SxNamingDialogCallback> cb)
    : dialog (d), name (std::move (n)), callback (std::move (cb))
{
}

void SxNameDialogPassMessage::messageCallback()
{
    auto* d = dialog.getComponent();
    if (d == nullptr)
        return;

    if (auto* host = SxModalHost::getCurrent())
        if (auto* view = host->getDocumentView())
            if (view->isShowing())
                view->grabKeyboardFocus();

    // A callback that has gone is skipped; the dialog is still deleted below.
    if (auto* cb = callback.get())
        cb->nameChosen (name, d);

    // The callback may have deleted the dialog itself.
    delete dialog.getComponent();
}
