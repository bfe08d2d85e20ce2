/*
 * Builds a shader program in stages: the constructor compiles and attaches, bindAttribute assigns
 * locations, and linkProgram makes them take effect. The shader names stay non-zero while this
 * object still has to delete them; a successful link zeroes them, a failed one leaves them for the
 * logs and the destructor. Uniform lookups ask GL and need a linked program, whereas attribute
 * lookups use the local name list alone.
 */
#include "gpu/GLProgram.h"

#include "gpu/GLDebugLog.h"

#include <vector>

namespace
{
juce::String shaderInfoLog (GLuint shader)
{
    if (shader == 0)
        return {};

    GLint length = 0;
    glGetShaderiv (shader, GL_INFO_LOG_LENGTH, &length);

    // The reported length includes the terminating null, so 1 means an empty log.
    if (length <= 1)
        return {};

    std::vector<GLchar> log ((size_t) length);
    glGetShaderInfoLog (shader, length, nullptr, log.data());
    return juce::String::fromUTF8 (log.data());
}
} // namespace

GLProgram::GLProgram (const juce::String& vertexSource, const juce::String& fragmentSource)
{
    program = glCreateProgram();
    vertexShader = compileShader (GL_VERTEX_SHADER, vertexSource);
    fragmentShader = compileShader (GL_FRAGMENT_SHADER, fragmentSource);

    // A shader that did not compile stays attached; the link then fails.
    if (vertexShader != 0)
        glAttachShader (program, vertexShader);
    if (fragmentShader != 0)
        glAttachShader (program, fragmentShader);
}

GLProgram::~GLProgram()
{
    if (vertexShader != 0)
        glDeleteShader (vertexShader);
    if (fragmentShader != 0)
        glDeleteShader (fragmentShader);

    // GL postpones deleting a program that is in use, so none is left current here.
    glUseProgram (0);

    if (program != 0)
        glDeleteProgram (program);
}

GLuint GLProgram::compileShader (GLenum type, const juce::String& source)
{
    const GLuint shader = glCreateShader (type);

    if (shader == 0)
        return 0;

    // Kept in a named String because text points into its buffer. The null length array below
    // tells GL that the text is null-terminated.
    const juce::String prepared = prepareSource (source);
    const GLchar* text = prepared.toRawUTF8();
    glShaderSource (shader, 1, &text, nullptr);
    glCompileShader (shader);

    GLint status = GL_FALSE;
    glGetShaderiv (shader, GL_COMPILE_STATUS, &status);

    if (status != GL_TRUE)
    {
        // Read and dropped: a failed compile is not reported to the user.
        const auto log = shaderInfoLog (shader);
        GLDebugLog::write (juce::String (type == GL_VERTEX_SHADER ? "vertex" : "fragment")
                           + " shader failed to compile:\n" + log + "\n--- source ---\n" + prepared);
    }

    // A shader that failed to compile is returned as well, so its log stays readable and the
    // destructor can delete it.
    return shader;
}

void GLProgram::bindAttribute (const juce::String& name)
{
    if (attributes.contains (name))
        return;

    // The list index is the location: the first name gets 0, the second 1. GL applies a binding at
    // the next link, not to a program already linked.
    attributes.add (name);
    glBindAttribLocation (program, (GLuint) (attributes.size() - 1), name.toRawUTF8());
}

int GLProgram::findAttribute (const juce::String& name) const
{
    return attributes.indexOf (name);
}

GLint GLProgram::findUniform (const juce::String& name) const
{
    return glGetUniformLocation (program, name.toRawUTF8());
}

bool GLProgram::linkProgram()
{
    glLinkProgram (program);

    GLint status = GL_FALSE;
    glGetProgramiv (program, GL_LINK_STATUS, &status);

    if (status != GL_TRUE)
    {
        GLDebugLog::write ("program failed to link:\n" + programLog());
        return false;
    }

    // Deleting an attached shader only marks it; GL keeps it until the program lets go of it.
    if (vertexShader != 0)
        glDeleteShader (vertexShader);
    if (fragmentShader != 0)
        glDeleteShader (fragmentShader);

    vertexShader = 0;
    fragmentShader = 0;
    initialized = true;
    return true;
}

void GLProgram::activate() const
{
    glUseProgram (program);
}

juce::String GLProgram::vertexShaderLog() const   { return shaderInfoLog (vertexShader); }
juce::String GLProgram::fragmentShaderLog() const { return shaderInfoLog (fragmentShader); }

juce::String GLProgram::programLog() const
{
    if (program == 0)
        return {};

    // Holds up to 1023 bytes of log and the null; longer logs are cut.
    GLchar log[1024] = {};
    GLsizei length = 0;
    glGetProgramInfoLog (program, (GLsizei) sizeof (log), &length, log);
    return juce::String::fromUTF8 (log, juce::jlimit (0, (int) sizeof (log), (int) length));
}

juce::String GLProgram::prepareSource (const juce::String& source)
{
    // The whole statements go first: removing "highp " earlier would turn "precision highp float;"
    // into "precision float;", which no later step matches.
    return source.replace ("precision highp float;", "")
                 .replace ("precision highp int;", "")
                 .replace ("highp ", "")
                 .replace ("mediump ", "")
                 .replace ("lowp ", "");
}
