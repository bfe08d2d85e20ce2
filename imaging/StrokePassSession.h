#pragma once

#include "gpu/GPUImageTexturePool.h"

#include <memory>

class SxImageRgbaBytes;

/** The directional stroke passes of one render. Every pass smooths the same
    source along the same orientation field with the same flow length and
    scale, and only then draws its strokes at its own angle; a session does
    that smoothing once, when it is made, and each pass starts from it.

        StrokePassSession session (work, orientation, flowLength, scale);   // smooths
        for (...)
            session.pass (result, strokeLength, angle, detailRadius, detailAmount, glowRadius, glowAmount);

    The session keeps only the smoothed image (source's size), so source and
    orientation may change or go once it is made. Make it and run its passes
    under the GPU lock (GPUImageOpenGLESContext::gpuLock), like every tiled
    operation. A null or empty source gives a session whose passes do nothing. */
class StrokePassSession
{
public:
    /** Smooths source along orientation (which may be smaller than source: it
        is read at source's size): flowLength steps to each side, each scale
        pixels long. */
    StrokePassSession (const SxImageRgbaBytes* source, const SxImageRgbaBytes* orientation, float flowLength, float scale);
    /** A session over a source already smoothed (by an earlier session, kept
        between renders): it shares that image, which must not change while
        the session lives. */
    StrokePassSession (SxImageRgbaBytes& alreadySmoothed, float flowLength, float scale);
    ~StrokePassSession();

    StrokePassSession (const StrokePassSession&) = delete;
    StrokePassSession& operator= (const StrokePassSession&) = delete;

    /** Draws one pass into result (which takes the source's size): a streak
        of strokeLength at angle (radians), detail sharpening, then glow
        sharpening of the lightness in Lab. False when the GL work failed
        (here or in the smoothing). */
    bool pass (SxImageRgbaBytes* result, float strokeLength, double angle, float detailRadius, float detailAmount,
               float glowRadius, float glowAmount) const;

    /** Whether the smoothing's GL work failed. */
    bool hasFailed() const noexcept { return failed; }

    /** The source smoothed along the field; null when the source had no
        pixels or the smoothing failed. */
    const SxImageRgbaBytes* smoothedSource() const { return smoothed.get(); }

    /** The smoothed source with one more reference for the caller (who
        releases it); null when the source had no pixels. */
    SxImageRgbaBytes* shareSmoothedSource() const;

private:
    /** The passes render at one size: their textures are recycled from pass
        to pass and freed with the session. */
    GPUImageTexturePool::Scope texturePool;
    struct Release
    {
        void operator() (SxImageRgbaBytes* image) const;
    };
    std::unique_ptr<SxImageRgbaBytes, Release> smoothed;
    float flowLength;
    float scale;
    bool failed = false;
};
