/*
 * Keeps straight-alpha pixels as A, R, G, B bytes and converts them to and from decoded images,
 * property sets and raw files, among other forms. Pixels come either from the sized constructor,
 * which allocates zeroed memory, or from a block that PixelBlobCodec decoded and this class takes
 * over. The destructor frees data with std::free only when ownsData is set, so data, the two sizes
 * and that flag have to change together. The create functions return a new object for the caller
 * to own, or null when decoding fails.
 */
#include "imaging/SxImageRgbaBytes.h"

#include "imaging/ImageRGBAPixelData.h"
#include "imaging/SxImageAlphaByte.h"
#include "platform/AppFolders.h"
#include "platform/DecodedImage.h"
#include "platform/ReaderLimits.h"

#include <cstdlib>
#include <cstring>

namespace
{
    // A label, not an identity: increments are not synchronised on purpose.
    int constructionCounter = 0;

    // The program's own folder below the user's data folder.
    const char* const rawFileFolderName = "Quillet Art";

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

// Delegating to the sized constructor gives the copy its own memory, name and reference count,
// even when other does not own its pixels. If other has sizes but no data, the copy stays zeroed.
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
        // Moves alpha from last to first: R, G, B, A of 10, 20, 30, 255 is stored as 255, 10, 20,
        // 30. toDecodedImage() undoes this.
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
    // memcpy needs no 4-byte aligned address. On a little-endian machine the bytes 255, 10, 20, 30
    // give the word 0x1E140AFF.
    std::memcpy (&word, getLine (y) + (size_t) x * 4, 4);
    return word;
}

// Outside the buffer out keeps its earlier value, so a caller can preset a fallback; getPixel()
// returns 0 there, which is also the word of a transparent black pixel.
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
    // Rows of different widths start at different offsets, so they are copied one at a time. From
    // 100 x 50 into 80 x 60, 50 rows of 320 bytes are copied and the last 10 rows keep their
    // pixels.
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

void SxImageRgbaBytes::toJuceImage (juce::Image& image) const
{
    if (isEmpty())
    {
        image = juce::Image();
        return;
    }
    image = juce::Image (juce::ImagePixelData::Ptr (new ImageRGBAPixelData (*this)));
}

void SxImageRgbaBytes::drawIntoJuceImage (juce::Image& image, juce::Rectangle<int> area, bool commit) const
{
    if (isEmpty() || ! image.isValid() || image.getFormat() != juce::Image::ARGB)
        return;
    // The area has the same coordinates in both images, and x -10 with width 50 is cut to x 0 with
    // width 40. Without the clip, getLine() could point outside data.
    area = area.getIntersection (getBounds()).getIntersection (image.getBounds());
    if (area.isEmpty())
        return;

    {
        juce::Image::BitmapData bitmap (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                        juce::Image::BitmapData::readWrite);
        for (int y = 0; y < area.getHeight(); ++y)
        {
            const uint8_t* in = getLine (area.getY() + y) + (size_t) area.getX() * 4;
            uint8_t* out = bitmap.getLinePointer (y);
            for (int x = 0; x < area.getWidth(); ++x, in += 4, out += bitmap.pixelStride)
            {
                // Rounded c * alpha / 255: opaque pixels keep their colour
                // and half-transparent full red gives 128.
                const uint32_t a = in[0];
                // Red and blue change places because JUCE stores B, G, R, A. Adding 127 rounds to
                // nearest: colour 3 at alpha 128 gives 511 / 255 = 2, where plain truncation gives
                // 1.
                out[0] = (uint8_t) ((in[3] * a + 127) / 255);
                out[1] = (uint8_t) ((in[2] * a + 127) / 255);
                out[2] = (uint8_t) ((in[1] * a + 127) / 255);
                out[3] = (uint8_t) a;
            }
        }
    }
    // The block above has closed the bitmap, so this message goes out after write access has
    // ended.
    if (commit)
        image.getPixelData()->sendDataChangeMessage();
}

void SxImageRgbaBytes::fromAlphaByte (const SxImageAlphaByte& mask)
{
    if (data == nullptr || mask.data == nullptr)
        return;
    const int w = juce::jmin (width, mask.width);
    const int h = juce::jmin (height, mask.height);
    for (int y = 0; y < h; ++y)
    {
        const uint8_t* in = mask.getLine (y);
        uint8_t* out = getLine (y);
        for (int x = 0; x < w; ++x, out += 4)
        {
            out[0] = 255;
            out[1] = out[2] = out[3] = in[x];
        }
    }
}

bool SxImageRgbaBytes::writeToProperties (juce::PropertySet& set, const juce::String& prefix, bool plain) const
{
    return PixelBlobCodec::writeToProperties (set, prefix, plain, data, width, height, 4);
}

SxImageRgbaBytes* SxImageRgbaBytes::adoptDecoded (PixelBlobCodec::Decoded& decoded)
{
    // The default constructor allocates nothing, so no block is lost when data is set. release()
    // takes the pixels out of decoded, and they must come from the malloc family because the
    // destructor uses std::free.
    auto* image = new SxImageRgbaBytes();
    image->width = decoded.width;
    image->height = decoded.height;
    image->data = decoded.pixels.release();
    image->ownsData = true;
    return image;
}

