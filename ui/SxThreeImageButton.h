#pragma once

#include "ui/SxControlImages.h"
#include "ui/SxUpdateComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A caption button drawn from three slices (left end, stretched middle,
    right end) in a normal and a pressed set. The ends are drawn at half
    their pixel width. */
class SxThreeImageButton : public juce::Button,
                           public SxUpdateComponent
{
public:
    SxThreeImageButton (const juce::String& name, const juce::String& caption,
                        const SxControlImages::ThreeSlice& normalSet, const SxControlImages::ThreeSlice& pressedSet);

    /** Shows the pressed set, as for the chosen entry of a row. */
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    /** While enabled, always shows the pressed set. */
    void setHighlighted (bool shouldBeHighlighted);
    bool isHighlighted() const noexcept { return highlighted; }

    juce::Label* getCaptionLabel() const noexcept { return captionLabel.get(); }

    /** Whether paint uses the pressed set for the given state. */
    bool usesPressedSet (bool isDown) const;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    SxControlImages::ThreeSlice normalSet, pressedSet;
    std::unique_ptr<juce::Label> captionLabel;
    bool selected = false;
    bool highlighted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxThreeImageButton)
};
