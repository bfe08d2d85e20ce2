#pragma once

#include <string>

namespace quillet::platform
{
/** Swaps two existing paths of one file system in a single step, so that no
    moment exists where either is missing. Answers 0, or an errno value (EINVAL
    or ENOSYS where the file system cannot swap). */
int exchangePaths (const std::string& first, const std::string& second);
} // namespace quillet::platform