SxImageRgbaBytes* SxImageRgbaBytes::createFromProperties (const juce::PropertySet& set, const juce::String& prefix, bool plain)
{
    PixelBlobCodec::Decoded decoded;
    if (! PixelBlobCodec::readFromProperties (set, prefix, plain, 4, decoded))
        return nullptr;
    if (decoded.swapFlag)
        PixelBlobCodec::reversePixelBytes (decoded.pixels.get(), (size_t) decoded.width * (size_t) decoded.height);
    return adoptDecoded (decoded);
}

SxImageRgbaBytes* SxImageRgbaBytes::createFromStream (juce::InputStream& stream)
{
    // Kept because telling the two record forms apart consumes four bytes, which the untagged form
    // needs back.
    const auto start = stream.getPosition();
    uint8_t tagBytes[4];
    if (stream.read (tagBytes, 4) != 4)
        return nullptr;
    const uint32_t tag = juce::ByteOrder::littleEndianInt (tagBytes);

    PixelBlobCodec::Decoded decoded;
    if (tag == streamRecordTag)
    {
        uint8_t countBytes[4];
        if (stream.read (countBytes, 4) != 4)
            return nullptr;
        const auto count = (int64_t) juce::ByteOrder::littleEndianInt (countBytes);
        const auto remaining = stream.getNumBytesRemaining();
        // A negative remaining means the stream cannot tell its length; then only pixelByteLimit()
        // bounds the memory taken for the blob.
        if (count <= 0 || (remaining >= 0 && count > remaining) || count > quillet::readerlimits::pixelByteLimit())
            return nullptr;

        juce::MemoryBlock blob;
        if (stream.readIntoMemoryBlock (blob, (ssize_t) count) != (size_t) count)
            return nullptr;
        if (! PixelBlobCodec::decompress (blob.getData(), blob.getSize(), 4, decoded))
            return nullptr;
    }
    else
    {
        // Records from before the tag existed are the bare compressed blob.
        if (! stream.setPosition (start))
            return nullptr;
        juce::GZIPDecompressorInputStream zlib (&stream, false, juce::GZIPDecompressorInputStream::zlibFormat);
        if (! PixelBlobCodec::readHeaderAndPixels (zlib, 4, decoded))
            return nullptr;
    }
    return adoptDecoded (decoded);
}

juce::File SxImageRgbaBytes::rawFileLocation (const juce::String& fileName)
{
    // getChildFile() would take a slash or .. as a path step, so such names give an invalid File,
    // which the callers compare against juce::File().
    if (fileName.isEmpty() || fileName == "." || fileName == ".." || fileName.containsChar ('/') || fileName.containsChar ('\0'))
        return {};
    return quillet::platform::applicationDataFolder (rawFileFolderName).getChildFile (fileName);
}

bool SxImageRgbaBytes::saveRawFile (const juce::String& fileName) const
{
    const auto target = rawFileLocation (fileName);
    if (target == juce::File() || isEmpty() || width > maxRawFileSide || height > maxRawFileSide)
        return false;

    juce::TemporaryFile temporary (target);
    {
        // The stream has its own block so that the file is closed before it replaces the target.
        // On an early return the temporary's destructor removes it, and an existing target stays
        // as it was.
        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (! out.openedOk())
            return false;
        // writeShort() stores the low byte first, and the casts keep the bits of sides above
        // 32767: 40000 goes out as 0x40, 0x9C, and loadRawFile() rebuilds it.
        const bool written = out.writeShort ((short) (uint16_t) width)
                          && out.writeShort ((short) (uint16_t) height)
                          && out.write (data, byteCount());
        // Buffered bytes may fail to reach the disk only now, so the status is read after the
        // flush.
        out.flush();
        if (! written || out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

bool SxImageRgbaBytes::loadRawFile (const juce::String& fileName, bool deleteAfterLoading)
{
    if (ownsData)
        std::free (data);
    // Reset before anything can fail, so that an early return leaves an empty buffer and not a
    // freed pointer. The name stays empty even after a successful load.
    data = nullptr;
    width = height = 0;
    name = {};
    ownsData = true;

    const auto file = rawFileLocation (fileName);
    if (file == juce::File())
        return false;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    uint8_t header[4];
    if (in.read (header, 4) != 4)
        return false;
    const int w = header[0] | (header[1] << 8);
    const int h = header[2] | (header[3] << 8);
    PixelBlobCodec::Decoded decoded;
    if (PixelBlobCodec::readPixelBlock (in, w, h, 4, decoded) <= 0)
        return false;

    data = decoded.pixels.release();
    width = w;
    height = h;
    if (deleteAfterLoading)
        file.deleteFile();
    return true;
}

void deleteRawFile (const juce::String& fileName)
{
    const auto file = SxImageRgbaBytes::rawFileLocation (fileName);
    // A refused name is ignored, and whether the deletion worked is not reported.
    if (file != juce::File())
        file.deleteFile();
}
