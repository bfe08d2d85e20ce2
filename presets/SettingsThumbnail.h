#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class SxImageRgbaBytes;

/** The 400 x 400 JPEG picture that a settings file carries: the image scaled
    with its aspect ratio kept so that it covers the square, centred, averaged
    over the source pixels each target pixel covers, put over opaque black and
    then over grey, and encoded with JUCE's JPEG writer at its default quality. */
class SettingsThumbnail
{
public:
    static constexpr int side = 400;

    /** The square picture (null for an empty source). */
    static std::unique_ptr<SxImageRgbaBytes> render (const SxImageRgbaBytes& source);
    /** JPEG bytes of render(); empty when there is nothing to encode. */
    static juce::MemoryBlock encodeJpeg (const SxImageRgbaBytes& source);
};
