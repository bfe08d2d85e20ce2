/*
 * Converts straight-alpha pixels once, at construction, into a premultiplied buffer that JUCE then
 * reads and draws on. Drawing changes only that buffer and never flows back to the source image.
 * Access that may write announces a data change first, so that listeners can drop what they
 * cached.
 */
#include "imaging/ImageRGBAPixelData.h"

#include "imaging/SxImageRgbaBytes.h"

#include <cstring>

ImageRGBAPixelData::ImageRGBAPixelData (const SxImageRgbaBytes& src)
    : juce::ImagePixelData (juce::Image::ARGB, src.width, src.height), source (src)
{
    const size_t numPixels = (size_t) width * (size_t) height;
    // Zeroed, so a source without data yields a transparent image, and at least one byte, so that
    // the pointer is valid for an empty one.
    premultiplied.calloc (juce::jmax ((size_t) 1, numPixels * 4));
    if (src.data == nullptr)
        return;

    const uint8_t* in = src.data;
    uint8_t* out = premultiplied.get();
    for (size_t i = 0; i < numPixels; ++i, in += 4, out += 4)
    {
        // The source keeps alpha first and blue last, hence the reversed order. Alpha 128 with
        // blue 200 gives 200 * 0.50196 = 100.39, stored as 100.
        const float f = (float) in[0] / 255.0f;
        out[0] = (uint8_t) ((float) in[3] * f);
        out[1] = (uint8_t) ((float) in[2] * f);
        out[2] = (uint8_t) ((float) in[1] * f);
        out[3] = in[0];
    }
}

ImageRGBAPixelData::ImageRGBAPixelData (const SxImageRgbaBytes& src, const ImageRGBAPixelData& pixelsToCopy)
    : juce::ImagePixelData (juce::Image::ARGB, pixelsToCopy.width, pixelsToCopy.height), source (src)
{
    const size_t numBytes = juce::jmax ((size_t) 1, pixelsToCopy.lineStride() * (size_t) height);
    premultiplied.malloc (numBytes);
    std::memcpy (premultiplied.get(), pixelsToCopy.premultiplied.get(), numBytes);
}

ImageRGBAPixelData::~ImageRGBAPixelData() = default;

std::unique_ptr<juce::LowLevelGraphicsContext> ImageRGBAPixelData::createLowLevelContext()
{
    sendDataChangeMessage();
    // The Image takes a counted reference to this body, which must therefore live on the heap
    // under JUCE's reference counting.
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
}

juce::ImagePixelData::Ptr ImageRGBAPixelData::clone()
{
    // JUCE expects a clone to carry the pixels as they are now, including
    // anything drawn into this body since it was made.
    return *new ImageRGBAPixelData (source, *this);
}

std::unique_ptr<juce::ImageType> ImageRGBAPixelData::createType() const
{
    // Images created through this type are ordinary JUCE software images, not bodies of this
    // class.
    return std::make_unique<juce::SoftwareImageType>();
}

void ImageRGBAPixelData::initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                               juce::Image::BitmapData::ReadWriteMode mode)
{
    const size_t offset = (size_t) x * 4 + (size_t) y * lineStride();
    bitmap.data = premultiplied.get() + offset;
    // The bytes left from the requested pixel to the end of the buffer, not the size of the
    // requested area.
    bitmap.size = lineStride() * (size_t) height - offset;
    bitmap.pixelFormat = pixelFormat;
    bitmap.lineStride = (int) lineStride();
    bitmap.pixelStride = 4;

    if (mode != juce::Image::BitmapData::readOnly)
        sendDataChangeMessage();
}
