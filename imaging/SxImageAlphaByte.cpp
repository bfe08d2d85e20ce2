/*
 * Holds a mask of one byte a pixel in calloc memory, shows it as an opaque grey JUCE image, and
 * passes it to and from a property set through PixelBlobCodec with a pixel size of 1.
 */
#include "imaging/SxImageAlphaByte.h"

#include "imaging/PixelBlobCodec.h"

#include <cstdlib>

SxImageAlphaByte::SxImageAlphaByte (int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    width = w;
    height = h;
    data = static_cast<uint8_t*> (std::calloc (byteCount(), 1));
}

SxImageAlphaByte::~SxImageAlphaByte()
{
    std::free (data);
}

void SxImageAlphaByte::toJuceImage (juce::Image& image) const
{
    if (data == nullptr)
    {
        image = juce::Image();
        return;
    }
    // The new image is not cleared, so the loop has to write all four bytes of each pixel; with
    // alpha 255 the grey needs no premultiplying.
    image = juce::Image (juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = getLine (y);
        auto* out = bitmap.getLinePointer (y);
        for (int x = 0; x < width; ++x, out += bitmap.pixelStride)
        {
            // JUCE's ARGB pixels lie in memory as B, G, R, A.
            out[0] = out[1] = out[2] = in[x];
            out[3] = 255;
        }
    }
}

bool SxImageAlphaByte::writeToProperties (juce::PropertySet& set, const juce::String& prefix, bool plain) const
{
    return PixelBlobCodec::writeToProperties (set, prefix, plain, data, width, height, 1);
}

SxImageAlphaByte* SxImageAlphaByte::createFromProperties (const juce::PropertySet& set, const juce::String& prefix, bool plain)
{
    // Single-byte samples have no order to restore, so the swap flag is ignored.
    PixelBlobCodec::Decoded decoded;
    if (! PixelBlobCodec::readFromProperties (set, prefix, plain, 1, decoded))
        return nullptr;
    // Starting from 0 x 0 skips the allocation, so the decoded block can be taken over without a
    // leak; the destructor later releases it with std::free.
    auto* mask = new SxImageAlphaByte (0, 0);
    mask->width = decoded.width;
    mask->height = decoded.height;
    mask->data = decoded.pixels.release();
    return mask;
}
