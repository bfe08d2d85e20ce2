#pragma once

#include "ui/GenericAppDocumentMouseInterceptCallback.h"
#include "ui/SxCallOutBox.h"
#include "ui/SxColorPickerCallback.h"
#include "ui/SxColorSelector.h"
#include "ui/SxControlChangedCallback.h"
#include "ui/SxImageButton.h"
#include "ui/SxRoundedComponent.h"
#include "ui/SxUpdateComponent.h"

#include <memory>

class ColorHistoryAddon;

/** A colour chip; a click opens a colour selector.

    Normally the selector opens in a call-out box at the chip, and while it
    is open a click or drag on the document view picks the colour under the
    pointer (eyedropper). With fullWindow set it opens in a "Select Color"
    panel instead: on a narrow main component (320 px or less) the panel
    covers it and has a "Done" button; on a wider one it sits in a call-out
    box.

    Every change of the selector is shown on the chip and written to the
    bound colour word at once; the callback hears of each change with
    liveUpdate set, and otherwise once, when the selector closes, if the
    colour changed. The closing colour also joins the colour history. */
class SxColorPicker : public GenericAppDocumentMouseInterceptCallback,
                      public juce::Button,
                      public SxUpdateComponent,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public SxControlChangedCallback,
                      public juce::KeyListener
{
public:
    SxColorPicker (const juce::String& name, SxColorPickerCallback* callback, bool useAlpha);
    ~SxColorPicker() override;

    /** The colour as a word; its alpha byte is 0xFF when alpha is not used. */
    uint32_t getColorWord() const noexcept;
    /** Shows the colour without telling anyone. */
    void setColorWord (uint32_t word);

    /** The model colour word, written on every change; not owned, may be null. */
    void bindColorWord (uint32_t* word) noexcept { boundWord = word; }
    /** Shows the bound colour without telling anyone. */
    void updateFromModel() override;

    void setCallback (SxColorPickerCallback* newCallback) noexcept { callback = newCallback; }
    void setFullWindow (bool shouldFillWindow) noexcept { fullWindow = shouldFillWindow; }
    void setLiveUpdate (bool shouldUpdateLive) noexcept { liveUpdate = shouldUpdateLive; }
    void setOutlineColour (juce::Colour colour);
    bool usesAlpha() const noexcept { return useAlpha; }

    /** Opens the selector as a click does. */
    void openSelector();
    /** Closes it as a click outside its box does. */
    void closeSelector();
    bool isSelectorShowing() const noexcept { return selector != nullptr; }
    SxColorSelector* getSelector() const noexcept { return selector.get(); }
    SxCallOutBox* getCallOutBox() const noexcept { return callOutBox.get(); }
    juce::Component* getPanel() const noexcept { return panel.get(); }
    juce::Button* getDoneButton() const noexcept { return doneButton.get(); }

    // The eyedropper: the document view's mouse input while the box is open.
    void documentMouseDown (const juce::MouseEvent&) override;
    void documentMouseDrag (const juce::MouseEvent&) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button*) override;
    /** The call-out box was dismissed. */
    void controlChanged (juce::Component*) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Button::keyPressed;

    static constexpr int selectorSize = 300;
    static constexpr int narrowWidth = 320;

protected:
    void clicked() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void openInCallOutBox();
    void openInPanel();
    void pickFromDocument (const juce::MouseEvent&);
    void setColour (juce::Colour colour);
    juce::Colour currentColour() const;

    uint8_t red = 255, green = 255, blue = 255, alpha = 255;
    const bool useAlpha;
    bool fullWindow = false;
    bool liveUpdate = false;
    bool changed = false;
    bool intercepting = false;
    uint32_t* boundWord = nullptr;
    SxColorPickerCallback* callback;
    juce::Colour outlineColour { 250, 250, 250 };

    std::unique_ptr<SxColorSelector> selector;
    std::unique_ptr<SxRoundedComponent> panel;
    std::unique_ptr<juce::Label> panelTitle;
    std::unique_ptr<SxImageButton> doneButton;
    std::unique_ptr<juce::Label> doneLabel;
    std::unique_ptr<SxCallOutBox> callOutBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxColorPicker)
};
