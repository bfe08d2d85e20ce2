/*
 * Settles which image engine the process uses and bounds values on their way to it. The public
 * operations report null or empty images as success and hand the rest to the engine's virtual
 * methods; sharpening and stroke values are bounded first. drawStrokes runs a render's passes in
 * order and merges them into one image. current() takes a forced kind first, then the environment
 * variable, then what the GL renderer suggests, and stores the result in an atomic pointer that
 * later calls read without locking.
 */
#include "imaging/EffectEngine.h"

#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/CpuEffectEngine.h"
#include "imaging/GpuEffectEngine.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace
{
constexpr const char* overrideVariable = "QUILLET_ENGINE";

// Guards forced and forcedKind and the making of the choice; chosen is atomic because current()
// first reads it without this lock.
std::mutex choiceLock;
std::atomic<EffectEngine*> chosen { nullptr };
bool forced = false;
EffectEngine::Kind forcedKind = EffectEngine::Kind::gpu;

bool hasPixels (const SxImageRgbaBytes* image)
{
    return image != nullptr && ! image->isEmpty();
}
} // namespace

float EffectEngine::finiteOrZero (float value, float limit)
{
    // The finite test has to come first, since clamp hands a NaN straight back. Infinity gives 0
    // rather than the limit, and negative values keep their sign.
    return std::isfinite (value) ? std::clamp (value, -limit, limit) : 0.0f;
}

float EffectEngine::clampedLength (float value, int width, int height)
{
    // For a 100 by 50 image the bound is 4 * 150 = 600: a length of 1000 becomes 600, while -3 and
    // NaN become 0.
    return std::clamp (finiteOrZero (value), 0.0f, 4.0f * (float) (width + height));
}

StrokePassValues EffectEngine::clampedPass (const StrokePassValues& pass, int width, int height)
{
    StrokePassValues v;
    v.strokeLength = clampedLength (pass.strokeLength, width, height);
    // The angle stays a double and is not bounded, only replaced by 0 when it is not finite; the
    // amounts below may be negative.
    v.angle = std::isfinite (pass.angle) ? pass.angle : 0.0;
    v.detailRadius = clampedLength (pass.detailRadius, width, height);
    v.detailAmount = finiteOrZero (pass.detailAmount);
    v.glowRadius = clampedLength (pass.glowRadius, width, height);
    v.glowAmount = finiteOrZero (pass.glowAmount);
    return v;
}

bool EffectEngine::orientationField (SxImageRgbaBytes* image, bool fullSize, float preBlur, float smoothing)
{
    return ! hasPixels (image) || orientationFieldOf (*image, fullSize, preBlur, smoothing);
}

bool EffectEngine::labSharpen (SxImageRgbaBytes* image, float radius, float lightness, float colourA, float colourB)
{
    // The || stops at an image without pixels, so the dereferences after it only happen for a real
    // one, and nothing to do counts as success.
    return ! hasPixels (image)
        || labSharpenOf (*image, clampedLength (radius, image->width, image->height), finiteOrZero (lightness),
                         finiteOrZero (colourA), finiteOrZero (colourB));
}

bool EffectEngine::unsharp (SxImageRgbaBytes* image, float radius, float amount)
{
    return ! hasPixels (image) || unsharpOf (*image, clampedLength (radius, image->width, image->height), finiteOrZero (amount));
}

bool EffectEngine::saturateContrastGamma (SxImageRgbaBytes* image, float saturation, float contrast, float gamma,
                                          const std::array<float, 4>& weights)
{
    if (! hasPixels (image))
        return true;

    // Not a number: no saturation change, no contrast, no gamma.
    const std::array<float, 4> w { finiteOrZero (weights[0]), finiteOrZero (weights[1]), finiteOrZero (weights[2]),
                                   finiteOrZero (weights[3]) };
    // A saturation that is not finite falls back to 1, unlike the others, because 0 would be a
    // change of its own.
    return saturateContrastGammaOf (*image, std::isfinite (saturation) ? saturation : 1.0f,
                                    std::isfinite (contrast) ? contrast : 0.0f, std::isfinite (gamma) ? gamma : 0.0f, w);
}

