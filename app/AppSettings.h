#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace quillet::app
{
/** The user settings of the product: an XML file in the per-user
    configuration folder, without the framework's "common" fallback. */
std::unique_ptr<juce::ApplicationProperties> createApplicationSettings (const juce::String& productName);

/** The version feed the update check asks: the settings may name another. */
juce::String updateFeedAddress (const juce::PropertiesFile* settings);
} // namespace quillet::app
