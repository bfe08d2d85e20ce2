#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillet::platform
{
/** One user of the system as the password database knows it. */
struct UserAccount
{
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
    std::string home;
    /** Every group the user belongs to, the primary one included. */
    std::vector<gid_t> groups;
};

/** The account of uid, or nothing when the database has no such user. */
std::optional<UserAccount> findUserAccount (uid_t uid);

/** Whether this process has root's rights. */
bool runningAsRoot();

/** When this process runs as root on behalf of someone else (started through
    sudo or pkexec): that user's id, from SUDO_UID or PKEXEC_UID. Nothing when
    not root, when neither is set or valid, or when it names root itself. */
std::optional<uid_t> invokingUserId();

/** Parses a user id written as plain decimal digits; nothing for anything else. */
std::optional<uid_t> parseUserId (const std::string& text);
} // namespace quillet::platform
