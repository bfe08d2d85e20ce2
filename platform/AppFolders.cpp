/*
 * Works out the user's XDG folders and creates the program's own folders below them. The config,
 * data and cache roots are only computed, while the application folder functions also try to
 * create theirs. They return the path even when that fails, so a caller that depends on the folder
 * must check it, as useProgramShaderCache() does.
 */
#include "platform/AppFolders.h"

#include <sys/stat.h>
#include <unistd.h>

namespace quillet::platform
{
namespace
{
    // An empty value fails the test for a leading slash just like a relative one, so an empty
    // XDG_CACHE_HOME gives ~/.cache.
    juce::File fromEnvironment (const char* variable, const char* fallbackBelowHome)
    {
        const char* value = ::getenv (variable);
        // Only absolute paths count; a relative one is invalid by the XDG rules.
        if (value != nullptr && value[0] == '/')
            return juce::File (juce::String::fromUTF8 (value));
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fallbackBelowHome);
    }
}

juce::File userConfigRoot() { return fromEnvironment ("XDG_CONFIG_HOME", ".config"); }
juce::File userDataRoot() { return fromEnvironment ("XDG_DATA_HOME", ".local/share"); }

juce::File userCacheRoot() { return fromEnvironment ("XDG_CACHE_HOME", ".cache"); }

juce::File userRuntimeRoot()
{
    const char* value = ::getenv ("XDG_RUNTIME_DIR");
    if (value != nullptr && value[0] == '/')
        return juce::File (juce::String::fromUTF8 (value));
    juce::File fallback ("/tmp/quillet-runtime-" + juce::String ((int) ::getuid()));
    createPrivateFolder (fallback);
    return fallback;
}

bool createPrivateFolder (const juce::File& folder)
{
    if (! folder.isDirectory() && ! folder.createDirectory())
        return false;
    // The mode is set on an existing folder too, which tightens one made with wider access, and
    // chmod is not subject to the umask. It fails for a folder owned by someone else.
    return ::chmod (folder.getFullPathName().toRawUTF8(), 0700) == 0;
}

juce::File applicationDataFolder (const juce::String& folderName)
{
    auto folder = userDataRoot().getChildFile (folderName);
    createPrivateFolder (folder);
    return folder;
}

juce::File applicationConfigFolder (const juce::String& folderName)
{
    auto folder = userConfigRoot().getChildFile (folderName);
    createPrivateFolder (folder);
    return folder;
}
juce::File applicationCacheFolder (const juce::String& folderName)
{
    auto folder = userCacheRoot().getChildFile (folderName);
    createPrivateFolder (folder);
    return folder;
}

juce::String useProgramShaderCache (const juce::String& folderName)
{
    constexpr const char* variable = "MESA_SHADER_CACHE_DIR";
    if (const char* chosen = ::getenv (variable); chosen != nullptr && chosen[0] != '\0')
        return juce::String::fromUTF8 (chosen);

    const auto folder = applicationCacheFolder (folderName);
    // Without a folder the environment stays untouched and the empty result says so.
    if (! folder.isDirectory())
        return {};
    const auto path = folder.getFullPathName();
    ::setenv (variable, path.toRawUTF8(), 0);
    return path;
}
} // namespace quillet::platform
