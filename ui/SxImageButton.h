#pragma once

#include "ui/SxUpdateComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An image button that can sit in an update registry; it shows no model
    value, so updating it does nothing. */
class SxImageButton : public juce::ImageButton,
                      public SxUpdateComponent
{
public:
    explicit SxImageButton (const juce::String& name = {});

    /** Shows the same image in the normal, hovered and pressed states. */
    void setImage (const juce::Image& image);
};
