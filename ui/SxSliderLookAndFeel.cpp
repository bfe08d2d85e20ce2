/*
 * Paints the sliders' track and thumb and builds their value box. The thumb is drawn once into an
 * image when the look is made, then scaled on each paint. Its pixel size is the base for the thumb
 * radius and the track height, so those sizes change together.
 */
#include "ui/SxSliderLookAndFeel.h"

namespace
{
SxSliderLookAndFeel* sharedInstance = nullptr;

juce::Image drawThumb (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    // At size 28 the inset is 1.68 px, which leaves room for the outer half of the 1.4 px outline;
    // without it the image edge would cut the ring.
    const auto area = juce::Rectangle<float> ((float) size, (float) size).reduced ((float) size * 0.06f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (250, 250, 250), area.getCentreX(), area.getY(),
                                             juce::Colour (200, 203, 205), area.getCentreX(), area.getBottom(), false));
    g.fillEllipse (area);
    g.setColour (juce::Colour (40, 40, 40).withAlpha (0.6f));
    g.drawEllipse (area, (float) size * 0.05f);
    return image;
}
} // namespace

SxSliderLookAndFeel::SxSliderLookAndFeel() : thumbImage (drawThumb (28))
{
    setColour (colourSelectorTextColourId, juce::Colours::white);
}

SxSliderLookAndFeel::~SxSliderLookAndFeel()
{
    // Clearing the pointer keeps getSharedInstance() from returning a deleted object. The test
    // matters because the constructor is public: another instance going away must not reset the
    // shared one.
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

SxSliderLookAndFeel& SxSliderLookAndFeel::getSharedInstance()
{
    // The raw pointer needs no owner here, as DeletedAtShutdown deletes the object when JUCE shuts
    // down.
    if (sharedInstance == nullptr)
        sharedInstance = new SxSliderLookAndFeel();

    return *sharedInstance;
}

juce::Colour SxSliderLookAndFeel::filledTrackColour (bool enabled)
{
    return enabled ? juce::Colour (79, 195, 212) : juce::Colour (28, 112, 131);
}

juce::Colour SxSliderLookAndFeel::emptyTrackColour (bool enabled)
{
    return enabled ? juce::Colour (168, 173, 176) : juce::Colour (115, 120, 122);
}

int SxSliderLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    // A quarter of the pixel width is half the drawn width: 28 px gives a thumb of 14 and a radius
    // of 7. JUCE shortens the travel by this radius at both ends, so it must agree with thumbSize
    // in drawLinearSlider() or the thumb would be cut off.
    return thumbImage.getWidth() / 4;
}

void SxSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float, float,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // Vertical sliders and horizontal bars go to JUCE's own drawing, as the code below assumes a
    // horizontal track with a thumb.
    if (! slider.isHorizontal() || style == juce::Slider::LinearBar)
    {
        juce::LookAndFeel_V2::drawLinearSlider (g, x, y, width, height, sliderPos, 0.0f, 0.0f, style, slider);
        return;
    }

    const bool enabled = slider.isEnabled();
    const float thumbSize = (float) thumbImage.getHeight() * 0.5f;
    const float trackHeight = juce::jmax (1.0f, thumbSize - 2.0f);
    const float middle = (float) y + (float) height * 0.5f;
    const juce::Rectangle<float> track ((float) x, middle - trackHeight * 0.5f, (float) width, trackHeight);
    const auto trackBase = slider.findColour (juce::Slider::trackColourId);
    const float split = juce::jlimit (track.getX(), track.getRight(), sliderPos);

    // Each part paints the whole track through a clip, so only the outer ends are rounded and the
    // split stays straight. The clip grows to whole pixels: with a split at 50.4 both parts cover
    // column 50, and the empty part, painted second, shows there.
    auto fillPart = [&] (juce::Rectangle<float> part, juce::Colour colour)
    {
        if (part.isEmpty())
            return;

        // Restores the clip after each part; otherwise the empty part would be confined to the
        // filled part's area.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (part.getSmallestIntegerContainer());
        const auto top = trackBase.overlaidWith (colour.brighter (0.15f));
        const auto bottom = trackBase.overlaidWith (colour);
        g.setGradientFill (juce::ColourGradient (top, 0.0f, track.getY(), bottom, 0.0f, track.getBottom(), false));
        g.fillRoundedRectangle (track, 2.0f);
    };

    fillPart (track.withRight (split), filledTrackColour (enabled));
    fillPart (track.withLeft (split), emptyTrackColour (enabled));

    const juce::Rectangle<float> thumbArea (sliderPos - thumbSize * 0.5f, middle - thumbSize * 0.5f, thumbSize, thumbSize);
    g.setOpacity (enabled ? 1.0f : 0.5f);
    g.drawImage (thumbImage, thumbArea);
}

juce::Label* SxSliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = new SxSliderLabelComp();
    label->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setColour (juce::Label::backgroundColourId, slider.findColour (juce::Slider::textBoxBackgroundColourId));
    label->setColour (juce::Label::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    // The label hands its TextEditor colours to the editor it opens, so the box keeps its look
    // while a number is typed.
    label->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setColour (juce::TextEditor::backgroundColourId, slider.findColour (juce::Slider::textBoxBackgroundColourId));
    label->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
    return label;
}

SxSliderLookAndFeel::SxSliderLabelComp::SxSliderLabelComp()
{
    setFont (juce::Font (11.0f));
    setJustificationType (juce::Justification::centred);
    setKeyboardType (juce::TextInputTarget::decimalKeyboard);
}
