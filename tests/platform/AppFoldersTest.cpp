/*
 * Checks where the shader cache folder ends up by changing the process environment and asking for
 * the folder. A temporary cache home covers the whole test, and in each block a ScopedVariable
 * sets or clears the cache variable itself. These guards undo their changes in reverse order, so
 * every block starts from the same environment.
 */
#include "platform/AppFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** Sets an environment variable for one test and puts the old value back. */
struct ScopedVariable
{
    // A null value removes the variable for the guard's lifetime. The name pointer is kept, not
    // copied, so it must outlive the guard; string literals do.
    ScopedVariable (const char* variableName, const char* value) : name (variableName)
    {
        // The old text is copied because setenv may invalidate the pointer getenv returned.
        if (const char* old = ::getenv (name))
            previous = old, hadValue = true;
        if (value != nullptr)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
    }
    ~ScopedVariable()
    {
        if (hadValue)
            ::setenv (name, previous.c_str(), 1);
        else
            ::unsetenv (name);
    }
    const char* name;
    std::string previous;
    // Tells a variable that was set but empty from one that was not set.
    bool hadValue = false;
};

TEST (AppFolders, ShaderCacheGoesInTheProgramsCacheFolderUnlessTheUserChoseOne)
{
    const auto root = juce::File::createTempFile ("cache-root");
    ASSERT_TRUE (root.createDirectory());
    const ScopedVariable cacheHome ("XDG_CACHE_HOME", root.getFullPathName().toRawUTF8());

    {
        const ScopedVariable unset ("MESA_SHADER_CACHE_DIR", nullptr);
        const auto expected = root.getChildFile ("quillet-art");
        EXPECT_EQ (quillet::platform::useProgramShaderCache ("quillet-art"), expected.getFullPathName());
        EXPECT_TRUE (expected.isDirectory());
        ASSERT_NE (::getenv ("MESA_SHADER_CACHE_DIR"), nullptr);
        EXPECT_EQ (juce::String (::getenv ("MESA_SHADER_CACHE_DIR")), expected.getFullPathName());
    }
    {
        const ScopedVariable chosen ("MESA_SHADER_CACHE_DIR", "/somewhere/else");
        EXPECT_EQ (quillet::platform::useProgramShaderCache ("quillet-art"), "/somewhere/else");
        EXPECT_EQ (juce::String (::getenv ("MESA_SHADER_CACHE_DIR")), "/somewhere/else");
        EXPECT_FALSE (root.getChildFile ("quillet-art").getChildFile ("mesa_shader_cache").exists());
    }
    {
        // A cache home that cannot hold the folder: nothing is set.
        const ScopedVariable unset ("MESA_SHADER_CACHE_DIR", nullptr);
        // Hides the outer cache home until the block ends; folders cannot be created under /proc.
        const ScopedVariable broken ("XDG_CACHE_HOME", "/proc/no-such-place");
        EXPECT_TRUE (quillet::platform::useProgramShaderCache ("quillet-art").isEmpty());
        EXPECT_EQ (::getenv ("MESA_SHADER_CACHE_DIR"), nullptr);
    }
    root.deleteRecursively();
}
} // namespace
