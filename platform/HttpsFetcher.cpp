/*
 * Downloads one https address into memory with libcurl's blocking easy interface. fetchHttps()
 * checks the address and sets up a handle; during curl_easy_perform libcurl calls back into
 * appendChunk() with pieces of the body and, when a stop function was given, into
 * askWhetherToStop(). Both callbacks reach their state through raw pointers, so that state must
 * live until the transfer ends. The body is handed to the result only when both the transfer and
 * the HTTP status are good.
 */
#include "platform/HttpsFetcher.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace quillet::platform
{
namespace
{
constexpr int maximumAddressLength = 2048;
constexpr long maximumRedirects = 3;

void initialiseCurlOnce()
{
    // Fetches may start on several threads at once; call_once lets one initialise while the others
    // wait.
    static std::once_flag once;
    std::call_once (once, [] { curl_global_init (CURL_GLOBAL_DEFAULT); });
}

struct Download
{
    juce::MemoryBlock body;
    std::size_t limit = 0;
    // Marks a stop for size, which libcurl itself reports just as a general write error.
    bool tooLarge = false;
};

size_t appendChunk (char* data, size_t size, size_t count, void* user)
{
    auto& download = *static_cast<Download*> (user);
    const auto bytes = size * count;
    // Checked before appending, so the body never outgrows the limit, even when the server
    // announces no length. With a limit of 1000 and 900 bytes held, a chunk of 100 fits and one of
    // 101 ends the transfer.
    if (download.body.getSize() + bytes > download.limit)
    {
        download.tooLarge = true;
        return 0; // ends the transfer
    }
    download.body.append (data, bytes);
    return bytes;
}

int askWhetherToStop (void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& shouldStop = *static_cast<const std::function<bool()>*> (user);
    return shouldStop() ? 1 : 0;
}

struct CurlDeleter
{
    void operator() (CURL* handle) const { curl_easy_cleanup (handle); }
};
} // namespace

bool isFetchableAddress (const juce::String& address)
{
    if (address.isEmpty() || address.length() > maximumAddressLength)
        return false;
    for (auto c : address)
        if (c <= 32 || c == 127)
            return false;
    return address.startsWithIgnoreCase ("https://") && address.length() > 8;
}

HttpsFetchResult fetchHttps (const juce::String& address, const HttpsFetchOptions& options)
{
    HttpsFetchResult result;
    if (! isFetchableAddress (address))
    {
        result.error = "only https addresses are fetched";
        return result;
    }

    initialiseCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl (curl_easy_init());
    if (curl == nullptr)
    {
        result.error = "the network library could not start";
        return result;
    }

    Download download;
    download.limit = options.maximumBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    const auto url = address.toStdString();

    auto* handle = curl.get();
    curl_easy_setopt (handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt (handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt (handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt (handle, CURLOPT_MAXREDIRS, maximumRedirects);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt (handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would not suit a program with
    // several threads.
    curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt (handle, CURLOPT_TIMEOUT, (long) options.timeoutSeconds);
    // Connecting gets at most 10 seconds of the total: 20 gives 10, 5 stays 5.
    curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT, (long) juce::jmin (options.timeoutSeconds, 10));
    curl_easy_setopt (handle, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) options.maximumBytes);
    curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, appendChunk);
    curl_easy_setopt (handle, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt (handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt (handle, CURLOPT_USERAGENT, "Quillet Art");
    if (options.shouldStop)
    {
        curl_easy_setopt (handle, CURLOPT_XFERINFOFUNCTION, askWhetherToStop);
        curl_easy_setopt (handle, CURLOPT_XFERINFODATA, &options.shouldStop);
        // libcurl leaves the progress callback uncalled unless this is switched to 0.
        curl_easy_setopt (handle, CURLOPT_NOPROGRESS, 0L);
    }
    const auto caFile = options.trustedCertificates.getFullPathName().toStdString();
    if (options.trustedCertificates != juce::File())
        curl_easy_setopt (handle, CURLOPT_CAINFO, caFile.c_str());

    const auto code = curl_easy_perform (handle);
    curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &result.status);

    // The order matters: tooLarge must be tested before the general error branch, which would
    // report a write error. An HTTP error such as 404 is still CURLE_OK, so the status is checked
    // separately.
    if (code == CURLE_ABORTED_BY_CALLBACK)
        result.error = "stopped";
    else if (download.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        result.error = "the answer is larger than expected";
    else if (code != CURLE_OK)
        result.error = errorText[0] != 0 ? juce::String (errorText) : juce::String (curl_easy_strerror (code));
    else if (result.status < 200 || result.status > 299)
        result.error = "the server answered " + juce::String (result.status);
    else
    {
        result.ok = true;
        result.body = std::move (download.body);
    }
    return result;
}
} // namespace quillet::platform
