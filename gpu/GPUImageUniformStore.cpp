/*
 * Keeps named uniform values in one list per type and writes them to a program on request.
 * Applying leaves the lists as they are, so the same values are set again at each later call.
 */
#include "gpu/GPUImageUniformStore.h"

#include <algorithm>

namespace
{
// Removing before appending keeps names unique within a list: storing a = 1, b = 2, a = 3 leaves b
// = 2, a = 3.
template <typename Value>
void replaceValue (std::vector<std::pair<juce::String, Value>>& list, const juce::String& name, Value value)
{
    list.erase (std::remove_if (list.begin(), list.end(), [&name] (const auto& pair) { return pair.first == name; }),
                list.end());
    list.emplace_back (name, value);
}
} // namespace

void GPUImageUniformStore::storeInt (const juce::String& name, int value)     { replaceValue (intValues, name, value); }
void GPUImageUniformStore::storeFloat (const juce::String& name, float value) { replaceValue (floatValues, name, value); }
void GPUImageUniformStore::storeVec2 (const juce::String& name, Vec2 value)   { replaceValue (vec2Values, name, value); }

// Order of storing holds within a type only: integers go first, then floats, then vectors.
void GPUImageUniformStore::apply (const GLProgram& program) const
{
    program.activate();

    for (const auto& [name, value] : intValues)
        if (const GLint location = program.findUniform (name); location >= 0)
            glUniform1i (location, value);

    for (const auto& [name, value] : floatValues)
        if (const GLint location = program.findUniform (name); location >= 0)
            glUniform1f (location, value);

    for (const auto& [name, value] : vec2Values)
        if (const GLint location = program.findUniform (name); location >= 0)
            glUniform2fv (location, 1, value.data());
}
