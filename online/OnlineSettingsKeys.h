#pragma once

// Settings keys of the online extras, and the maker's fixed names. An empty
// address turns its feature off and hides its button or menu item.
namespace quillet::online::settingsKeys
{
/** https address of the news list (".../news_inapp/desktop.newslist"). */
inline constexpr const char* newsListAddress = "newsListAddress";
/** https address of the notification feed (".../notify/MacOS.nuvoNotification"). */
inline constexpr const char* notificationFeedAddress = "notificationFeedAddress";
/** https address the newsletter sign-up is sent to. */
inline constexpr const char* newsletterAddress = "newsletterAddress";
/** A certificate file trusted instead of the system's for the online extras
    (tests point it at their loopback server's certificate). */
inline constexpr const char* onlineTrustedCertificates = "onlineTrustedCertificates";
/** The last notification shown, by its id. */
inline constexpr const char* lastNotifyValue = "lastNotifyValue";
} // namespace quillet::online::settingsKeys

namespace quillet::online
{
/** Every program of the maker carries this bundle-identifier prefix. */
inline constexpr const char* makerBundlePrefix = "com.nuvorasoftware";
/** The paths the maker's site serves the news list and the feed under. */
inline constexpr const char* newsListPath = "/news_inapp/desktop.newslist";
inline constexpr const char* notificationFeedPath = "/notify/MacOS.nuvoNotification";
} // namespace quillet::online
