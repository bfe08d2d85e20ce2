#include "app/AppSettings.h"

#include "app/AppSettingsKeys.h"
#include "app/ProductLinks.h"
#include "platform/AppFolders.h"

namespace quillet::app
{
std::unique_ptr<juce::ApplicationProperties> createApplicationSettings (const juce::String& productName)
{
    // The framework puts Linux settings in ~/<folderName>/; an absolute folder
    // name places them in the per-user configuration folder instead.
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.filenameSuffix = "plist";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = quillet::platform::applicationConfigFolder (productName).getFullPathName();
    options.storageFormat = juce::PropertiesFile::storeAsXML;

    auto settings = std::make_unique<juce::ApplicationProperties>();
    settings->setStorageParameters (options);
    // The framework's "common" settings resolve to this same file here, read
    // once at start: as a fallback they would bring back the start-up value
    // of every key removed since (the fresh-project count among them).
    if (auto* userSettings = settings->getUserSettings())
        userSettings->setFallbackPropertySet (nullptr);
    return settings;
}

juce::String updateFeedAddress (const juce::PropertiesFile* settings)
{
    return settings != nullptr ? settings->getValue (settingsKeys::updateFeedAddress, productLinks::updateFeed)
                               : juce::String (productLinks::updateFeed);
}
} // namespace quillet::app
