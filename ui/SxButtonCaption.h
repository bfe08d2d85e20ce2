#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The centred light caption that text buttons lay over their whole area; it
    lets clicks through to the button. Null for an empty caption. */
std::unique_ptr<juce::Label> createButtonCaption (juce::Button& owner, const juce::String& caption);
