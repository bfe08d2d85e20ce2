/*
 * Prints tagged lines to stderr when the environment variable is exactly "1"; changing it after
 * the first query has no effect.
 */
#include "gpu/GLDebugLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool GLDebugLog::isEnabled()
{
    static const bool enabled = []
    {
        const char* value = std::getenv ("QUILLET_GL_DEBUG");
        return value != nullptr && std::strcmp (value, "1") == 0;
    }();
    return enabled;
}

void GLDebugLog::write (const juce::String& text)
{
    if (isEnabled())
        std::fprintf (stderr, "[quillet gl] %s\n", text.toRawUTF8());
}
