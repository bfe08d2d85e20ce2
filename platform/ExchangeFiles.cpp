/*
 * Checks, reads, replaces and removes files by path, with the reason for a failure put into why
 * where a function takes it. Reading goes through openChecked(), which examines the opened
 * descriptor; writing fills a temporary file beside the target and renames it over the target at
 * the end. None of the file functions calls isPrivateFolder(), so a caller that needs that
 * guarantee has to ask for it first.
 */
#include "platform/ExchangeFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::platform::exchange
{
namespace
{
std::string describe (const std::string& what, int error) { return what + ": " + std::strerror (error); }

// Owns the descriptor and may hold -1 for a failed open. Copying is disabled because two owners
// would close the same number twice.
struct Descriptor
{
    explicit Descriptor (int f) : fd (f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;
    int fd;
};

/** Opens without following a link or creating anything, and checks the
    descriptor: a regular file of this user's. */
int openChecked (const std::string& path, std::string& why)
{
    // O_NOFOLLOW covers only the last part of the path. O_RDWR means a file without write
    // permission is refused even when it is only to be read.
    const int fd = ::open (path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
    {
        why = describe (path, errno);
        return -1;
    }
    struct stat info {};
    // fstat describes the file actually opened, even if the name has been given to another file
    // since.
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_uid != ::geteuid())
    {
        why = path + ": not a regular file of this user's";
        ::close (fd);
        return -1;
    }
    return fd;
}
} // namespace

bool isPrivateFolder (const std::string& folder, std::string& why)
{
    struct stat info {};
    // lstat does not follow a link at the end of the path, so a link to a folder is seen as a
    // link.
    if (::lstat (folder.c_str(), &info) != 0)
    {
        why = describe (folder, errno);
        return false;
    }
    if (S_ISLNK (info.st_mode) || ! S_ISDIR (info.st_mode))
    {
        why = folder + ": not a folder (a link or a file)";
        return false;
    }
    if (info.st_uid != ::geteuid())
    {
        why = folder + ": belongs to another user";
        return false;
    }
    // Only write access counts: mode 0755 passes and 0775 does not.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    {
        why = folder + ": other users may write into it";
        return false;
    }
    return true;
}

bool canOpenForReadWrite (const std::string& path, std::string& why)
{
    const Descriptor file (openChecked (path, why));
    return file.fd >= 0;
}

bool readFile (const std::string& path, int64_t maxBytes, std::vector<uint8_t>& bytes, std::string& why)
{
    const Descriptor file (openChecked (path, why));
    if (file.fd < 0)
        return false;
    struct stat info {};
    // The limit is inclusive, so a file of exactly maxBytes is read.
    if (::fstat (file.fd, &info) != 0 || info.st_size < 0 || info.st_size > maxBytes)
    {
        why = path + ": larger than " + std::to_string (maxBytes) + " bytes";
        return false;
    }
    // The buffer size is fixed here; bytes appended later are not read, which keeps the result
    // within maxBytes.
    bytes.assign ((size_t) info.st_size, 0);
    size_t done = 0;
    while (done < bytes.size())
    {
        const auto n = ::read (file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += (size_t) n;
    }
    // A file that shrank meanwhile is read as far as it goes.
    bytes.resize (done);
    return true;
}

bool writeFileAtomically (const std::string& path, const uint8_t* data, size_t size, std::string& why)
{
    struct stat target {};
    // A missing target is fine. A folder is refused before anything is written, since the rename
    // could not replace it.
    if (::lstat (path.c_str(), &target) == 0 && S_ISDIR (target.st_mode))
    {
        why = path + ": a folder is in the way";
        return false;
    }

    const auto slash = path.find_last_of ('/');
    // "out/a.png" gives folder "out" and name "a.png"; a bare "a.png" gives folder ".".
    const auto folder = slash == std::string::npos ? std::string (".") : path.substr (0, slash);
    const auto name = slash == std::string::npos ? path : path.substr (slash + 1);
    std::random_device random;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        char suffix[16];
        std::snprintf (suffix, sizeof (suffix), "%08x", (unsigned) random());
        // The file sits in the target's folder because rename cannot cross file systems.
        // "out/a.png" may become "out/.a.png.0012ab34.part".
        temporary = folder + "/." + name + "." + suffix + ".part";
        // O_EXCL makes an existing name fail with EEXIST, the one error that earns another try.
        // Mode 0600 goes with the file through the rename, whatever mode the old target had.
        fd = ::open (temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        why = describe (folder, errno);
        return false;
    }

    size_t done = 0;
    bool ok = true;
    while (ok && done < size)
    {
        const auto n = ::write (fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A write that returns 0 sets no errno, so a full disk is reported instead.
            why = describe (temporary, n < 0 ? errno : ENOSPC);
            ok = false;
            break;
        }
        done += (size_t) n;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (ok && ::fsync (fd) != 0)
    {
        why = describe (temporary, errno);
        ok = false;
    }
    // close comes first in the condition so that it runs after a failure too; ok then keeps the
    // earlier reason from being overwritten.
    if (::close (fd) != 0 && ok)
    {
        why = describe (temporary, errno);
        ok = false;
    }
    if (ok && ::rename (temporary.c_str(), path.c_str()) != 0)
    {
        why = describe (path, errno);
        ok = false;
    }
    // The rename is the last step, so after any failure the old target is still whole and only the
    // temporary file has to go.
    if (! ok)
        ::unlink (temporary.c_str());
    return ok;
}

bool removeFile (const std::string& path)
{
    // A file that is already missing counts as removed; errno is looked at only when unlink fails.
    return ::unlink (path.c_str()) == 0 || errno == ENOENT;
}
} // namespace quillet::platform::exchange
