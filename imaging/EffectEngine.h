#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class SxImageRgbaBytes;

/** One directional stroke pass: a streak at angle, detail sharpening, then
    glow sharpening of the lightness in Lab. */
struct StrokePassValues
{
    float strokeLength = 0.0f;
    double angle = 0.0;   // radians
    float detailRadius = 0.0f;
    float detailAmount = 0.0f;
    float glowRadius = 0.0f;
    float glowAmount = 0.0f;
};

/** The passes of one render over one smoothed image, and the smoothing they
    share (it decides how far a pass may reach). */
struct StrokeSet
{
    float flowLength = 0.0f;
    float scale = 1.0f;
    std::vector<StrokePassValues> passes;
};

/** The image operations the line-art effect is made of, behind one face:
    the shader chains (the reference look) or the native CPU
    implementation. The effect never knows which runs. Every
    operation leaves null or empty images alone. Callers hold the GPU lock
    (GPUImageOpenGLESContext::gpuLock) whatever the engine, so renders stay
    serialised. */
class EffectEngine
{
public:
    enum class Kind
    {
        gpu,
        cpu
    };

    virtual ~EffectEngine() = default;

    virtual Kind kind() const = 0;
    const char* name() const { return kind() == Kind::gpu ? "gpu" : "cpu"; }
    /** Whether its operations use the shared GL context. */
    virtual bool usesGl() const { return kind() == Kind::gpu; }

    // Every operation returns false when it failed (on the GPU: no context,
    // a tile not uploaded or read back); the image may then hold anything.
    // The values arrive as from a file or a user: clampedLength and
    // finiteOrZero put them into range here, once for both engines.

    /** See the tiled operation of the same name. */
    bool orientationField (SxImageRgbaBytes* image, bool fullSize, float preBlur, float smoothing);
    bool labSharpen (SxImageRgbaBytes* image, float radius, float lightness, float colourA, float colourB);
    bool unsharp (SxImageRgbaBytes* image, float radius, float amount);
    bool saturateContrastGamma (SxImageRgbaBytes* image, float saturation, float contrast, float gamma,
                                const std::array<float, 4>& weights);

    /** source smoothed along the orientation field (which may be smaller:
        it is read at source's size), flowLength steps to each side, each
        scale pixels long. A new buffer (reference count 1) of source's size;
        null for an empty source or when the smoothing failed. */
    virtual SxImageRgbaBytes* smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* orientation,
                                                float flowLength, float scale) = 0;

    /** Told after each pass with the number of passes done so far. */
    using PassDone = std::function<void (int done, int count)>;

    /** Draws every pass of strokes from smoothed and merges them with the
        lighten blend (lightenMerge) into merged (which takes smoothed's
        size): the first pass straight into merged, every later one into a
        scratch image merged in after it. scratch, when not null, is a buffer
        that may serve for it. Stops at the first pass that fails. */
    bool drawStrokes (SxImageRgbaBytes& merged, const SxImageRgbaBytes& smoothed, const StrokeSet& strokes,
                      SxImageRgbaBytes* scratch, const PassDone& passDone);

    /** The passes of one render over one smoothed image (which must outlive them). */
    class StrokePasses
    {
    public:
        virtual ~StrokePasses() = default;
        /** One pass into result (which takes the smoothed image's size). */
        virtual bool draw (SxImageRgbaBytes& result, const StrokePassValues& pass) = 0;
    };

    /** A value that is not a finite number counts as 0; others are bounded
        far below what would overflow the sampling arithmetic. */
    static float finiteOrZero (float value, float limit = 1.0e6f);
    /** A length or radius for an image of this size: finite, 0 or more, and
        at most four times the sum of its sides (longer looks no different). */
    static float clampedLength (float value, int width, int height);
    /** Every length and amount of a pass put into range for an image of this size. */
    static StrokePassValues clampedPass (const StrokePassValues& pass, int width, int height);

    /** The engine of this process: the one forced by setForcedKind or by
        QUILLET_ENGINE=gpu|cpu, else the CPU one when no GL context can be
        made or the GL renderer is a software one (then with the direction
        field and the smoothing along it from the shaders), else the GPU
        one. Chosen once, at the first call. */
    static EffectEngine& current();

    /** Forces the engine (the --engine option); takes precedence over
        QUILLET_ENGINE. Call before the first render. */
    static void setForcedKind (Kind kind);

    /** Reads "gpu" or "cpu" (any case); false for anything else. */
    static bool parseKind (const juce::String& text, Kind& kind);

    /** The choice for a GL renderer description, whether a GL context could
        be made, and an override text (empty for none; an unknown text is
        ignored). */
    static bool isSoftwareRenderer (const juce::String& rendererDescription);
    static Kind choose (const juce::String& rendererDescription, bool haveContext, const juce::String& overrideText);

    /** The engine of one kind (one object each per process). */
    static EffectEngine& ofKind (Kind kind);

protected:
    // The engines' operations, given values already in range and images
    // with pixels.
    virtual bool orientationFieldOf (SxImageRgbaBytes& image, bool fullSize, float preBlur, float smoothing) = 0;
    virtual bool labSharpenOf (SxImageRgbaBytes& image, float radius, float lightness, float colourA, float colourB) = 0;
    virtual bool unsharpOf (SxImageRgbaBytes& image, float radius, float amount) = 0;
    virtual bool saturateContrastGammaOf (SxImageRgbaBytes& image, float saturation, float contrast, float gamma,
                                          const std::array<float, 4>& weights) = 0;
    /** Null when the passes cannot start (the GPU's smoothed image could not be shared). */
    virtual std::unique_ptr<StrokePasses> startStrokePasses (const SxImageRgbaBytes& smoothed, float flowLength,
                                                             float scale) = 0;
};
