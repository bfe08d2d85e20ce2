/*
 * Repeats a two-pass render on its own result and sets up both passes from one pair of shader
 * files. Each program has its own uniform locations and stored values, so look-ups and stored
 * floats are handled twice.
 */
#include "gpu/GPUImageRepeatedTwoPassFilter.h"

#include "gpu/ShaderSources.h"

void GPUImageRepeatedTwoPassFilter::renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                GLuint sourceTexture)
{
    // The qualified call runs the base render and does not recurse into this override. It counts
    // as the first render, so 3 iterations add two rounds of the loop below, and 0 or a negative
    // count adds none.
    GPUImageTwoPassTextureSamplingFilter::renderPass (vertices, textureCoordinates, sourceTexture);

    // The first pass writes the first texture while reading the second, and
    // the second pass the other way round, so no pass reads what it writes.
    for (int renders = 1; renders < iterations; ++renders)
        GPUImageTwoPassTextureSamplingFilter::renderPass (standardVertices(), standardTextureCoordinates(),
                                                          resultTexture());
}

bool GPUImageRepeatedTwoPassFilter::initBothPassesFromFiles (const char* vertexFile, const char* fragmentFile,
                                                             const char* uniformName, GLint& firstLocation,
                                                             GLint& secondLocation)
{
    const juce::String vertex = ShaderSources::text (vertexFile);
    const juce::String fragment = ShaderSources::text (fragmentFile);
    const bool usable = initTwoPass (vertex, fragment, vertex, fragment);

    firstLocation = program->findUniform (uniformName);
    secondLocation = secondProgram->findUniform (uniformName);
    return usable;
}

void GPUImageRepeatedTwoPassFilter::storeFloatForBothPasses (const juce::String& name, float value)
{
    storeFloat (name, value);
    storeSecondFloat (name, value);
}
