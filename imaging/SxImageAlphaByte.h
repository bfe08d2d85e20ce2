#pragma once

#include "imaging/SxSmartPtr.h"

#include <juce_graphics/juce_graphics.h>

/** One byte a pixel, rows top to bottom without padding. Used as the brush
    mask: 0 shows the effect fully, 255 removes it. Always owns its bytes. */
class SxImageAlphaByte : public SxSmartPtr
{
public:
    /** Allocates width * height zero bytes (a cleared mask). Non-positive sizes
        give an empty buffer. */
    SxImageAlphaByte (int width, int height);
    ~SxImageAlphaByte() override;

    uint8_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    juce::Rectangle<int> getBounds() const { return { 0, 0, width, height }; }
    uint8_t* getLine (int y) const { return data + (size_t) y * (size_t) width; }
    size_t byteCount() const { return (size_t) width * (size_t) height; }

    /** An opaque grey JUCE ARGB image of the mask values. */
    void toJuceImage (juce::Image& image) const;

    bool writeToProperties (juce::PropertySet& set, const juce::String& prefix, bool plain) const override;
    static SxImageAlphaByte* createFromProperties (const juce::PropertySet& set, const juce::String& prefix, bool plain);
};
