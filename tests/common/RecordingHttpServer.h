#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quillet::test
{
/** A loopback HTTP server for tests that answers from a table and records
    every request line. It speaks TLS with a certificate made for the test
    (trusted through certificateFile()) or, as a plain server, unencrypted
    HTTP. It can also be told never to answer: connections are taken and
    left hanging. Requests are served one at a time. */
class RecordingHttpServer
{
public:
    enum class Kind
    {
        https,
        plainHttp
    };

    /** folder: where the certificate and its key are written (https). */
    RecordingHttpServer (Kind kind, const juce::File& folder);
    ~RecordingHttpServer();

    bool isRunning() const noexcept { return running; }
    /** "https://127.0.0.1:PORT/path" (or http://). */
    juce::String address (const juce::String& path) const;
    const juce::File& certificateFile() const noexcept { return certificate; }

    /** The answer to a path (the part before any "?"); others get 404. */
    void serve (const juce::String& path, const juce::MemoryBlock& body, int status = 200);
    void serve (const juce::String& path, const juce::String& body, int status = 200);
    void remove (const juce::String& path);
    /** Accept connections but never read or answer them. */
    void setNeverAnswer (bool never) { neverAnswer = never; }

    /** Request targets ("/path?query") in arrival order. */
    juce::StringArray requests() const;
    int requestsFor (const juce::String& path) const;
    /** Connections accepted, answered or not. */
    int connections() const noexcept { return accepted; }

private:
    struct Answer
    {
        int status = 200;
        juce::MemoryBlock body;
    };
    void acceptLoop();
    void handle (int fd);

    const Kind kind;
    juce::File certificate, key;
    int listenFd = -1;
    int port = 0;
    bool running = false;
    std::atomic<bool> stopping { false }, neverAnswer { false };
    std::atomic<int> accepted { 0 };
    void* context = nullptr; // SSL_CTX
    mutable std::mutex lock;
    std::map<juce::String, Answer> answers;
    juce::StringArray seen;
    std::vector<int> hanging;
    std::thread thread;
};
} // namespace quillet::test
