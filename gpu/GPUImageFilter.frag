// Pass-through: reads and writes through the channel-order helpers, so the
// bytes come back exactly as they were uploaded.
varying highp vec2 textureCoordinate;

uniform sampler2D inputImageTexture;

void main()
{
    mediump vec4 text = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    gl_FragColor = swizzleOut(text);
}
