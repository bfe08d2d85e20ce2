// Photos with a colour profile arrive in sRGB: the same numbers as Little
// CMS's own transform (within one level), and the profile is gone so saved
// pictures never carry it. Damaged or missing profiles leave the pixels.
#include "platform/ColorProfiles.h"

#include "tests/platform/ProfileBytes.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <cstdlib>

namespace
{
using quillet::platform::DecodedImage;

/** A wide-gamut RGB profile (Adobe RGB-like primaries, gamma 2.2). */
std::vector<uint8_t> wideGamutProfile()
{
    const cmsCIExyY white { 0.3127, 0.3290, 1.0 };
    const cmsCIExyYTRIPLE primaries { { 0.64, 0.33, 1.0 }, { 0.21, 0.71, 1.0 }, { 0.15, 0.06, 1.0 } };
    cmsToneCurve* gamma = cmsBuildGamma (nullptr, 2.2);
    // One curve serves the three channels. The profile keeps its own copy, so the curve is freed
    // once, straight after the profile is made.
    cmsToneCurve* curves[3] = { gamma, gamma, gamma };
    cmsHPROFILE profile = cmsCreateRGBProfile (&white, &primaries, curves);
    cmsFreeToneCurve (gamma);
    return quillet::test::takeProfileBytes (profile);
}

DecodedImage colours()
{
    DecodedImage image;
    image.width = 16;
    image.height = 16;
    image.rgba.resize (16 * 16 * 4);
    // The index counts bytes, four to a pixel, and the casts wrap at 256. Pixel 10 has i = 40 and
    // gets red 120, green 245, blue 440 - 256 = 184 and alpha 8. Alpha varies from 0 to 204, so a
    // conversion that overwrote it would be noticed.
    for (size_t i = 0; i < image.rgba.size(); i += 4)
    {
        image.rgba[i] = (uint8_t) (i * 3);
        image.rgba[i + 1] = (uint8_t) (255 - i / 4);
        image.rgba[i + 2] = (uint8_t) (i * 11);
        image.rgba[i + 3] = (uint8_t) (i / 5);
    }
    return image;
}
} // namespace

TEST (ColorProfilesTest, AWideGamutPhotoArrivesInSrgbAsLittleCmsConvertsIt)
{
    auto image = colours();
    // Copied before the conversion, which works in place. The profile bytes are kept apart for the
    // same reason: the image's own copy is emptied.
    const auto original = image.rgba;
    const auto profileBytes = wideGamutProfile();
    image.properties.iccProfile = profileBytes;
    ASSERT_TRUE (quillet::platform::convertToSrgb (image));
    EXPECT_TRUE (image.properties.iccProfile.empty()) << "the foreign profile must not travel on";

    // The reference: the library's own transform of the same pixels.
    cmsHPROFILE wide = cmsOpenProfileFromMem (profileBytes.data(), (cmsUInt32Number) profileBytes.size());
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform (wide, TYPE_RGBA_8, srgb, TYPE_RGBA_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    auto reference = original;
    // Source and target are the same buffer, which starts as a copy of the unconverted pixels.
    cmsDoTransform (transform, reference.data(), reference.data(), 16 * 16);
    cmsDeleteTransform (transform);
    cmsCloseProfile (wide);
    cmsCloseProfile (srgb);

    int worst = 0, changed = 0;
    for (size_t i = 0; i < reference.size(); ++i)
    {
        // Compared as int, since the difference of two bytes can be negative. One level is allowed
        // for rounding.
        worst = std::max (worst, std::abs ((int) image.rgba[i] - (int) reference[i]));
        // Counts differing bytes. Without this check, a conversion and a reference that both did
        // nothing would agree and pass.
        changed += image.rgba[i] != original[i];
    }
    EXPECT_LE (worst, 1);
    EXPECT_GT (changed, 100) << "a wide-gamut photo really changes";
    for (size_t i = 3; i < reference.size(); i += 4)
        ASSERT_EQ (image.rgba[i], original[i]) << "alpha is kept";
}

TEST (ColorProfilesTest, NoOrADamagedProfileLeavesThePixels)
{
    // An empty profile and one of five bytes, far shorter than the 128-byte header of an ICC
    // profile. Both must return false, yet the profile is removed in either case, so damaged bytes
    // cannot reach a saved picture.
    for (const std::vector<uint8_t>& profile : { std::vector<uint8_t>(), std::vector<uint8_t> { 1, 2, 3, 4, 5 } })
    {
        auto image = colours();
        const auto original = image.rgba;
        image.properties.iccProfile = profile;
        EXPECT_FALSE (quillet::platform::convertToSrgb (image));
        EXPECT_TRUE (image.rgba == original);
        EXPECT_TRUE (image.properties.iccProfile.empty());
    }
}

TEST (ColorProfilesTest, HostPicturesGoToSrgbAndBackKeepingAlpha)
{
    std::vector<uint8_t> argb;
    for (int i = 0; i < 64; ++i)
        // Muted colours, inside both gamuts, so the way back is not clipped.
        argb.insert (argb.end(), { (uint8_t) (i * 4), (uint8_t) (100 + i % 30), (uint8_t) (120 + i % 25), (uint8_t) (90 + i % 40) });
    const auto original = argb;

    // sRGB itself changes nothing (beyond rounding).
    auto same = argb;
    ASSERT_TRUE (quillet::platform::convertArgbWithProfile (same.data(), 8, 8, quillet::test::takeProfileBytes (cmsCreate_sRGBProfile()), true));
    for (size_t i = 0; i < same.size(); ++i)
        EXPECT_NEAR (same[i], original[i], 1) << i;

    // Another RGB profile: different numbers in sRGB, back within a few levels, alpha exact.
    const auto wide = wideGamutProfile();
    auto converted = argb;
    ASSERT_TRUE (quillet::platform::convertArgbWithProfile (converted.data(), 8, 8, wide, true));
    int changed = 0;
    for (size_t i = 0; i < converted.size(); ++i)
    {
        if (i % 4 == 0)
            EXPECT_EQ (converted[i], original[i]) << "alpha " << i;
        changed += converted[i] != original[i] ? 1 : 0;
    }
    EXPECT_GT (changed, 32);
    ASSERT_TRUE (quillet::platform::convertArgbWithProfile (converted.data(), 8, 8, wide, false));
    for (size_t i = 0; i < converted.size(); ++i)
        EXPECT_NEAR (converted[i], original[i], 3) << i;

    // A grey profile or garbage converts nothing.
    cmsToneCurve* gamma = cmsBuildGamma (nullptr, 2.2);
    const auto grey = quillet::test::takeProfileBytes (cmsCreateGrayProfile (cmsD50_xyY(), gamma));
    cmsFreeToneCurve (gamma);
    for (const auto& profile : { grey, std::vector<uint8_t> (200, 0x5a), std::vector<uint8_t>() })
    {
        auto untouched = argb;
        EXPECT_FALSE (quillet::platform::convertArgbWithProfile (untouched.data(), 8, 8, profile, true));
        EXPECT_EQ (untouched, original);
    }
}
