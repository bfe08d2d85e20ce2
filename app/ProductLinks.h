#pragma once

// The maker's web addresses, kept together. The maker has not given them
// yet, so they are empty and whatever needs one stays hidden or off.
namespace quillet::app::productLinks
{
inline constexpr const char* infoPage = "";
inline constexpr const char* productsPage = "";
inline constexpr const char* supportAddress = "";
inline constexpr const char* socialPage = "";
inline constexpr const char* updateFeed = "";
/** The maker's https site + "/news_inapp/desktop.newslist". */
inline constexpr const char* newsList = "";
/** The maker's https site + "/notify/MacOS.nuvoNotification". */
inline constexpr const char* notificationFeed = "";
inline constexpr const char* newsletter = "";
} // namespace quillet::app::productLinks
