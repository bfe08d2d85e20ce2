#include "imaging/SxImageRgbaBytes.h"

#include "imaging/SxImageAlphaByte.h"
#include "platform/DecodedImage.h"

#include <cstdlib>
#include <cstring>

namespace
{
    // A label, not an identity: increments are not synchronised on purpose.
    int constructionCounter = 0;

    uint8_t* allocateZeroed (size_t bytes)
    {
        return bytes == 0 ? nullptr : static_cast<uint8_t*> (std::calloc (bytes, 1));
    }
}

juce::String SxImageRgbaBytes::nextName()
{
    return juce::String (++constructionCounter);
}

SxImageRgbaBytes::SxImageRgbaBytes()
    : name (nextName())
{
}

SxImageRgbaBytes::SxImageRgbaBytes (int w, int h)
    : name (nextName())
{
    if (w <= 0 || h <= 0)
        return;
    width = w;
    height = h;
    data = allocateZeroed (byteCount());
    ownsData = true;
}

SxImageRgbaBytes::SxImageRgbaBytes (const SxImageRgbaBytes& other)
    : SxImageRgbaBytes (other.width, other.height)
{
    if (data != nullptr && other.data != nullptr)
        std::memcpy (data, other.data, byteCount());
}

SxImageRgbaBytes::SxImageRgbaBytes (const quillet::platform::DecodedImage& decoded)
    : SxImageRgbaBytes (decoded.isValid() ? decoded.width : 0, decoded.isValid() ? decoded.height : 0)
{
    if (data == nullptr)
        return;
    const uint8_t* src = decoded.rgba.data();
    uint8_t* dst = data;
    for (size_t i = 0, n = (size_t) width * (size_t) height; i < n; ++i, src += 4, dst += 4)
    {
        dst[0] = src[3];
        dst[1] = src[0];
        dst[2] = src[1];
        dst[3] = src[2];
    }
}

SxImageRgbaBytes::~SxImageRgbaBytes()
{
    if (ownsData)
        std::free (data);
}

uint32_t SxImageRgbaBytes::getPixel (int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || data == nullptr)
        return 0;
    uint32_t word;
    std::memcpy (&word, getLine (y) + (size_t) x * 4, 4);
    return word;
}

void SxImageRgbaBytes::readPixel (int x, int y, uint32_t& out) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || data == nullptr)
        return;
    std::memcpy (&out, getLine (y) + (size_t) x * 4, 4);
}

void SxImageRgbaBytes::setPixel (uint32_t word, int x, int y)
{
    std::memcpy (getLine (y) + (size_t) x * 4, &word, 4);
}

void SxImageRgbaBytes::copyPixelsFrom (const SxImageRgbaBytes& other)
{
    if (data == nullptr || other.data == nullptr)
        return;
    if (width == other.width && height == other.height)
    {
        std::memcpy (data, other.data, byteCount());
        return;
    }
    const int w = juce::jmin (width, other.width);
    const int h = juce::jmin (height, other.height);
    for (int y = 0; y < h; ++y)
        std::memcpy (getLine (y), other.getLine (y), (size_t) w * 4);
}

quillet::platform::DecodedImage SxImageRgbaBytes::toDecodedImage() const
{
    quillet::platform::DecodedImage out;
    if (isEmpty())
        return out;
    out.width = width;
    out.height = height;
    out.rgba.resize (byteCount());
    const uint8_t* src = data;
    uint8_t* dst = out.rgba.data();
    for (size_t i = 0, n = (size_t) width * (size_t) height; i < n; ++i, src += 4, dst += 4)
    {
        dst[0] = src[1];
        dst[1] = src[2];
        dst[2] = src[3];
        dst[3] = src[0];
    }
    return out;
}
