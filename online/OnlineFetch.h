#pragma once

#include "platform/HttpsFetcher.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <optional>

namespace quillet::online
{
/** Limits of everything the online extras download. Whatever is larger is
    refused whole; nothing waits longer than its time limit. */
namespace limits
{
inline constexpr std::size_t listBytes = 64 * 1024;
inline constexpr std::size_t itemBytes = 64 * 1024;
inline constexpr int maximumNewsItems = 50;
inline constexpr std::size_t pictureBytes = 4 * 1024 * 1024;
inline constexpr int maximumPictureSide = 2048;
inline constexpr int textTimeoutSeconds = 15;
inline constexpr int pictureTimeoutSeconds = 30;
inline constexpr int signupTimeoutSeconds = 15;
/** Stored item files hold a picture in base 64 beside a few short texts. */
inline constexpr std::int64_t storedFileBytes = 6 * 1024 * 1024;
/** Ids become file names, so they are kept to a plain, short alphabet. */
inline constexpr int maximumIdLength = 64;
} // namespace limits

/** Where to download from and whom to trust, shared by every online feature. */
struct FetchTrust
{
    /** Trusted instead of the system's certificates when set (tests). */
    juce::File trustedCertificates;
};

/** One download for the online extras: https only (redirects too), the size
    and time limits, and only a 200 answer counts. shouldStop is asked while
    it runs (a thread told to end). */
std::optional<juce::MemoryBlock> fetchForOnline (const juce::String& address, std::size_t maximumBytes,
                                                 int timeoutSeconds, const FetchTrust& trust,
                                                 std::function<bool()> shouldStop = {});

/** Whether a server-given id may name a file: 1 to 64 of A-Z a-z 0-9 _ -. */
bool isSafeId (const juce::String& id);

/** The last path segment of an address without query, fragment or
    extension ("https://h/a/b/item7.xml?x" gives "item7"). */
juce::String idFromAddress (const juce::String& address);

/** The width and height a PNG or JPEG declares, read from its header only;
    nothing for other data. */
std::optional<juce::Point<int>> declaredPictureSize (const juce::MemoryBlock& data);

/** Decodes a PNG or JPEG of at most pictureBytes whose declared size is
    within maximumPictureSide on both sides; an invalid image otherwise. The
    size is checked before anything is decoded. */
juce::Image decodeBoundedPicture (const juce::MemoryBlock& data);

/** Splits a comma-separated list into trimmed, lower-cased entries, empty
    entries left out (an empty entry is contained in every text). */
juce::StringArray splitIdentifierList (const juce::String& list);

/** True when the bundle identifier contains none of the blacklist's entries
    and, when the whitelist has any, at least one of them (lower case). */
bool isShownForIdentifier (const juce::String& bundleIdentifier, const juce::String& blacklist,
                           const juce::String& whitelist);

/** Reads a small file written by us, refusing one larger than the limit. */
std::optional<juce::MemoryBlock> readBoundedFile (const juce::File& file, std::int64_t maximumBytes);

/** Writes a file only this user can read, through a sibling renamed over it. */
bool writePrivateFile (const juce::File& file, const void* data, std::size_t size);
} // namespace quillet::online
