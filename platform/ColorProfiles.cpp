/*
 * Converts 8-bit pixels in place between an ICC profile and sRGB with Little CMS. Both functions
 * open the profile from memory, refuse one that is not RGB, build a single transform and run it
 * row by row. The handles are held in unique_ptr, so each early return frees what was opened.
 */
#include "platform/ColorProfiles.h"

#include <lcms2.h>

#include <memory>

namespace quillet::platform
{
namespace
{
// unique_ptr does not call its deleter for null, so a failed open needs no special case.
struct ProfileCloser
{
    void operator() (void* profile) const { cmsCloseProfile (profile); }
};
struct TransformDeleter
{
    void operator() (void* transform) const { cmsDeleteTransform (transform); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformDeleter>;
} // namespace

bool convertToSrgb (DecodedImage& image)
{
    if (image.properties.iccProfile.empty() || ! image.isValid())
    {
        image.properties.iccProfile.clear();
        return false;
    }

    const Profile source (cmsOpenProfileFromMem (image.properties.iccProfile.data(),
                                                 (cmsUInt32Number) image.properties.iccProfile.size()));
    // Little CMS reads from its own copy of the block, so the vector can be emptied while the
    // profile is open. Doing it before the checks drops an unusable profile as well.
    image.properties.iccProfile.clear();
    if (source == nullptr || cmsGetColorSpace (source.get()) != cmsSigRgbData)
        return false;

    const Profile srgb (cmsCreate_sRGBProfile());
    const Transform transform (cmsCreateTransform (source.get(), TYPE_RGBA_8, srgb.get(), TYPE_RGBA_8,
                                                   INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA | cmsFLAGS_BLACKPOINTCOMPENSATION));
    if (transform == nullptr)
        return false;

    // Row by row: the pixel count of a whole photo may not fit the library's
    // 32-bit count.
    const auto rowBytes = (size_t) image.width * 4;
    for (int y = 0; y < image.height; ++y)
    {
        // Source and destination share one format, so a row can be its own output. At width 4000 a
        // row is 16000 bytes and row 2 starts at byte 32000.
        auto* row = image.rgba.data() + rowBytes * (size_t) y;
        cmsDoTransform (transform.get(), row, row, (cmsUInt32Number) image.width);
    }
    return true;
}

// The buffer must hold width * height * 4 bytes with no padding between rows; its size is not
// passed, so it cannot be checked here.
bool convertArgbWithProfile (uint8_t* argb, int width, int height, const std::vector<uint8_t>& profile, bool toSrgb)
{
    if (argb == nullptr || width <= 0 || height <= 0 || profile.empty())
        return false;
    const Profile host (cmsOpenProfileFromMem (profile.data(), (cmsUInt32Number) profile.size()));
    if (host == nullptr || cmsGetColorSpace (host.get()) != cmsSigRgbData)
        return false;
    const Profile srgb (cmsCreate_sRGBProfile());
    // The direction only swaps the two ends of the transform.
    auto* from = toSrgb ? host.get() : srgb.get();
    auto* to = toSrgb ? srgb.get() : host.get();
    const Transform transform (cmsCreateTransform (from, TYPE_ARGB_8, to, TYPE_ARGB_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA));
    if (transform == nullptr)
        return false;
    const auto rowBytes = (size_t) width * 4;
    for (int y = 0; y < height; ++y)
    {
        auto* row = argb + rowBytes * (size_t) y;
        cmsDoTransform (transform.get(), row, row, (cmsUInt32Number) width);
    }
    return true;
}
} // namespace quillet::platform
