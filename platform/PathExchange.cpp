/*
 * Asks Linux for an atomic swap; AT_FDCWD resolves relative paths against the working directory.
 */
#include "platform/PathExchange.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace quillet::platform
{
int exchangePaths (const std::string& first, const std::string& second)
{
    return ::renameat2 (AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}
} // namespace quillet::platform
