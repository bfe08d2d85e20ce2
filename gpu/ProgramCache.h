#pragma once

#include "gpu/GLProgram.h"

#include <memory>
#include <optional>
#include <vector>

/** The process-wide store of linked programs, by program name, so that the
    many short-lived filters of a tiled operation (a new chain per tile) do not
    recompile their shaders for every tile. Programs stay cached until the
    process ends.

    Programs are shared: a filter keeps its program alive while it uses it, so
    replacing or removing a cache entry never pulls a program from under a
    filter that still renders with it.

    Use only under the GPU lock with the shared context current. */
class ProgramCache
{
public:
    struct CachedProgram
    {
        std::shared_ptr<GLProgram> program;
        juce::String fragmentSource;
    };

    static ProgramCache& instance();

    /** The entry stored under name, if any. */
    std::optional<CachedProgram> findProgram (const juce::String& name) const;
    /** Stores the program under name, replacing an entry of that name. */
    void storeProgram (std::shared_ptr<GLProgram> program, const juce::String& name, const juce::String& fragmentSource);
    /** Forgets the first entry of that name (the program lives on while a filter holds it). */
    void removeProgram (const juce::String& name);
    int size() const { return (int) entries.size(); }

    /** How every filter obtains a program (build or reuse), by name:
        - useCache false: always a new program, never stored;
        - useCache true: the cached program when there is one; with
          verifySource, a cached program built from another fragment source is
          dropped from the cache and rebuilt;
        - a new program is stored under name when useCache is true.
        A cached program is activated. The caller binds attributes and links
        when the answer is not yet initialised. */
    std::shared_ptr<GLProgram> obtainProgram (const juce::String& name, const juce::String& vertexSource,
                                              const juce::String& fragmentSource, bool useCache, bool verifySource);

private:
    ProgramCache() = default;

    struct Entry
    {
        juce::String name;
        CachedProgram cached;
    };

    std::vector<Entry> entries;
};
