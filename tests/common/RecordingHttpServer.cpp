/*
 * Runs a small HTTP/1.1 server on the loopback address with one background thread. The constructor
 * prepares TLS if asked, binds a port and starts acceptLoop, which passes each connection to
 * handle to be read, recorded, answered from the table and closed. The table and the request log
 * are shared with the test's thread under one mutex, while the stop and hang flags and the
 * connection count are atomic. The destructor joins the thread before it releases the sockets and
 * the TLS context that the thread uses.
 */
#include "tests/common/RecordingHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillet::test
{
// Each failure returns early with running still false and no thread started. The destructor copes
// with such a half-built object by testing each resource before releasing it.
RecordingHttpServer::RecordingHttpServer (Kind k, const juce::File& folder) : kind (k)
{
    if (kind == Kind::https)
    {
        folder.createDirectory();
        key = folder.getChildFile ("recording-key.pem");
        certificate = folder.getChildFile ("recording-cert.pem");
        // The certificate is self-signed, lasts one day and names the IP address that address()
        // puts in its URLs, so a client that trusts it can also match the host.
        juce::ChildProcess makeCertificate;
        if (! makeCertificate.start (juce::StringArray { "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                                         key.getFullPathName(), "-out", certificate.getFullPathName(), "-days",
                                                         "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1" },
                                     0)
            || ! makeCertificate.waitForProcessToFinish (30000) || makeCertificate.getExitCode() != 0)
            return;
        auto* ctx = SSL_CTX_new (TLS_server_method());
        if (ctx == nullptr || SSL_CTX_use_certificate_chain_file (ctx, certificate.getFullPathName().toRawUTF8()) != 1
            || SSL_CTX_use_PrivateKey_file (ctx, key.getFullPathName().toRawUTF8(), SSL_FILETYPE_PEM) != 1)
        {
            if (ctx != nullptr)
                SSL_CTX_free (ctx);
            return;
        }
        // Stored only once certificate and key are loaded. From here the destructor frees it, and
        // handle takes a non-null context as the sign to speak TLS.
        context = ctx;
    }

    listenFd = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in where {};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    where.sin_port = 0;
    socklen_t length = sizeof (where);
    // Port 0 lets the system pick a free port, so servers can run side by side. getsockname then
    // reads back the chosen one, in network byte order.
    if (listenFd < 0 || ::bind (listenFd, (sockaddr*) &where, sizeof (where)) != 0 || ::listen (listenFd, 16) != 0
        || ::getsockname (listenFd, (sockaddr*) &where, &length) != 0)
        return;
    port = ntohs (where.sin_port);
    running = true;
    // Started last, because the loop uses the listening socket and the context at once.
    thread = std::thread ([this] { acceptLoop(); });
}

RecordingHttpServer::~RecordingHttpServer()
{
    // The loop sees this after a poll of at most 100 ms, but a connection being handled is
    // finished first.
    stopping = true;
    if (thread.joinable())
        thread.join();
    if (listenFd >= 0)
        ::close (listenFd);
    // The thread filled this list without a lock, which is fine to read now that it has been
    // joined.
    for (auto fd : hanging)
        ::close (fd);
    if (context != nullptr)
        SSL_CTX_free (static_cast<SSL_CTX*> (context));
}

juce::String RecordingHttpServer::address (const juce::String& path) const
{
    return juce::String (kind == Kind::https ? "https" : "http") + "://127.0.0.1:" + juce::String (port)
           + (path.startsWithChar ('/') ? path : "/" + path);
}

void RecordingHttpServer::serve (const juce::String& path, const juce::MemoryBlock& body, int status)
{
    const std::lock_guard<std::mutex> guard (lock);
    // A later call for the same path replaces the answer. The leading slash is added because
    // request targets start with one, so "a.txt" and "/a.txt" share an entry.
    answers[path.startsWithChar ('/') ? path : "/" + path] = Answer { status, body };
}

void RecordingHttpServer::serve (const juce::String& path, const juce::String& body, int status)
{
    serve (path, juce::MemoryBlock (body.toRawUTF8(), body.getNumBytesAsUTF8()), status);
}

void RecordingHttpServer::remove (const juce::String& path)
{
    const std::lock_guard<std::mutex> guard (lock);
    answers.erase (path.startsWithChar ('/') ? path : "/" + path);
}

juce::StringArray RecordingHttpServer::requests() const
{
    const std::lock_guard<std::mutex> guard (lock);
    // Returns a copy, so the caller can walk it while the thread goes on recording.
    return seen;
}

int RecordingHttpServer::requestsFor (const juce::String& path) const
{
    int count = 0;
    // The query is cut off before comparing, so "/a" and "/a?x=1" both count for "/a". The path
    // must be given with its leading slash. requests() does the locking.
    for (const auto& target : requests())
        if (target.upToFirstOccurrenceOf ("?", false, false) == path)
            ++count;
    return count;
}

void RecordingHttpServer::acceptLoop()
{
    while (! stopping)
    {
        pollfd waiting { listenFd, POLLIN, 0 };
        // The timeout is what lets the loop notice stopping when no client connects; a bare accept
        // would block.
        if (::poll (&waiting, 1, 100) <= 0)
            continue;
        const int fd = ::accept (listenFd, nullptr, nullptr);
        if (fd < 0)
            continue;
        // Counted before the handshake, so clients that reject the certificate are included.
        ++accepted;
        if (neverAnswer)
        {
            // Keeping the descriptor open leaves the client waiting until the destructor closes
            // it.
            hanging.push_back (fd);
            continue;
        }
        handle (fd);
        ::close (fd);
    }
}

void RecordingHttpServer::handle (int fd)
{
    // Limits each receive to 5 s, including those of the TLS handshake, since one silent client
    // would otherwise block the only serving thread.
    timeval timeout { 5, 0 };
    ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof (timeout));
    SSL* ssl = nullptr;
    if (context != nullptr)
    {
        ssl = SSL_new (static_cast<SSL_CTX*> (context));
        SSL_set_fd (ssl, fd);
        // A failed handshake leaves no entry in the request log.
        if (SSL_accept (ssl) != 1)
        {
            SSL_free (ssl);
            return;
        }
    }
    const auto receive = [&] (char* buffer, int size) { return ssl != nullptr ? SSL_read (ssl, buffer, size) : (int) ::recv (fd, buffer, (size_t) size, 0); };
    // One send may take just part of the data, so this loops until all is sent or the peer is
    // gone. On the plain path MSG_NOSIGNAL turns a closed connection into an error instead of a
    // signal that ends the process.
    const auto sendAll = [&] (const char* data, size_t size) {
        while (size > 0)
        {
            const int sent = ssl != nullptr ? SSL_write (ssl, data, (int) juce::jmin (size, (size_t) 65536))
                                            : (int) ::send (fd, data, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return;
            data += sent;
            size -= (size_t) sent;
        }
    };

    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers, which may arrive in pieces. The size limit
    // stops a client that never sends one.
    while (request.find ("\r\n\r\n") == std::string::npos && request.size() < 65536)
    {
        const int got = receive (buffer, sizeof (buffer));
        if (got <= 0)
            break;
        request.append (buffer, (size_t) got);
    }
    const auto line = juce::String (request.substr (0, request.find ("\r\n")));
    // "GET /a?x=1 HTTP/1.1" gives "/a?x=1", which is logged whole and looked up as "/a".
    const auto target = line.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
    Answer answer { 404, {} };
    {
        // The answer is copied under the lock and sent after it is released, so a slow client does
        // not hold up serve() or requests().
        const std::lock_guard<std::mutex> guard (lock);
        seen.add (target);
        const auto found = answers.find (target.upToFirstOccurrenceOf ("?", false, false));
        // JUCE's MemoryBlock copies an empty block with memcpy from null.
        if (found != answers.end())
        {
            answer.status = found->second.status;
            if (! found->second.body.isEmpty())
                answer.body = found->second.body;
        }
    }
    const auto head = "HTTP/1.1 " + juce::String (answer.status) + " Answer\r\nContent-Length: " + juce::String ((juce::int64) answer.body.getSize())
                      + "\r\nConnection: close\r\n\r\n";
    sendAll (head.toRawUTF8(), head.getNumBytesAsUTF8());
    sendAll (static_cast<const char*> (answer.body.getData()), answer.body.getSize());
    if (ssl != nullptr)
    {
        // Tells the client that the TLS stream ends here, before acceptLoop closes the socket.
        SSL_shutdown (ssl);
        SSL_free (ssl);
    }
}
} // namespace quillet::test
