#pragma once

#include "gpu/RgbaPixelSpan.h"
#include "imaging/SxSmartPtr.h"
#include "imaging/PixelBlobCodec.h"

#include <juce_graphics/juce_graphics.h>

class SxImageAlphaByte;
namespace quillet::platform { struct DecodedImage; }

/** Four bytes a pixel in the order alpha, red, green, blue, straight (not
    premultiplied) alpha, rows top to bottom without padding. Read as one
    little-endian word a pixel is blue << 24 | green << 16 | red << 8 | alpha. */
class SxImageRgbaBytes : public SxSmartPtr
{
public:
    /** No pixels. */
    SxImageRgbaBytes();
    /** width * height zero pixels (transparent black), owned. Non-positive
        sizes give an empty buffer. */
    SxImageRgbaBytes (int width, int height);
    /** A copy of another buffer's pixels, owned, with a new name. */
    explicit SxImageRgbaBytes (const SxImageRgbaBytes& other);
    /** From a decoded image (straight-alpha RGBA8 rows). */
    explicit SxImageRgbaBytes (const quillet::platform::DecodedImage& decoded);
    ~SxImageRgbaBytes() override;

    SxImageRgbaBytes& operator= (const SxImageRgbaBytes&) = delete;

    uint8_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool ownsData = false;
    juce::String name;

    size_t byteCount() const { return (size_t) width * (size_t) height * 4; }
    bool isEmpty() const { return data == nullptr || width <= 0 || height <= 0; }

    /** Unchecked: the first pixel of row y. */
    uint8_t* getLine (int y) const { return data + (size_t) y * (size_t) width * 4; }
    /** The pixel word, or 0 outside the buffer. */
    uint32_t getPixel (int x, int y) const;
    /** Writes the pixel word into out only when (x, y) is inside. */
    void readPixel (int x, int y, uint32_t& out) const;
    /** Unchecked. */
    void setPixel (uint32_t word, int x, int y);
    juce::Rectangle<int> getBounds() const { return { 0, 0, width, height }; }
    /** The pixels as the GPU filters take them (not owned). */
    RgbaPixelSpan span() { return { data, width, height }; }
    ConstRgbaPixelSpan span() const { return { data, width, height }; }
    /** Same size: one block copy; otherwise the top-left aligned common area. */
    void copyPixelsFrom (const SxImageRgbaBytes& other);

    /** Replaces image with a JUCE image whose body is premultiplied from this
        buffer (colour * (alpha / 255.0f), truncated). This buffer must outlive it. */
    void toJuceImage (juce::Image& image) const;
    /** Writes the area (clipped) into an existing ARGB image, premultiplying
        with the rounded (c * alpha + 127) / 255; commit tells the image's listeners. */
    void drawIntoJuceImage (juce::Image& image, juce::Rectangle<int> area, bool commit) const;
    /** Each pixel becomes the opaque grey of the mask value (common area when sizes differ). */
    void fromAlphaByte (const SxImageAlphaByte& mask);
    /** Straight-alpha RGBA8 rows for the image writers. */
    quillet::platform::DecodedImage toDecodedImage() const;

    bool writeToProperties (juce::PropertySet& set, const juce::String& prefix, bool plain) const override;
    static SxImageRgbaBytes* createFromProperties (const juce::PropertySet& set, const juce::String& prefix, bool plain);
    /** Reads an "IMAG" stream record (tag, byte count, compressed blob) or,
        without the tag, a compressed blob straight from the stream. Null for
        a refused size or a byte count larger than what the stream holds. */
    static SxImageRgbaBytes* createFromStream (juce::InputStream& stream);
    /** "IMAG" read as a little-endian 32-bit integer. */
    static constexpr uint32_t streamRecordTag = 0x47414d49;

    /** The raw file: 16-bit width, 16-bit height (little-endian, unsigned),
        then the pixels, in the program's data folder. Refused (false) for an
        empty buffer or a side above 65535; written to a temporary sibling and
        renamed into place. */
    bool saveRawFile (const juce::String& fileName) const;
    /** Frees the current pixels and reads the raw file; false, with no
        pixels, when it is missing or its sizes are refused. A short file
        leaves the unread pixels zero. */
    bool loadRawFile (const juce::String& fileName, bool deleteAfterLoading);
    /** Where a raw file of that name lives; an invalid File for names that
        are not a plain file name. */
    static juce::File rawFileLocation (const juce::String& fileName);
    static constexpr int maxRawFileSide = 65535;

    /** The next construction name ("1", "2", ...). */
    static juce::String nextName();

private:
    /** A new owning buffer taking over decoded pixels. */
    static SxImageRgbaBytes* adoptDecoded (PixelBlobCodec::Decoded& decoded);
};

void deleteRawFile (const juce::String& fileName);

/** The buffer's pixels, or an empty span for no buffer. */
inline ConstRgbaPixelSpan spanOf (const SxImageRgbaBytes* image)
{
    return image != nullptr ? image->span() : ConstRgbaPixelSpan {};
}
