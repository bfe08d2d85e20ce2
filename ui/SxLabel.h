#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A label that can tell how wide its text is. */
class SxLabel : public juce::Label
{
public:
    SxLabel (const juce::String& name, const juce::String& text);

    /** The text's width in the current font plus the left border inset. */
    int getTextWidth() const;
};
