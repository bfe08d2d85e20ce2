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
} // namespace quillet::app::productLinks
