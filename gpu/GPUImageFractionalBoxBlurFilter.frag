// A linear mix treats the four components alike, so no channel swizzling.
uniform sampler2D inputImageTexture;

varying highp vec2 centerTextureCoordinate;
varying highp vec2 oneStepLeftTextureCoordinate;
varying highp vec2 oneStepRightTextureCoordinate;

void main()
{
    highp vec4 fragmentColor = texture2D(inputImageTexture, centerTextureCoordinate) * 0.2;
    fragmentColor += texture2D(inputImageTexture, oneStepLeftTextureCoordinate) * 0.4;
    fragmentColor += texture2D(inputImageTexture, oneStepRightTextureCoordinate) * 0.4;
    gl_FragColor = fragmentColor;
}
