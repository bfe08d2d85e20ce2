#pragma once

#include <lcms2.h>

#include <cstdint>
#include <vector>

namespace quillet::test
{
/** The profile's ICC bytes; closes the profile. */
inline std::vector<uint8_t> takeProfileBytes (cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem (profile, nullptr, &size);
    std::vector<uint8_t> bytes (size);
    cmsSaveProfileToMem (profile, bytes.data(), &size);
    cmsCloseProfile (profile);
    return bytes;
}
} // namespace quillet::test
