#include "ui/SxSliderBase.h"

#include "ui/SxSliderLookAndFeel.h"

#include <cmath>

SxSliderBase::SxSliderBase (const juce::String& name) : juce::Slider (name)
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setLookAndFeel (&SxSliderLookAndFeel::getSharedInstance());
}

SxSliderBase::~SxSliderBase()
{
    setLookAndFeel (nullptr);
}

void SxSliderBase::valueChanged()
{
    const double value = getValue();
    std::unique_lock<std::mutex> guard;
    if (boundLock != nullptr)
        guard = std::unique_lock<std::mutex> (*boundLock);

    if (boundFloat != nullptr)
        *boundFloat = (float) value;

    // The range keeps a byte slider inside 0-255 in practice; clamping makes
    // sure a wider range can never wrap the stored byte around.
    if (boundByte != nullptr)
        *boundByte = (uint8_t) juce::jlimit (0, 255, (int) value);
}

bool SxSliderBase::showsPercent() const
{
    return getMaximum() - getMinimum() < 3.0;
}

juce::String SxSliderBase::getTextFromValue (double value)
{
    const double shown = showsPercent() ? value * 100.0 : value;
    return juce::String ((juce::int64) std::llround (shown)) + getTextValueSuffix();
}

double SxSliderBase::getValueFromText (const juce::String& text)
{
    const double typed = parseTypedNumber (text, getTextValueSuffix());
    return showsPercent() ? typed / 100.0 : typed;
}

double SxSliderBase::parseTypedNumber (const juce::String& text, const juce::String& suffix)
{
    auto t = text.trim();

    if (suffix.isNotEmpty() && t.endsWith (suffix))
        t = t.dropLastCharacters (suffix.length());

    while (t.startsWithChar ('+'))
        t = t.substring (1);

    t = t.retainCharacters ("0123456789.,-").replaceCharacter (',', '.');

    // JUCE's own number reader ignores the locale, so a typed number means
    // the same everywhere.
    const double value = t.getDoubleValue();
    return std::isfinite (value) ? value : 0.0;
}

void SxSliderBase::setSliderEnabled (bool shouldBeEnabled)
{
    setLookAndFeel (&SxSliderLookAndFeel::getSharedInstance());
    setEnabled (shouldBeEnabled);
}
