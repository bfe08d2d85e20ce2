#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the toolkit's value sliders: a rounded two-colour track, a
    round thumb, and an 11-pt centred value box. One instance is shared by
    every slider; it is made on first use and lives until JUCE shuts down. */
class SxSliderLookAndFeel : public juce::LookAndFeel_V2,
                            private juce::DeletedAtShutdown
{
public:
    SxSliderLookAndFeel();
    ~SxSliderLookAndFeel() override;

    /** The shared instance (message thread only). */
    static SxSliderLookAndFeel& getSharedInstance();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    /** Drawn at half its pixel size, so it stays sharp on dense screens. */
    const juce::Image& getThumbImage() const noexcept { return thumbImage; }

    static constexpr int colourSelectorTextColourId = 0x1007001;
    static juce::Colour filledTrackColour (bool enabled);
    static juce::Colour emptyTrackColour (bool enabled);

    /** The value box shown when a slider asks for one. */
    class SxSliderLabelComp : public juce::Label
    {
    public:
        SxSliderLabelComp();
    };

private:
    juce::Image thumbImage;
};
