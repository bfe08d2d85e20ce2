#pragma once

#include "platform/DecodedImage.h"

#include <juce_core/juce_core.h>

namespace quillet::platform
{
/** Lossy JPEG 2000 (a JP2 file, RGBA, 9/7 wavelet) written with OpenJPEG.
    Quality (0 to 1, below 1) sets the fidelity the encoder aims for, from
    about 23 dB at 0 to about 50 dB just below 1; lossless pictures are the
    image library's job. Metadata is written afterwards, as for every
    format. */
class Jpeg2000Writer
{
public:
    /** The peak signal-to-noise ratio aimed for at this quality. */
    static float targetPsnr (float quality);

    static juce::Result writeLossy (const DecodedImage& image, float quality, const juce::File& file);
};
} // namespace quillet::platform
