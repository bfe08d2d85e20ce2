#pragma once

#include "online/OnlineSettingsKeys.h"
#include "ui/PreferenceKeys.h"

// Keys of the user settings file written by the application shell. Every key
// is named here once; readers give their default at the call through the
// typed getters of juce::PropertiesFile.
namespace quillet::app::settingsKeys
{
inline constexpr const char* windowSavedState = "windowSavedState";
inline constexpr const char* windowSavedStateFullScreen = "windowSavedStateFullScreen";
inline constexpr const char* freshProject = "freshProject";
inline constexpr const char* lastVersionNumber = "lastVersionNumber";
inline constexpr const char* useImageLocation = quillet::ui::preferenceKeys::useImageLocation;
inline constexpr const char* showToolTips = quillet::ui::preferenceKeys::showToolTips;
inline constexpr const char* presetManagerOpened = "PresetManagerOpened";
/** Favourite preset names, each followed by ";". */
inline constexpr const char* presetFavString = "presetFavString";
inline constexpr const char* effectControlComponentOpened = "effectControlComponentOpened";
inline constexpr const char* lastNotifyValue = quillet::online::settingsKeys::lastNotifyValue;
inline constexpr const char* lastCategory = "LastCategory";
inline constexpr const char* imagePath = "ImagePath";
inline constexpr const char* lastDirectoryForSave = "LastDirectoryForSave";
inline constexpr const char* freshProjectUndoCount = "freshProjectUndoCount";
inline constexpr const char* needsToLoadImagePath = "NeedsToLoadImagePath";
/** The https address of the version feed; empty: no update checks. */
inline constexpr const char* updateFeedAddress = "updateFeedAddress";
} // namespace quillet::app::settingsKeys
