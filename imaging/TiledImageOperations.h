#pragma once

#include <array>
#include <utility>

class SxImageRgbaBytes;

/*  The image operations the line-art effect is made of. Each one runs over an
    image of any size tile by tile through GPU filter chains built fresh for
    every tile, so photos larger than the texture limit work and no tile seam
    is visible. Every operation acquires the shared GPU context itself and
    releases it before returning; callers hold the GPU lock
    (GPUImageOpenGLESContext::gpuLock) around the call. Null or empty images
    (zero width or height) are left as they are. Each returns false when its
    GL work failed (no context, a tile not uploaded or read back); the image
    may then hold anything. */

/** Replaces the image's pixels with its edge-orientation field (tensor
    orientation, pre-blurred by preBlur and smoothed by smoothing). Unless
    fullSize, the image is first resized so that its longer side is 1000
    pixels (4000 x 3000 becomes 1000 x 750) and keeps that size, which bounds
    the cost whatever the photo. */
bool orientationField (SxImageRgbaBytes* image, bool fullSize, float preBlur, float smoothing);

/** The size orientationField reduces a width by height image to (width,
    height): longer side 1000, the shorter 1 + shorter * 999 / longer in
    integer arithmetic. Sizes of 0 or less give 0. */
std::pair<int, int> orientationFieldSize (int width, int height);

/** Draws one directional stroke pass of source into result (which takes the
    source's size): smoothing along the orientation field (which may be
    smaller than source; it is read at source's size), a streak of
    strokeLength at angle (radians), detail sharpening, then glow sharpening
    of the lightness in Lab. The smoothing does not depend on the angle: to
    run the passes of one render, use one StrokePassSession, which smooths
    once; this call smooths every time. */
bool directionalStrokePass (SxImageRgbaBytes* result, const SxImageRgbaBytes* source, const SxImageRgbaBytes* orientation,
                            float flowLength, float strokeLength, double angle, float detailRadius, float detailAmount,
                            float glowRadius, float glowAmount, float scale);

/** Unsharp mask of the given radius and amount, in place. */
bool unsharp (SxImageRgbaBytes* image, float radius, float amount);

/** Sharpens in Lab space, in place: lightness and the two colour channels with
    their own amounts at one radius. */
bool labSharpen (SxImageRgbaBytes* image, float radius, float lightness, float colourA, float colourB);

/** Saturation, contrast and gamma with channel weights, in place. */
bool saturateContrastGamma (SxImageRgbaBytes* image, float saturation, float contrast, float gamma, const std::array<float, 4>& weights);

/** Lighten blend of other over image at mix, in place: per colour channel
    the larger of image and other * mix, with other's alpha. other is
    stretched over the image when the sizes differ; a null or empty other
    leaves the image as it is. An opaque other of the image's size at mix 1
    is merged on the CPU by lightenMerge, with the bytes the GPU would give. */
bool lightenCombine (SxImageRgbaBytes* image, const SxImageRgbaBytes* other, float mix);
