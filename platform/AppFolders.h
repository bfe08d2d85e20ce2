#pragma once

#include <juce_core/juce_core.h>

namespace quillet::platform
{
/** $XDG_CONFIG_HOME (default ~/.config). */
juce::File userConfigRoot();
/** $XDG_DATA_HOME (default ~/.local/share). */
juce::File userDataRoot();
/** $XDG_CACHE_HOME (default ~/.cache). */
juce::File userCacheRoot();
/** $XDG_RUNTIME_DIR, or a private folder under /tmp when it is unset. */
juce::File userRuntimeRoot();

/** $XDG_DATA_HOME/<folderName>/, created with mode 0700 when missing. This is
    where the program keeps presets, the unedited-photo copy and other data. */
juce::File applicationDataFolder (const juce::String& folderName);
/** $XDG_CONFIG_HOME/<folderName>/, created with mode 0700 when missing. */
juce::File applicationConfigFolder (const juce::String& folderName);

/** $XDG_CACHE_HOME/<folderName>/, created with mode 0700 when missing. */
juce::File applicationCacheFolder (const juce::String& folderName);

/** Points Mesa's compiled-shader cache at applicationCacheFolder (folderName)
    unless the user chose a place (MESA_SHADER_CACHE_DIR is set): the shaders
    compile once, not at every start of a process, and the cache goes with the
    program's own. Call before any OpenGL work, while the process has one
    thread. Returns the folder now in effect. */
juce::String useProgramShaderCache (const juce::String& folderName);

/** Creates the folder (and parents) and restricts it to the user. */
bool createPrivateFolder (const juce::File& folder);
} // namespace quillet::platform
