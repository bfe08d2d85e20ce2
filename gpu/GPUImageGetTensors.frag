// Structure tensor of the image at each pixel from its four direct
// neighbours: central differences of red, green and blue, whose products are
// summed over the channels (so colour edges of equal brightness count too),
// kept in the encoding of GPUImageTensorEncoding.glsl.

varying highp vec2 textureCoordinate0;
varying highp vec2 textureCoordinate1;
varying highp vec2 textureCoordinate2;
varying highp vec2 textureCoordinate3;

uniform sampler2D inputImageTexture;

void main()
{
    vec3 left = swizzleIn(texture2D(inputImageTexture, textureCoordinate0)).rgb;
    vec3 right = swizzleIn(texture2D(inputImageTexture, textureCoordinate1)).rgb;
    vec3 below = swizzleIn(texture2D(inputImageTexture, textureCoordinate2)).rgb;
    vec3 above = swizzleIn(texture2D(inputImageTexture, textureCoordinate3)).rgb;

    // Each difference spans two pixels; the trace is at most 2 per channel
    // before the average over three channels, within tensorTraceRange.
    vec3 gx = (right - left);
    vec3 gy = (below - above);
    vec3 tensor = vec3(dot(gx, gx), dot(gx, gy), dot(gy, gy)) / 3.0;

    gl_FragColor = swizzleOut(encodeTensor(tensor));
}
