#include "layers/QuilletEffectShared.h"

#include "imaging/PixelOperations.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
void releaseBuffer (SxImageAlphaByte*& buffer)
{
    if (buffer != nullptr)
        buffer->release();
    buffer = nullptr;
}

bool hasSize (const SxImageAlphaByte* mask, int width, int height)
{
    return mask != nullptr && mask->width == width && mask->height == height;
}
} // namespace

QuilletEffectShared::~QuilletEffectShared()
{
    releaseBuffer (mask);
    releaseBuffer (fullSizeMask);
}

void QuilletEffectShared::resetMask (int width, int height)
{
    releaseBuffer (mask);
    releaseBuffer (fullSizeMask);
    if (width > 0 && height > 0)
        mask = new SxImageAlphaByte (width, height);
}

void QuilletEffectShared::resampleMask (int width, int height)
{
    if (mask == nullptr || width <= 0 || height <= 0 || hasSize (mask, width, height))
        return;

    // The old mask is the input here, so it is released after the resampled copy exists. A pointer
    // taken from getMask earlier no longer refers to the current mask afterwards.
    auto* resampled = resampledAlphaBilinear (*mask, width, height);
    releaseBuffer (mask);
    mask = resampled;
}

SxImageAlphaByte* QuilletEffectShared::maskForSize (int width, int height) const
{
    return hasSize (fullSizeMask, width, height) ? fullSizeMask : mask;
}

void QuilletEffectShared::sourcesSwapped (const SxImageRgbaBytes* newSource, bool toFullSize)
{
    // Every effect object is told; the full-size copy is made once.
    if (! toFullSize)
    {
        releaseBuffer (fullSizeMask);
        return;
    }

    if (mask == nullptr || newSource == nullptr || newSource->isEmpty()
        || hasSize (fullSizeMask, newSource->width, newSource->height))
        return;

    // A mask that shows no photo needs no full-size stand-in: the final
    // composition is left out for it anyway.
    releaseBuffer (fullSizeMask);
    if (showsPhoto (mask))
        fullSizeMask = resampledAlphaBilinear (*mask, newSource->width, newSource->height);
}

void QuilletEffectShared::fillMask (uint8_t value)
{
    if (mask != nullptr && mask->data != nullptr)
        std::fill (mask->data, mask->data + mask->byteCount(), value);
}

void QuilletEffectShared::invertMask()
{
    if (mask == nullptr || mask->data == nullptr)
        return;
    for (size_t i = 0, count = mask->byteCount(); i < count; ++i)
        mask->data[i] = (uint8_t) (255 - mask->data[i]);
}

bool QuilletEffectShared::showsPhoto (const SxImageAlphaByte* mask)
{
    if (mask == nullptr || mask->data == nullptr)
        return false;

    const uint8_t* bytes = mask->data;
    const size_t count = mask->byteCount();
    size_t i = 0;
    // Reads eight bytes at a time through memcpy, which has no alignment demands. With 30 bytes,
    // three words cover 24 and the loop below checks the last 6.
    for (; i + 8 <= count; i += 8)
    {
        uint64_t word;
        std::memcpy (&word, bytes + i, 8);
        if (word != 0)
            return true;
    }
    for (; i < count; ++i)
        if (bytes[i] != 0)
            return true;
    return false;
}

void QuilletEffectShared::setBrushSize (int size)
{
    brushSize = juce::jlimit (brushSizeMinimum, brushSizeMaximum, size);
}

void QuilletEffectShared::setBrushOpacities (float onOpacity, float offOpacity)
{
    // The finite test comes first because a NaN fails both comparisons of the clamp and would pass
    // through unchanged.
    const auto usable = [] (float value, float fallback) { return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : fallback; };
    brushOnOpacity = usable (onOpacity, brushOnOpacity.load());
    brushOffOpacity = usable (offOpacity, brushOffOpacity.load());
}
