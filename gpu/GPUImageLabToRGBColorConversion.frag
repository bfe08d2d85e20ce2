// Scaled CIE L*a*b* (GPUImageLabFunctions.glsl, lightness first) back to red,
// green and blue; alpha passes unchanged. Colours outside sRGB (possible after
// sharpening the channels) are clamped.

varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;

void main()
{
    vec4 lab = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    gl_FragColor = swizzleOut(vec4(scaledLabToRgb(lab.rgb), lab.a));
}
