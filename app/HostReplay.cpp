#include "app/HostReplay.h"

#include "app/HostBridge.h"
#include "app/RenderDocument.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/QuilletEffect.h"
#include "platform/AppFolders.h"
#include "presets/SxPropertySet.h"

#include <mutex>

namespace quillet::app
{
std::optional<int> replayWithoutWindow (const hostlaunch::Launch& launch)
{
    HostBridge bridge (launch, platform::userDataRoot());
    if (! bridge.usesExchangeFiles())
        return std::nullopt;
    // As in the window: the plug-in may still be finishing its files.
    juce::Thread::sleep (500);
    bridge.resolveExchangePaths();
    std::string why;
    if (! bridge.readHostRequest (why))
        HostBridge::exitForExchangeFailure (why);
    if (! bridge.isReplay())
        return std::nullopt;

    SxImageRgbaBytes* loaded = nullptr;
    if (! bridge.loadHostImage (loaded, why))
        HostBridge::exitForExchangeFailure (why);
    RenderDocument::BufferHandle working (loaded);
    SxPropertySet settings;
    juce::String effectName;
    if (! bridge.readActionData (settings, effectName, why))
        HostBridge::exitForExchangeFailure (why);

    {
        // The shared context is made once, before the first render needs it.
        const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());
        GPUImageOpenGLESContext::acquireContext();
        GPUImageOpenGLESContext::releaseContext();
    }
    RenderDocument document (RenderDocument::BufferHandle (new SxImageRgbaBytes (*working)), false);
    auto* effect = document.getEffect();
    if (effect == nullptr || effect->getTypeName() != effectName)
        HostBridge::exitForExchangeFailure ("the recorded effect \"" + effectName.toStdString() + "\" is not known");
    effect->loadSettings (settings, false);
    document.getManager().markDirtyFrom (effect, false);
    RenderDocument::BufferHandle full (document.renderStack());
    if (full == nullptr)
        HostBridge::exitForExchangeFailure ("the recorded edit could not be rendered");

    SxPropertySet applied;
    effect->saveSettings (applied, false, 0);
    if (! bridge.writeExchangeResult (*full, *working, HostBridge::actionDataText (applied, effect->getTypeName()), why))
        HostBridge::exitForExchangeFailure (why);
    return 0;
}
} // namespace quillet::app
