/*
 * Looks up an account and its groups by user id, and finds the user behind a root process started
 * through pkexec or sudo. An unknown id gives no account, while an account whose groups cannot be
 * listed is still returned.
 */
#include "platform/UserAccount.h"

#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace quillet::platform
{
std::optional<UserAccount> findUserAccount (uid_t uid)
{
    long bufferSize = ::sysconf (_SC_GETPW_R_SIZE_MAX);
    if (bufferSize <= 0)
        bufferSize = 16384;
    // The strings in entry point into this buffer, so they are copied into account before it goes.
    std::vector<char> buffer ((size_t) bufferSize);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r (uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return std::nullopt;

    UserAccount account;
    account.uid = entry.pw_uid;
    account.gid = entry.pw_gid;
    account.name = entry.pw_name != nullptr ? entry.pw_name : "";
    account.home = entry.pw_dir != nullptr ? entry.pw_dir : "";

    // getgrouplist answers how many groups there are when the list is too short.
    int count = 32;
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        account.groups.assign ((size_t) count, 0);
        // For a user in 40 groups the first call has room for 32, fails and sets capacity to 40;
        // the second then fits.
        int capacity = count;
        if (::getgrouplist (account.name.c_str(), account.gid, account.groups.data(), &capacity) >= 0)
        {
            account.groups.resize ((size_t) capacity);
            return account;
        }
        if (capacity <= count || capacity > 65536)
            break;
        count = capacity;
    }
    // Unknown supplementary groups: keep the primary group only, never root's.
    account.groups.assign (1, account.gid);
    return account;
}

bool runningAsRoot() { return ::geteuid() == 0; }

std::optional<uid_t> parseUserId (const std::string& text)
{
    // Ten digits at most, so value cannot overflow 64 bits below.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    unsigned long long value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (unsigned long long) (c - '0');
    }
    // The largest id accepted is 2147483646.
    if (value >= 0x7fffffffULL)
        return std::nullopt;
    return (uid_t) value;
}

std::optional<uid_t> invokingUserId()
{
    // Without root the variables are ignored, since any user can set them.
    if (! runningAsRoot())
        return std::nullopt;
    for (const char* variable : { "PKEXEC_UID", "SUDO_UID" })
    {
        if (const char* value = ::getenv (variable))
        {
            const auto uid = parseUserId (value);
            // A value that does not parse, or is 0, moves on to the next variable.
            if (uid.has_value() && *uid != 0)
                return uid;
        }
    }
    return std::nullopt;
}
} // namespace quillet::platform
