#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** One segment of a segment bar, drawn from a 6-px left piece, a stretched
    middle and a 6-px right piece of the segment images (the small set below
    27 px of height, the large one above). Outer ends of a bar are rounded,
    inner ends square; see the Left, Center and Right subclasses. */
class SxSegmentButton : public juce::Button
{
public:
    enum class Shape
    {
        left,
        center,
        right,
        single
    };

    SxSegmentButton (const juce::String& name, Shape shape);

    /** The segment for position index of a bar of count segments: the left
        end first, the right end last, middle segments between (a single
        segment is rounded at both ends). Named by its index. */
    static std::unique_ptr<SxSegmentButton> makeForPosition (int index, int count);

    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }

    /** Drawn at 0.4 opacity while the bar is disabled. */
    void setBarEnabled (bool enabled);
    bool isBarEnabled() const noexcept { return barEnabled; }

    Shape getShape() const noexcept { return shape; }

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    const Shape shape;
    bool selected = false;
    bool barEnabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSegmentButton)
};
