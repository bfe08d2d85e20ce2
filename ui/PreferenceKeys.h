#pragma once

// Keys of the user settings that the preferences panel writes; the
// application shell reads them through the same names.
namespace quillet::ui::preferenceKeys
{
inline constexpr const char* useImageLocation = "useImageLocation";
inline constexpr const char* showToolTips = "showToolTips";
inline constexpr const char* showPresetsOnPhoto = "showPresetsOnPhoto";
inline constexpr const char* backgroundRed = "backgroundColor.red";
inline constexpr const char* backgroundGreen = "backgroundColor.green";
inline constexpr const char* backgroundBlue = "backgroundColor.blue";
inline constexpr const char* backgroundAlpha = "backgroundColor.alpha";
} // namespace quillet::ui::preferenceKeys
