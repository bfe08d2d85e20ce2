/*
 * Turns an image of any shape into the square JPEG of a settings file. render scales the source
 * onto one square buffer and composites that over a grey one; encodeJpeg converts the result to a
 * JUCE image and encodes it in memory, passing on an empty source as an empty block.
 */
#include "presets/SettingsThumbnail.h"

#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"

#include <juce_graphics/juce_graphics.h>

namespace
{
    constexpr uint32_t opaqueBlack = 0x000000ffu;
    constexpr uint32_t backgroundGrey = 0x7f7f7f7fu;
}

std::unique_ptr<SxImageRgbaBytes> SettingsThumbnail::render (const SxImageRgbaBytes& source)
{
    if (source.isEmpty())
        return nullptr;

    // The shorter side fills the square and the longer one overhangs equally at both ends. For 800
    // x 600 the ratio is 1.333, the cover is 533.3 x 400, left is -66.7 and top is 0.
    const double ratio = (double) source.width / (double) source.height;
    const double coverWidth = ratio > 1.0 ? side * ratio : side;
    const double coverHeight = ratio > 1.0 ? side : side / ratio;
    const double left = -(coverWidth - side) / 2.0;
    const double top = -(coverHeight - side) / 2.0;

    SxImageRgbaBytes scaled (side, side);
    fillAll (&scaled, opaqueBlack);
    // The rectangle includes its last pixel, hence the - 1.0: a height of 400 from 0 ends at 399.
    const InclusiveRect coverRect { (float) left, (float) top,
                                    (float) (left + coverWidth - 1.0), (float) (top + coverHeight - 1.0) };
    resampleRect (&scaled, &source, InclusiveRect::wholeImage (source.width, source.height), coverRect,
                  resampleAreaAverage);

    auto result = std::make_unique<SxImageRgbaBytes> (side, side);
    fillAll (result.get(), backgroundGrey);
    compositeOver (result.get(), &scaled);
    return result;
}

juce::MemoryBlock SettingsThumbnail::encodeJpeg (const SxImageRgbaBytes& source)
{
    const auto square = render (source);
    if (square == nullptr)
        return {};
    juce::Image image;
    square->toJuceImage (image);

    juce::MemoryOutputStream out;
    juce::JPEGImageFormat jpeg;
    if (! jpeg.writeImageToStream (image, out))
        return {};
    return out.getMemoryBlock();
}
