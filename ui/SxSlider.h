#pragma once

#include "ui/SxComponent.h"
#include "ui/SxSliderBase.h"

/** A value slider bound to a model variable, range 0 to 1 in steps of 0.01
    unless its owner sets another, with a value pop-up while dragging and no
    text box. Owners that must react to changes add themselves as listeners
    of the inner slider (addSliderListener). */
class SxSlider : public SxComponent,
                 public juce::Slider::Listener
{
public:
    /** popupParent: where the value pop-up is shown while dragging; null puts
        it in the main component (the modal host's component). */
    SxSlider (const juce::String& name, juce::Component* popupParent);
    ~SxSlider() override;

    /** Shows the bound value without notifying anyone. A value outside the
        range is shown clamped; the model is left as it is. */
    void updateFromModel() override;

    void addSliderListener (juce::Slider::Listener* listener);
    void setSliderEnabled (bool shouldBeEnabled);

    /** The model float written on every change, under lock when one is
        given (see SxSliderBase::boundLock); neither is owned, both may be null. */
    void bindFloat (float* value, std::mutex* lock = nullptr);
    /** The model byte written on every change; not owned, may be null. */
    void bindByte (uint8_t* value);

    SxSliderBase& getSlider() noexcept { return slider; }

    void sliderValueChanged (juce::Slider*) override {}

protected:
    SxSliderBase slider;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSlider)
};
