/*
 * Converts pixel blocks to a zlib blob or to property values and back, keeping no state between
 * calls. Writing runs from the size check through compress, in the compressed form, to Base64
 * text; reading decodes the text, then either inflates a blob that carries its own sides or takes
 * the sides from two number properties. Both reading paths end in readPixelBlock, where
 * checkedByteCount and allocateZeroed settle the size before a pixel is read. The read functions
 * clear their result first, so a failed read hands back an empty one, never the caller's old
 * pixels.
 */
#include "imaging/PixelBlobCodec.h"

#include "platform/JuceBase64.h"
#include "platform/ReaderLimits.h"

#include <algorithm>

namespace
{
    // Deflate at its strongest: blobs are written once and kept in projects.
    constexpr int compressionLevel = 9;
    constexpr size_t initialBlobCapacity = 256;
    // Stream reads take an int count, so blocks that may be larger than an int go through in
    // pieces of 1048576 bytes.
    constexpr int readChunkBytes = 1 << 20;

    // Low byte first, then read as signed: bytes 44 and 1 give 300, while 255 and 255 give -1,
    // which checkedByteCount refuses later.
    bool readSide (juce::InputStream& in, int& side)
    {
        uint8_t bytes[2];
        if (in.read (bytes, 2) != 2)
            return false;
        side = (int) (int16_t) (uint16_t) (bytes[0] | (bytes[1] << 8));
        return true;
    }

    juce::String key (const juce::String& prefix, const char* suffix) { return prefix + suffix; }
}

int64_t PixelBlobCodec::checkedByteCount (int64_t width, int64_t height, int bytesPerPixel)
{
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return -1;
    // Each side alone is at most 2^31, so the product cannot overflow 64 bits.
    const int64_t pixels = width * height;
    // Dividing the limit keeps the multiplication by bytesPerPixel from overflowing. Rounding down
    // is harmless: a limit of 1002 at 4 bytes allows 250 pixels, which is 1000 bytes.
    if (pixels > quillet::readerlimits::pixelByteLimit() / bytesPerPixel)
        return -1;
    return pixels * bytesPerPixel;
}

PixelBlobCodec::PixelMemory PixelBlobCodec::allocateZeroed (int64_t numBytes)
{
    // Also catches the -1 of checkedByteCount, so readPixelBlock can pass its result on untested
    // and look for null alone.
    if (numBytes <= 0 || numBytes > quillet::readerlimits::pixelByteLimit())
        return {};
    return PixelMemory (static_cast<uint8_t*> (std::calloc ((size_t) numBytes, 1)));
}

juce::MemoryBlock PixelBlobCodec::compress (const uint8_t* pixels, int width, int height, int bytesPerPixel)
{
    const int64_t numBytes = checkedByteCount (width, height, bytesPerPixel);
    // A side above 32767 would come back negative from readSide, so it is refused here rather than
    // written.
    if (pixels == nullptr || numBytes < 0 || width > maxCompressedSide || height > maxCompressedSide)
        return {};

    juce::MemoryOutputStream memory (initialBlobCapacity);
    {
        juce::GZIPCompressorOutputStream zlib (memory, compressionLevel);
        // The layout readHeaderAndPixels expects: a 300 by 200 image starts with 0, 44, 1, 200, 0.
        const uint8_t header[5] = { 0,
                                    (uint8_t) (width & 0xff), (uint8_t) ((width >> 8) & 0xff),
                                    (uint8_t) (height & 0xff), (uint8_t) ((height >> 8) & 0xff) };
        if (! zlib.write (header, sizeof (header)))
            return {};
        for (int64_t done = 0; done < numBytes;)
        {
            const int chunk = (int) std::min<int64_t> (readChunkBytes, numBytes - done);
            if (! zlib.write (pixels + done, (size_t) chunk))
                return {};
            done += chunk;
        }
        // Flushing this JUCE stream also ends the zlib data, so it has to follow the last chunk;
        // nothing can be written after it.
        zlib.flush();
    }
    return memory.getMemoryBlock();
}

