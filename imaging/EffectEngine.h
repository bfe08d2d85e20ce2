#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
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

    /** See the tiled operation of the same name. */
    virtual void orientationField (SxImageRgbaBytes* image, bool fullSize, float preBlur, float smoothing) = 0;
    virtual void labSharpen (SxImageRgbaBytes* image, float radius, float lightness, float colourA, float colourB) = 0;
    virtual void unsharp (SxImageRgbaBytes* image, float radius, float amount) = 0;
    virtual void saturateContrastGamma (SxImageRgbaBytes* image, float saturation, float contrast, float gamma,
                                        const std::array<float, 4>& weights) = 0;

    /** source smoothed along the orientation field (which may be smaller:
        it is read at source's size), flowLength steps to each side, each
        scale pixels long. A new buffer (reference count 1) of source's size;
        null for an empty source. */
    virtual SxImageRgbaBytes* smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* orientation,
                                                float flowLength, float scale) = 0;

    /** Told after each pass with the number of passes done so far. */
    using PassDone = std::function<void (int done, int count)>;

    /** Draws every pass of strokes from smoothed and merges them with the
        lighten blend into merged (which takes smoothed's size). scratch, when
        not null, is a buffer the engine may use for a pass's result. */
    virtual void drawStrokes (SxImageRgbaBytes& merged, const SxImageRgbaBytes& smoothed, const StrokeSet& strokes,
                              SxImageRgbaBytes* scratch, const PassDone& passDone) = 0;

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
};
