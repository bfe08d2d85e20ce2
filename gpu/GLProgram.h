#pragma once

#include "gpu/GLIncludes.h"

#include <juce_core/juce_core.h>

/** One linked OpenGL shader program.

    Construction compiles both prepared sources and attaches them; then bind
    the attributes (their order fixes their locations) and link. Compile and
    link failures are silent: the program simply stays uninitialised and
    renders with it yield whatever the GPU gives (set QUILLET_GL_DEBUG=1 to see
    the logs). Create, use and destroy only with the shared context current on
    the calling thread and the GPU lock held (GPUImageOpenGLESContext). */
class GLProgram
{
public:
    GLProgram (const juce::String& vertexSource, const juce::String& fragmentSource);
    ~GLProgram();

    GLProgram (const GLProgram&) = delete;
    GLProgram& operator= (const GLProgram&) = delete;

    /** Appends the name and binds it to the next location (0, 1, ...); a name
        bound before is left alone. Call before linkProgram. */
    void bindAttribute (const juce::String& name);
    /** The attribute's location (its index in the bound list), or -1. */
    int findAttribute (const juce::String& name) const;
    /** The uniform's location, or -1 when the program has no such (active) uniform. */
    GLint findUniform (const juce::String& name) const;

    /** Links; on success the shader objects are deleted and the program is
        initialised. Returns success. */
    bool linkProgram();
    /** Makes this program the one in use. */
    void activate() const;

    bool isInitialized() const { return initialized; }
    GLuint programName() const { return program; }

    /** Info logs (empty when there are none or the object is gone). */
    juce::String vertexShaderLog() const;
    juce::String fragmentShaderLog() const;
    juce::String programLog() const;

    /** The source as desktop OpenGL accepts it: the OpenGL ES precision
        statements and qualifiers removed, in this order: "precision highp float;",
        "precision highp int;", "highp ", "mediump ", "lowp ". */
    static juce::String prepareSource (const juce::String& source);

private:
    GLuint compileShader (GLenum type, const juce::String& source);

    juce::StringArray attributes;
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    bool initialized = false;
};