bool PixelBlobCodec::readHeaderAndPixels (juce::InputStream& in, int bytesPerPixel, Decoded& out)
{
    out = {};
    uint8_t flag = 0;
    if (in.read (&flag, 1) != 1)
        return false;
    int width = 0, height = 0;
    if (! readSide (in, width) || ! readSide (in, height))
        return false;

    // Only a refused size or a failed allocation counts as failure here. A stream that stops early
    // still gives an image, zero from there on.
    if (readPixelBlock (in, width, height, bytesPerPixel, out) < 0)
        return false;
    // Set after readPixelBlock, because that call resets out and would wipe the flag.
    out.swapFlag = flag != 0;
    return true;
}

int64_t PixelBlobCodec::readPixelBlock (juce::InputStream& in, int width, int height, int bytesPerPixel, Decoded& out)
{
    out = {};
    const int64_t numBytes = checkedByteCount (width, height, bytesPerPixel);
    auto pixels = allocateZeroed (numBytes);
    if (pixels == nullptr)
        return -1;

    // Exactly the declared size is asked for; whatever the stream holds
    // beyond it is never read (or inflated), and a short stream leaves zeros.
    int64_t done = 0;
    while (done < numBytes)
    {
        const int chunk = (int) std::min<int64_t> (readChunkBytes, numBytes - done);
        // A stream may deliver less than was asked, so the loop goes on from what arrived and
        // stops at the end of the data or an error.
        const int got = in.read (pixels.get() + done, chunk);
        if (got <= 0)
            break;
        done += got;
    }

    out.width = width;
    out.height = height;
    out.pixels = std::move (pixels);
    return done;
}

bool PixelBlobCodec::decompress (const void* blob, size_t blobSize, int bytesPerPixel, Decoded& out)
{
    out = {};
    if (blob == nullptr || blobSize == 0)
        return false;
    // Neither stream copies or owns its input: the blob must stay valid during the call, and
    // compressed is declared first so that it outlives zlib.
    juce::MemoryInputStream compressed (blob, blobSize, false);
    juce::GZIPDecompressorInputStream zlib (&compressed, false, juce::GZIPDecompressorInputStream::zlibFormat);
    return readHeaderAndPixels (zlib, bytesPerPixel, out);
}

void PixelBlobCodec::reversePixelBytes (uint8_t* pixels, size_t numPixels)
{
    for (size_t i = 0; i < numPixels; ++i, pixels += 4)
    {
        // Swapping the outer and the inner pair turns 1 2 3 4 into 4 3 2 1; a second call restores
        // the pixels.
        std::swap (pixels[0], pixels[3]);
        std::swap (pixels[1], pixels[2]);
    }
}

bool PixelBlobCodec::writeToProperties (juce::PropertySet& set, const juce::String& prefix, bool plain,
                                        const uint8_t* pixels, int width, int height, int bytesPerPixel)
{
    const int64_t numBytes = checkedByteCount (width, height, bytesPerPixel);
    if (pixels == nullptr || numBytes < 0)
        return false;

    if (plain)
    {
        // Numbers as the property set's number setter stores them: the double of a float.
        set.setValue (key (prefix, "_width"), (double) (float) width);
        set.setValue (key (prefix, "_height"), (double) (float) height);
        set.setValue (key (prefix, "_data"), JuceBase64::encode (pixels, (size_t) numBytes));
        return true;
    }

    // The sides travel inside the blob, so no width or height property is written. The blob is
    // made before the set is touched, which leaves the set unchanged on failure.
    const auto blob = compress (pixels, width, height, bytesPerPixel);
    if (blob.isEmpty())
        return false;
    set.setValue (key (prefix, "_data"), JuceBase64::encode (blob));
    return true;
}

bool PixelBlobCodec::readFromProperties (const juce::PropertySet& set, const juce::String& prefix, bool plain,
                                         int bytesPerPixel, Decoded& out)
{
    out = {};
    const auto text = set.getValue (key (prefix, "_data"));
    if (text.isEmpty())
        return false;

    juce::MemoryBlock bytes;
    if (! JuceBase64::decode (text, bytes))
        return false;

    // The text does not say which form it holds; plain has to match the value used for writing.
    if (! plain)
        return decompress (bytes.getData(), bytes.getSize(), bytesPerPixel, out);

    // A missing side reads as 0, which checkedByteCount refuses, so the call returns false.
    const int width = set.getIntValue (key (prefix, "_width"), 0);
    const int height = set.getIntValue (key (prefix, "_height"), 0);
    juce::MemoryInputStream plainPixels (bytes, false);
    return readPixelBlock (plainPixels, width, height, bytesPerPixel, out) >= 0;
}
