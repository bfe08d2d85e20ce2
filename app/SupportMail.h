#pragma once

#include <juce_core/juce_core.h>

namespace quillet::app
{
/** The mailto: address of a support request: to the address given, with
    the subject "Request For Service : PRODUCT  Platform : SYSTEM", percent
    encoded so that the whole address is one argument without spaces. */
juce::String supportMailAddress (const juce::String& address, const juce::String& productName,
                                 const juce::String& systemName);
} // namespace quillet::app
