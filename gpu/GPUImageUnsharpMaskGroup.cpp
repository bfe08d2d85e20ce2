/*
 * Wires a blur and a two-input combining filter into a sharpening group. The group's input reaches
 * both, and the blur's output becomes the combining filter's input 1, whose output is the group's.
 */
#include "gpu/GPUImageUnsharpMaskGroup.h"

#include "gpu/GPUImageGaussianBlur.h"
#include "gpu/GPUImageTwoInputFilter.h"
#include "gpu/ShaderSources.h"

namespace
{
/** Every caller blurs with two repetitions of the box passes. */
constexpr int blurPassCount = 2;
} // namespace

juce::String GPUImageUnsharpMaskGroup::blurName (const juce::String& groupName)
{
    return groupName + "GPUImageGaussianBlur";
}

// The pointers are cleared too, so the getters never return filters from an earlier set-up.
void GPUImageUnsharpMaskGroup::clearFilters()
{
    blur = nullptr;
    combiningFilter = nullptr;
    GPUImageFilterGroup::clearFilters();
}

GPUImageTwoInputFilter& GPUImageUnsharpMaskGroup::buildSharpening (float newRadius, const juce::String& programName,
                                                                   const char* fragmentFile)
{
    // A second set-up replaces the filters of the first instead of adding to them.
    clearFilters();
    radius = newRadius;

    blur = new GPUImageGaussianBlur();

    // Named before setUp, which passes the name on to the box blur it generates.
    if (getName().isNotEmpty())
        blur->setName (blurName (getName()));

    blur->setUp (blurPassCount, false, radius);
    addFilter (blur);

    combiningFilter = new GPUImageTwoInputFilter();
    // Cache flag and name must be set before the shader is initialised, as they decide which
    // program is obtained.
    combiningFilter->setUsesProgramCache (true);
    combiningFilter->setProgramName (programName);
    combiningFilter->initFragmentShader (ShaderSources::fragmentWithPrelude (fragmentFile));
    addFilter (combiningFilter);

    blur->connectTarget (combiningFilter, 1);
    setInitialFilters ({ blur, combiningFilter });
    setTerminalFilter (combiningFilter);
    // Input alone must not trigger the combining filter, or it would render before the new blur is
    // there.
    setFilterToSkip (combiningFilter);
    return *combiningFilter;
}
