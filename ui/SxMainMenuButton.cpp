/*
 * Passes the name to SxImageButton and adds no behaviour.
 */
#include "ui/SxMainMenuButton.h"

SxMainMenuButton::SxMainMenuButton (const juce::String& name) : SxImageButton (name) {}
