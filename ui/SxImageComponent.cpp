/*
 * Passes the name to JUCE's image component and adds nothing else.
 */
#include "ui/SxImageComponent.h"

SxImageComponent::SxImageComponent (const juce::String& name) : juce::ImageComponent (name) {}
