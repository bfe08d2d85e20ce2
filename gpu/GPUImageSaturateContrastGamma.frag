// Colour adjustment, each step leaving the pixel unchanged at the value 1:
// saturation mixes the colour with its luminance (the weights in
// CONVERSION_MATRIX), 0 giving grey and above 1 stronger colour; contrast
// scales the distance from mid-grey; gamma raises to the power 1 / gammaAmount,
// so values above 1 lighten the mid-tones and values below 1 darken them.
// Alpha passes unchanged.

varying highp vec2 textureCoordinate;

uniform sampler2D inputImageTexture;
uniform highp float saturateAmount;
uniform highp float contrastAmount;
uniform highp float gammaAmount;
uniform highp vec3 CONVERSION_MATRIX;

void main()
{
    vec4 colour = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    float luminance = dot(colour.rgb, CONVERSION_MATRIX);
    vec3 result = mix(vec3(luminance), colour.rgb, saturateAmount);
    result = (result - 0.5) * contrastAmount + 0.5;
    result = pow(clamp(result, 0.0, 1.0), vec3(1.0 / max(gammaAmount, 1.0e-3)));
    gl_FragColor = swizzleOut(vec4(result, colour.a));
}
