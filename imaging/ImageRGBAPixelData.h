#pragma once

#include <juce_graphics/juce_graphics.h>

class SxImageRgbaBytes;

/** A JUCE image body made from an SxImageRgbaBytes: its own premultiplied
    copy in JUCE's ARGB layout (bytes B, G, R, A; no row padding). It keeps a
    pointer to its source, which must outlive every image made from it. */
class ImageRGBAPixelData : public juce::ImagePixelData
{
public:
    /** Premultiplies with f = alpha / 255.0f, each colour truncated. */
    explicit ImageRGBAPixelData (const SxImageRgbaBytes& source);
    ~ImageRGBAPixelData() override;

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    /** A body over the same source holding a copy of this body's current pixels. */
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override;

    const SxImageRgbaBytes& getSource() const { return source; }

private:
    ImageRGBAPixelData (const SxImageRgbaBytes& source, const ImageRGBAPixelData& pixelsToCopy);

    const SxImageRgbaBytes& source;
    juce::HeapBlock<uint8_t> premultiplied;

    size_t lineStride() const { return (size_t) width * 4; }
};
