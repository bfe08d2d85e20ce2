#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The picture view between the tool bars and the panels. It shows the
    picture it is given fitted into its area (never enlarged), centred. */
class GenericAppDocument : public juce::Component
{
public:
    GenericAppDocument();

    /** Shows the picture; an invalid image shows nothing. */
    void setImage (const juce::Image& image);
    const juce::Image& getImage() const noexcept { return image; }
    /** Where the picture is drawn, in view coordinates; empty without one. */
    juce::Rectangle<int> getImageRectangle() const;

    void paint (juce::Graphics& g) override;

private:
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppDocument)
};
