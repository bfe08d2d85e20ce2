#include "imaging/EffectEngine.h"

#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/CpuEffectEngine.h"
#include "imaging/GpuEffectEngine.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace
{
constexpr const char* overrideVariable = "QUILLET_ENGINE";

std::mutex choiceLock;
std::atomic<EffectEngine*> chosen { nullptr };
bool forced = false;
EffectEngine::Kind forcedKind = EffectEngine::Kind::gpu;

} // namespace

bool EffectEngine::parseKind (const juce::String& text, Kind& kind)
{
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
    chosen = &ofKind (kind);
}

EffectEngine& EffectEngine::current()
{
    if (auto* engine = chosen.load())
        return *engine;

    const std::lock_guard<std::mutex> lock (choiceLock);
    if (auto* engine = chosen.load())
        return *engine;

    Kind kind = forcedKind;
    if (! forced)
    {
        const auto* variable = std::getenv (overrideVariable);
        const juce::String overrideText (variable != nullptr ? variable : "");
        if (! parseKind (overrideText, kind))
        {
            // Only the renderer's name is needed: the context is made (or
            // found missing) once and left existing for the GPU operations.
            const std::lock_guard<std::recursive_mutex> gpuLock (GPUImageOpenGLESContext::gpuLock());
            const bool haveContext = GPUImageOpenGLESContext::acquireContext();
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

    chosen = &ofKind (kind);
    return *chosen.load();
}
