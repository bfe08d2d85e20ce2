#pragma once

#include <atomic>
#include <cstdint>

class SxImageAlphaByte;
class SxImageRgbaBytes;

/** What all line-art effect objects of one document share: the mask (one
    byte a photo pixel, 0 = strokes, 255 = photo) and its full-size
    stand-in, the brush size and opacities, which brush tool was active when
    the panel last closed, and when the scheduler started the current render.
    The object made first owns one; createNew hands it on to its instances.

    The masks and the tool memory are used on the message thread, and by the
    render only under the render lock; the brush values and the start time
    are atomic. */
class QuilletEffectShared
{
public:
    QuilletEffectShared() = default;
    ~QuilletEffectShared();
    QuilletEffectShared (const QuilletEffectShared&) = delete;
    QuilletEffectShared& operator= (const QuilletEffectShared&) = delete;

    static constexpr int brushSizeMinimum = 10;
    static constexpr int brushSizeMaximum = 400;

    SxImageAlphaByte* getMask() const noexcept { return mask; }
    /** Replaces the mask by a zeroed one of the given size (0 x 0: no mask). */
    void resetMask (int width, int height);
    /** Resamples the mask (bilinear) to a new photo size. */
    void resampleMask (int width, int height);
    /** The mask that matches an image of this size: the mask, or its
        full-size stand-in during a full-size render. */
    SxImageAlphaByte* maskForSize (int width, int height) const;
    /** Makes the full-size stand-in for newSource's size (toFullSize), or
        drops it. */
    void sourcesSwapped (const SxImageRgbaBytes* newSource, bool toFullSize);

    /** The mask commands: every byte set to value (0: the effect shows,
        255: the photo), or b becoming 255 - b. Nothing without a mask. */
    void fillMask (uint8_t value);
    void invertMask();

    /** Whether any byte of the mask lets the photo through. */
    static bool showsPhoto (const SxImageAlphaByte* mask);

    int getBrushSize() const noexcept { return brushSize.load(); }
    void setBrushSize (int size);
    float getBrushOnOpacity() const noexcept { return brushOnOpacity.load(); }
    float getBrushOffOpacity() const noexcept { return brushOffOpacity.load(); }
    /** Values that are not finite numbers leave the opacity as it is. */
    void setBrushOpacities (float onOpacity, float offOpacity);

    /** Whether each brush tool was active when the panel last closed; at
        first the removing tool is. */
    bool brushOnWasActive = false;
    bool brushOffWasActive = true;

    /** Seconds (high-resolution clock) when the scheduler started the
        current render; 0 when none was noted. */
    std::atomic<double> renderStartSeconds { 0.0 };

private:
    SxImageAlphaByte* mask = nullptr;
    /** The mask at full size while the stack renders the full-size image;
        the preview mask is never resampled for it. */
    SxImageAlphaByte* fullSizeMask = nullptr;

    std::atomic<int> brushSize { 120 };
    std::atomic<float> brushOnOpacity { 0.75f };
    std::atomic<float> brushOffOpacity { 0.5f };
};
