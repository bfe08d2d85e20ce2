#pragma once

#include "ui/SxCheckboxImageButton.h"
#include "ui/SxComponent.h"
#include "ui/SxControlChangedCallback.h"

/** A box with a caption beside it; a click toggles it and tells the callback. */
class SxCheckbox : public SxComponent,
                   public juce::Button::Listener
{
public:
    SxCheckbox (const juce::String& name, const juce::String& caption, SxControlChangedCallback* callback);
    ~SxCheckbox() override;

    /** Shows the checked or unchecked box without telling the callback. */
    void setChecked (bool shouldBeChecked);
    /** True while the box shows the checked image. */
    bool isChecked() const noexcept { return checked; }

    void buttonClicked (juce::Button*) override;

    juce::Label& getCaptionLabel() noexcept { return captionLabel; }

    static constexpr float captionFontHeight = 11.0f;

private:
    SxControlChangedCallback* callback;
    SxCheckboxImageButton box;
    juce::Label captionLabel;
    bool checked = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCheckbox)
};
