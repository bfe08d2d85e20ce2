#pragma once

#include "platform/HttpsFetcher.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace quillet::test
{
/** A throw-away HTTPS server on 127.0.0.1 for tests: `openssl s_server
    -WWW` serving the files of a folder, with a certificate made for the
    test. Clients trust it through certificateFile(). isRunning() is false
    when openssl is missing or the server did not come up. */
class LocalHttpsServer
{
public:
    explicit LocalHttpsServer (const juce::File& folderToServe) : folder (folderToServe)
    {
        folder.createDirectory();
        const auto key = folder.getChildFile ("server-key.pem");
        certificate = folder.getChildFile ("server-cert.pem");
        juce::ChildProcess makeCertificate;
        if (! makeCertificate.start (juce::StringArray { "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                                         "-keyout", key.getFullPathName(), "-out",
                                                         certificate.getFullPathName(), "-days", "1", "-subj",
                                                         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1" })
            || ! makeCertificate.waitForProcessToFinish (30000) || makeCertificate.getExitCode() != 0)
            return;

        port = freePort();
        if (port <= 0)
            return;
        server = std::make_unique<juce::ChildProcess>();
        // env -C: s_server serves paths relative to its working folder.
        if (! server->start (juce::StringArray { "env", "-C", folder.getFullPathName(), "openssl", "s_server", "-quiet",
                                                 "-WWW", "-accept", "127.0.0.1:" + juce::String (port), "-cert",
                                                 certificate.getFullPathName(), "-key", key.getFullPathName() },
                             0))
        {
            server.reset();
            return;
        }
        // Up once a request for a file that is there succeeds.
        folder.getChildFile ("ready.txt").replaceWithText ("ready");
        quillet::platform::HttpsFetchOptions options;
        options.trustedCertificates = certificate;
        options.timeoutSeconds = 2;
        for (int attempt = 0; attempt < 100 && ! running; ++attempt)
        {
            running = quillet::platform::fetchHttps (address ("ready.txt"), options).ok;
            if (! running)
                juce::Thread::sleep (100);
        }
    }

    ~LocalHttpsServer()
    {
        if (server != nullptr)
            server->kill();
    }

    bool isRunning() const noexcept { return running; }
    juce::String address (const juce::String& fileName) const
    {
        return "https://127.0.0.1:" + juce::String (port) + "/" + fileName;
    }
    const juce::File& certificateFile() const noexcept { return certificate; }
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

private:
    static int freePort()
    {
        juce::StreamingSocket probe;
        if (! probe.createListener (0, "127.0.0.1"))
            return -1;
        const int found = probe.getBoundPort();
        probe.close();
        return found;
    }

    juce::File folder, certificate;
    std::unique_ptr<juce::ChildProcess> server;
    int port = 0;
    bool running = false;
};
} // namespace quillet::test
