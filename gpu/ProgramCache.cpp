/*
 * Keeps programs in a list searched by name and shares them through reference-counted pointers.
 * Filters go through obtainProgram, which reuses a matching entry or builds and stores a new one.
 */
#include "gpu/ProgramCache.h"

ProgramCache& ProgramCache::instance()
{
    // Never destroyed: cached programs live until the process ends, and their
    // GL objects must not be deleted after the context is gone.
    static ProgramCache* const cache = new ProgramCache();
    return *cache;
}

// Returns a copy, whose pointer keeps the program alive even if the entry is then removed.
std::optional<ProgramCache::CachedProgram> ProgramCache::findProgram (const juce::String& name) const
{
    for (const auto& entry : entries)
        if (entry.name == name)
            return entry.cached;

    return std::nullopt;
}

void ProgramCache::storeProgram (std::shared_ptr<GLProgram> program, const juce::String& name,
                                 const juce::String& fragmentSource)
{
    // Removing first keeps at most one entry per name.
    removeProgram (name);
    entries.push_back ({ name, { std::move (program), fragmentSource } });
}

void ProgramCache::removeProgram (const juce::String& name)
{
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        if (it->name == name)
        {
            entries.erase (it);
            // Must return at once, since erasing invalidates the iterator.
            return;
        }
    }
}

std::shared_ptr<GLProgram> ProgramCache::obtainProgram (const juce::String& name, const juce::String& vertexSource,
                                                        const juce::String& fragmentSource, bool useCache,
                                                        bool verifySource)
{
    if (useCache)
    {
        if (auto cached = findProgram (name))
        {
            // Without verification the name alone decides. With it only the fragment source is
            // compared, so programs sharing a name should share their vertex shader.
            if (! verifySource || cached->fragmentSource == fragmentSource)
            {
                cached->program->activate();
                return cached->program;
            }

            removeProgram (name);
        }
    }

    auto program = std::make_shared<GLProgram> (vertexSource, fragmentSource);

    // Stored before it is linked. The entry and the caller share one object, so the caller's
    // linking shows in the cache as well.
    if (useCache)
        storeProgram (program, name, fragmentSource);

    return program;
}
