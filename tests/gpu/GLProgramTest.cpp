/*
 * Checks how GLProgram prepares shader source, numbers attributes, finds uniforms and reports a
 * failed compile. The source test is plain text work, while the others use the GpuTest fixture.
 * They bind attributes before linking, because GL applies bound locations at link time.
 */
#include "gpu/GLProgram.h"

#include "GpuTestSupport.h"

using namespace quillet::test;

namespace
{
// Both attributes and the uniform contribute to the output, since a GL linker may drop unused ones
// and then report -1 for them.
const char* const vertexSource = "attribute vec4 position; attribute vec4 inputTextureCoordinate; varying vec2 c;"
                                 " void main() { gl_Position = position; c = inputTextureCoordinate.xy; }";
const char* const fragmentSource = "varying highp vec2 c; uniform lowp float level;"
                                   " void main() { gl_FragColor = vec4(c, level, 1.0); }";

class GLProgramTest : public GpuTest {};
} // namespace

TEST (GLProgramSource, PrecisionStatementsAndQualifiersAreRemovedInOrder)
{
    struct Case { const char* source; const char* prepared; };
    // Whole precision statements must go first: with the qualifiers removed before them,
    // "precision float;" would be left behind. A qualifier takes its following space with it, but
    // the space after a removed statement stays, hence the leading blank in the first result.
    const Case cases[] = {
        { "precision highp float; uniform highp float x;", " uniform float x;" },
        { "precision highp int;varying mediump vec2 v; lowp vec4 c;", "varying vec2 v; vec4 c;" },
        { "precision highp float;precision highp int;", "" },
        { "uniform float plain;", "uniform float plain;" },
        { "highp highp mediump lowp x", "x" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (GLProgram::prepareSource (c.source), juce::String (c.prepared)) << c.source;
}

TEST_F (GLProgramTest, AttributesTakeLocationsInBindingOrderAndOnlyOnce)
{
    GLProgram program (vertexSource, fragmentSource);
    program.bindAttribute ("position");
    // The repeated name must not use up a number, or inputTextureCoordinate would land on 2
    // instead of 1.
    program.bindAttribute ("position");
    program.bindAttribute ("inputTextureCoordinate");

    EXPECT_EQ (program.findAttribute ("position"), 0);
    EXPECT_EQ (program.findAttribute ("inputTextureCoordinate"), 1);
    EXPECT_EQ (program.findAttribute ("missing"), -1);

    ASSERT_TRUE (program.linkProgram());
    EXPECT_TRUE (program.isInitialized());
    // Asks GL itself, to show that the program's own numbering was really applied by the link.
    EXPECT_EQ (glGetAttribLocation (program.programName(), "position"), 0);
    EXPECT_EQ (glGetAttribLocation (program.programName(), "inputTextureCoordinate"), 1);
}

TEST_F (GLProgramTest, UniformsAreFoundByNameAndMissingOnesGiveMinusOne)
{
    GLProgram program (vertexSource, fragmentSource);
    program.bindAttribute ("position");
    ASSERT_TRUE (program.linkProgram());

    EXPECT_GE (program.findUniform ("level"), 0);
    EXPECT_EQ (program.findUniform ("noSuchUniform"), -1);
    EXPECT_TRUE (program.vertexShaderLog().isEmpty()); // shaders are gone after linking
}

TEST_F (GLProgramTest, ACompileFailureIsSilentAndLeavesTheProgramUninitialised)
{
    // The vertex shader is valid, so the failure comes from the fragment shader.
    GLProgram program (vertexSource, "void main() { this is not glsl }");
    program.bindAttribute ("position");

    EXPECT_FALSE (program.linkProgram());
    EXPECT_FALSE (program.isInitialized());
    // After a failed link the log stays readable, and looking up a uniform still gives -1.
    EXPECT_TRUE (program.fragmentShaderLog().isNotEmpty());
    EXPECT_EQ (program.findUniform ("level"), -1);
}
