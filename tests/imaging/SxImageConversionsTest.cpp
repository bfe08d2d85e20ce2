/*
 * Checks how the colour and mask buffers turn into JUCE images and how a mask turns into a colour
 * buffer. Test pixels are packed by word in the buffer's order of alpha, red, green, blue, and
 * juceBytes reads the result back as raw premultiplied bytes in JUCE's order. toJuceImage makes a
 * new image and truncates when it premultiplies; drawIntoJuceImage writes into an existing one and
 * rounds, so the two can differ by one per channel.
 */
#include "imaging/ImageRGBAPixelData.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

namespace
{
    // Bytes alpha, red, green, blue as one word.
    uint32_t word (uint8_t a, uint8_t r, uint8_t g, uint8_t b)
    {
        return (uint32_t) a | ((uint32_t) r << 8) | ((uint32_t) g << 16) | ((uint32_t) b << 24);
    }

    // JUCE ARGB pixel bytes in memory: B, G, R, A.
    std::array<uint8_t, 4> juceBytes (const juce::Image& image, int x, int y)
    {
        // Raw bytes are compared because getPixelAt returns a colour object, which would not show
        // the memory order directly.
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
        const uint8_t* p = bitmap.getPixelPointer (x, y);
        return { p[0], p[1], p[2], p[3] };
    }
}

TEST (SxImageConversions, BothPremultiplicationsAsTables)
{
    // The last case separates the two roundings: blue 30 at alpha 100 is 30 * 100 / 255 = 11.76,
    // giving 11 truncated and 12 rounded.
    struct Case { uint32_t pixel; std::array<uint8_t, 4> truncated; std::array<uint8_t, 4> rounded; };
    const Case cases[] = {
        { word (128, 255, 0, 0), { 0, 0, 128, 128 }, { 0, 0, 128, 128 } },
        { word (255, 255, 255, 255), { 255, 255, 255, 255 }, { 255, 255, 255, 255 } },
        { word (0, 200, 100, 50), { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { word (255, 10, 20, 30), { 30, 20, 10, 255 }, { 30, 20, 10, 255 } },
        { word (100, 10, 20, 30), { 11, 7, 3, 100 }, { 12, 8, 4, 100 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pixel);
        SxImageRgbaBytes buffer (1, 1);
        buffer.setPixel (c.pixel, 0, 0);

        juce::Image viaBody;
        buffer.toJuceImage (viaBody);
        ASSERT_TRUE (viaBody.isValid());
        EXPECT_NE (dynamic_cast<ImageRGBAPixelData*> (viaBody.getPixelData()), nullptr);
        EXPECT_EQ (juceBytes (viaBody, 0, 0), c.truncated);

        juce::Image target (juce::Image::ARGB, 1, 1, true);
        buffer.drawIntoJuceImage (target, buffer.getBounds(), true);
        EXPECT_EQ (juceBytes (target, 0, 0), c.rounded);
    }
}

TEST (SxImageConversions, DrawIntoJuceImageClipsAndSkipsOtherFormats)
{
    SxImageRgbaBytes buffer (2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            buffer.setPixel (word (255, 200, 0, 0), x, y);

    juce::Image target (juce::Image::ARGB, 3, 3, true);
    // The rectangle selects an area and does not move the buffer: source (1, 1) lands on target
    // (1, 1). Target (2, 2) is inside the rectangle but has no source pixel, so it stays clear.
    buffer.drawIntoJuceImage (target, { 1, 1, 10, 10 }, false);
    EXPECT_EQ (juceBytes (target, 1, 1)[2], 200);
    EXPECT_EQ (juceBytes (target, 0, 0)[3], 0);
    EXPECT_EQ (juceBytes (target, 2, 2)[3], 0);

    juce::Image rgb (juce::Image::RGB, 2, 2, true);
    // An RGB target is left as it was, here cleared to black, rather than converted.
    buffer.drawIntoJuceImage (rgb, buffer.getBounds(), false);
    EXPECT_EQ (rgb.getPixelAt (0, 0).getRed(), 0);
}

TEST (SxImageConversions, JuceImageBodyDrawsAndClonesCurrentPixels)
{
    SxImageRgbaBytes buffer (4, 3);
    juce::Image image;
    buffer.toJuceImage (image);
    EXPECT_EQ (image.getWidth(), 4);
    EXPECT_EQ (image.getHeight(), 3);
    {
        // The block ends the drawing context before the pixels are read.
        juce::Graphics g (image);
        g.fillAll (juce::Colours::red);
    }
    EXPECT_EQ (image.getPixelAt (3, 2).getARGB(), 0xffff0000u);
    // The copy must hold the red drawn since the conversion, not the transparent pixels the image
    // started with.
    const auto copy = image.createCopy();
    EXPECT_EQ (copy.getPixelAt (1, 1).getARGB(), 0xffff0000u);
    // The source buffer itself is not drawn into.
    EXPECT_EQ (buffer.getPixel (1, 1), 0u);

    SxImageRgbaBytes empty;
    // Converting an empty buffer also resets an image that was valid before.
    empty.toJuceImage (image);
    EXPECT_FALSE (image.isValid());
}

TEST (SxImageConversions, MaskToGreyAndFromAlphaByte)
{
    SxImageAlphaByte mask (2, 2);
    mask.data[0] = 0;
    // Mask bytes run row by row, so index 1 is (1, 0) and index 3 is (1, 1). The value 77 is 0x4d,
    // which becomes an opaque grey.
    mask.data[1] = 77;
    mask.data[3] = 255;

    juce::Image grey;
    mask.toJuceImage (grey);
    ASSERT_TRUE (grey.isValid());
    EXPECT_EQ (grey.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (grey.getPixelAt (1, 0).getARGB(), 0xff4d4d4du);
    EXPECT_EQ (grey.getPixelAt (1, 1).getARGB(), 0xffffffffu);

    SxImageRgbaBytes same (2, 2);
    same.fromAlphaByte (mask);
    // The mask value goes into red, green and blue while alpha becomes 255: 0x4d4d4d00 + 0xff.
    EXPECT_EQ (same.getPixel (1, 0), 77u * 0x01010100u + 255u);
    EXPECT_EQ (same.getPixel (0, 0), 255u);

    // Different sizes: only the common top-left area changes.
    SxImageRgbaBytes larger (3, 1);
    larger.setPixel (0x12345678u, 2, 0);
    larger.fromAlphaByte (mask);
    EXPECT_EQ (larger.getPixel (1, 0), 77u * 0x01010100u + 255u);
    EXPECT_EQ (larger.getPixel (2, 0), 0x12345678u);
}
