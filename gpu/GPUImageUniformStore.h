#pragma once

#include "gpu/GLProgram.h"

#include <array>
#include <utility>
#include <vector>

/** Uniform values kept until the next render of a program: storing a value
    under a name replaces the earlier value of that name (it moves to the end),
    and apply() sets them all, in the order stored. So a filter's values reach
    its shader at the next render whatever the order of the calls. */
class GPUImageUniformStore
{
public:
    using Vec2 = std::array<float, 2>;

    void storeInt (const juce::String& name, int value);
    void storeFloat (const juce::String& name, float value);
    void storeVec2 (const juce::String& name, Vec2 value);

    /** Activates the program and sets every stored value (names the program
        does not have are skipped). */
    void apply (const GLProgram& program) const;

    const std::vector<std::pair<juce::String, int>>& ints() const { return intValues; }
    const std::vector<std::pair<juce::String, float>>& floats() const { return floatValues; }
    const std::vector<std::pair<juce::String, Vec2>>& vec2s() const { return vec2Values; }

private:
    std::vector<std::pair<juce::String, int>> intValues;
    std::vector<std::pair<juce::String, float>> floatValues;
    std::vector<std::pair<juce::String, Vec2>> vec2Values;
};
