/*
 * Adds nothing to JUCE's image button but its own type.
 */
#include "ui/SxTabSegmentButton.h"

SxTabSegmentButton::SxTabSegmentButton (const juce::String& name) : juce::ImageButton (name) {}
