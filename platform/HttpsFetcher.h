#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>

namespace quillet::platform
{
/** Limits and trust for one download. */
struct HttpsFetchOptions
{
    /** A longer answer is cut off and the download fails. */
    std::size_t maximumBytes = 256 * 1024;
    int timeoutSeconds = 20;
    /** A certificate file to trust instead of the system's (tests). */
    juce::File trustedCertificates;
    /** Asked now and then; true ends the download (a thread told to stop). */
    std::function<bool()> shouldStop;
};

struct HttpsFetchResult
{
    bool ok = false;
    long status = 0;
    juce::MemoryBlock body;
    /** Why it failed, for an interactive answer; empty when ok. */
    juce::String error;
};

/** Whether the text is an https address we would fetch: scheme https in
    any case, at most 2048 characters, no spaces or control characters. */
bool isFetchableAddress (const juce::String& address);

/** Downloads an https address, blocking (call it from a background
    thread). Certificates and host names are verified, redirects stay on
    https, and the size and time limits hold. Only a 2xx answer is ok. */
HttpsFetchResult fetchHttps (const juce::String& address, const HttpsFetchOptions& options = {});
} // namespace quillet::platform
