#pragma once

#include "ui/SxImageButton.h"

/** A button of the main component's tool bar. */
class SxMainMenuButton : public SxImageButton
{
public:
    explicit SxMainMenuButton (const juce::String& name);
};
