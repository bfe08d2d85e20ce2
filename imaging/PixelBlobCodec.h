#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <memory>

/** The stored forms shared by the colour buffers (4 bytes a pixel) and the
    masks (1 byte a pixel): the property form, plain or compressed, and the
    decompressed header-plus-pixels layout that the "IMAG" stream record also
    carries. Every reader checks sizes before it allocates. */
class PixelBlobCodec
{
public:
    struct FreeDeleter { void operator() (uint8_t* p) const { std::free (p); } };
    using PixelMemory = std::unique_ptr<uint8_t, FreeDeleter>;

    /** Pixels read from a stored form; the memory comes from calloc, so the
        buffers take it over and free it as their own. */
    struct Decoded
    {
        int width = 0;
        int height = 0;
        bool swapFlag = false;
        PixelMemory pixels;
    };

    /** The sides a 16-bit signed size field carries (the compressed form). */
    static constexpr int maxCompressedSide = 32767;

    /** width * height * bytesPerPixel in 64 bits, or -1 when a side is not
        positive or the block would exceed the reader limit. */
    static int64_t checkedByteCount (int64_t width, int64_t height, int bytesPerPixel);
    /** A zero-filled block of that many bytes (null when it cannot be had). */
    static PixelMemory allocateZeroed (int64_t numBytes);

    /** Writes the property form under prefix + "_data" (and "_width",
        "_height" when plain). False, with nothing written, for an empty
        buffer or one whose sides the compressed form cannot carry. */
    static bool writeToProperties (juce::PropertySet& set, const juce::String& prefix, bool plain,
                                   const uint8_t* pixels, int width, int height, int bytesPerPixel);
    /** Reads the property form; false when the data is missing, empty,
        malformed or of a refused size. */
    static bool readFromProperties (const juce::PropertySet& set, const juce::String& prefix, bool plain,
                                    int bytesPerPixel, Decoded& out);

    /** The zlib-compressed blob: flag byte 0, 16-bit width and height, pixels.
        Empty when the sides cannot be carried. */
    static juce::MemoryBlock compress (const uint8_t* pixels, int width, int height, int bytesPerPixel);
    /** Inflates a blob made by compress. */
    static bool decompress (const void* blob, size_t blobSize, int bytesPerPixel, Decoded& out);
    /** Reads flag, width, height and pixels from an already decompressed
        stream; a short pixel block leaves zeros, and nothing past the
        declared size is read. */
    static bool readHeaderAndPixels (juce::InputStream& decompressed, int bytesPerPixel, Decoded& out);

    /** Allocates width * height * bytesPerPixel zero bytes into out and reads
        at most that many from the stream. The number of bytes read, or -1
        (out empty) when the size is refused. */
    static int64_t readPixelBlock (juce::InputStream& in, int width, int height, int bytesPerPixel, Decoded& out);

    /** Turns each 4-byte pixel around (A R G B <-> B G R A). */
    static void reversePixelBytes (uint8_t* pixels, size_t numPixels);
};
