/*
 * Wraps an SxSliderBase around a bound model value. Edits go from the inner slider straight into
 * the bound variable; the way back runs only through updateFromModel, so binding alone leaves the
 * shown value as it was.
 */
#include "ui/SxSlider.h"

#include "ui/SxBoundsText.h"
#include "ui/SxModalHost.h"

#include <cmath>

namespace
{
// Looked up once, at construction; with neither a parent nor a host, the null makes JUCE put the
// pop-up on the desktop.
juce::Component* popupParentOrHost (juce::Component* popupParent)
{
    if (popupParent != nullptr)
        return popupParent;

    auto* host = SxModalHost::getCurrent();
    return host != nullptr ? host->getHostComponent() : nullptr;
}
} // namespace

SxSlider::SxSlider (const juce::String& name, juce::Component* popupParent)
    : SxComponent (name), slider (name)
{
    addAndMakeVisible (slider, -1);
    SxBoundsText::apply (slider, "0, 0, left + parent.width - 5, top + 20");
    slider.setRange (0.0, 1.0, 0.01);
    slider.setValue (0.5, juce::dontSendNotification);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setPopupDisplayEnabled (true, false, popupParentOrHost (popupParent));
    slider.addListener (this);
}

SxSlider::~SxSlider()
{
    slider.removeListener (this);
}

void SxSlider::updateFromModel()
{
    // A value read from a file may be anything; NaN would survive JUCE's
    // clamping, so it shows as the minimum.
    auto show = [this] (double value)
    {
        // Infinity also shows as the minimum, while a finite 1.7 in the 0 to 1 range is clamped to
        // 1.
        slider.setValue (std::isfinite (value) ? value : slider.getMinimum(), juce::dontSendNotification);
    };

    if (slider.boundFloat != nullptr)
        show (*slider.boundFloat);

    // With both variables bound, the byte is shown last and wins.
    if (slider.boundByte != nullptr)
        show (*slider.boundByte);
}

void SxSlider::addSliderListener (juce::Slider::Listener* listener)
{
    slider.addListener (listener);
}

void SxSlider::setSliderEnabled (bool shouldBeEnabled)
{
    slider.setSliderEnabled (shouldBeEnabled);
}

// Leaving out the lock drops an earlier one. A lock given here is also held while a bound byte is
// written.
void SxSlider::bindFloat (float* value, std::mutex* lock)
{
    slider.boundFloat = value;
    slider.boundLock = lock;
}

void SxSlider::bindByte (uint8_t* value)
{
    slider.boundByte = value;
}