bool EffectEngine::drawStrokes (SxImageRgbaBytes& merged, const SxImageRgbaBytes& smoothed, const StrokeSet& strokes,
                                SxImageRgbaBytes* scratch, const PassDone& passDone)
{
    // With nothing to draw, merged is left as it was and passDone is never called.
    if (smoothed.isEmpty() || strokes.passes.empty())
        return true;

    const auto passes = startStrokePasses (smoothed, strokes.flowLength, strokes.scale);
    if (passes == nullptr)
        return false;

    SxImageRgbaBytes ownScratch;
    // Every pass reads smoothed, so it cannot double as the scratch image; ownScratch, empty until
    // a pass is drawn into it, steps in then or when scratch is null.
    SxImageRgbaBytes& pass = scratch != nullptr && scratch != &smoothed ? *scratch : ownScratch;

    const int count = (int) strokes.passes.size();
    for (int i = 0; i < count; ++i)
    {
        // Every pass overwrites the whole of its result: the first goes
        // straight into the merged image, the others are merged into it.
        auto& target = i == 0 ? merged : pass;
        if (! passes->draw (target, clampedPass (strokes.passes[(size_t) i], smoothed.width, smoothed.height)))
            return false;
        if (i > 0)
            lightenMerge (merged, pass);
        // Reported only after the merge, so merged already holds passes 1 to i + 1. With three
        // passes the calls are (1, 3), (2, 3) and (3, 3).
        if (passDone)
            passDone (i + 1, count);
    }
    return true;
}

bool EffectEngine::parseKind (const juce::String& text, Kind& kind)
{
    // Surrounding blanks and case are ignored, so " GPU " reads as gpu. kind is written only on
    // success.
    const auto word = text.trim().toLowerCase();
    if (word == "gpu")
        kind = Kind::gpu;
    else if (word == "cpu")
        kind = Kind::cpu;
    else
        return false;
    return true;
}

EffectEngine::Kind EffectEngine::choose (const juce::String& rendererDescription, bool haveContext, const juce::String& overrideText)
{
    Kind kind;
    if (parseKind (overrideText, kind))
        return kind;

    // Where the shaders run in software, the CPU engine draws the same
    // picture faster; without any GL context it renders instead of nothing.
    return haveContext && ! isSoftwareRenderer (rendererDescription) ? Kind::gpu : Kind::cpu;
}

bool EffectEngine::isSoftwareRenderer (const juce::String& rendererDescription)
{
    const auto text = rendererDescription.toLowerCase();
    for (const char* name : { "llvmpipe", "softpipe", "swrast" })
        if (text.contains (name))
            return true;
    return false;
}

EffectEngine& EffectEngine::ofKind (Kind kind)
{
    // Both engines are built at the first call, whichever kind is asked for, and the references
    // stay valid until the process ends.
    static GpuEffectEngine gpu;
    static CpuEffectEngine cpu;
    if (kind == Kind::gpu)
        return gpu;
    return cpu;
}

void EffectEngine::setForcedKind (Kind kind)
{
    const std::lock_guard<std::mutex> lock (choiceLock);
    forced = true;
    forcedKind = kind;
    // Storing the engine here makes later current() calls return it at once, even if another had
    // been chosen before; references already handed out still point to the earlier one.
    chosen = &ofKind (kind);
}

EffectEngine& EffectEngine::current()
{
    if (auto* engine = chosen.load())
        return *engine;

    // Another thread may have finished choosing while this one waited for the lock, hence the
    // second look at chosen.
    const std::lock_guard<std::mutex> lock (choiceLock);
    if (auto* engine = chosen.load())
        return *engine;

    Kind kind = forcedKind;
    if (! forced)
    {
        const auto* variable = std::getenv (overrideVariable);
        const juce::String overrideText (variable != nullptr ? variable : "");
        // An unset or unknown variable leads to the automatic choice. Only that path calls
        // setFieldOnGpu; a forced or overridden CPU engine keeps its own setting.
        if (! parseKind (overrideText, kind))
        {
            // Only the renderer's name is needed: the context is made (or
            // found missing) once and left existing for the GPU operations.
            const std::lock_guard<std::recursive_mutex> gpuLock (GPUImageOpenGLESContext::gpuLock());
            const bool haveContext = GPUImageOpenGLESContext::acquireContext();
            // Read before the context is released; without a context the empty text stands in, and
            // choose goes by haveContext.
            const auto renderer = haveContext ? GPUImageOpenGLESContext::rendererDescription() : juce::String();
            GPUImageOpenGLESContext::releaseContext();
            kind = choose (renderer, haveContext, {});

            // The direction field and the smoothing along it are few
            // samples per pixel, which the software rasteriser does fast;
            // the CPU engine takes them from the shaders, which also keeps
            // its look theirs.
            static_cast<CpuEffectEngine&> (ofKind (Kind::cpu)).setFieldOnGpu (kind == Kind::cpu && haveContext);
        }
    }

    // Published last, so a thread that takes the unlocked path never sees the CPU engine before
    // setFieldOnGpu has run.
    chosen = &ofKind (kind);
    return *chosen.load();
}
