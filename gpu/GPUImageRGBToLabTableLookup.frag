// Red, green and blue to scaled CIE L*a*b* by looking the colour up in the
// table of every 8-bit colour's code (GPUImageLabCodeTable), which the search
// of GPUImageRGBToLabColorConversion.frag filled: the same codes for a
// fraction of the work. Alpha passes unchanged.
//
// Cell of colour (r, g, b) in levels: x = r + 256 * (g mod 16),
// y = 16 * b + floor(g / 16); all values are whole numbers, exact in floats.

varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D labCodeTable;

void main()
{
    vec4 colour = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    highp vec3 level = floor(colour.rgb * 255.0 + 0.5);
    highp float greenHigh = floor(level.g / 16.0);
    highp vec2 cell = vec2(level.r + 256.0 * (level.g - 16.0 * greenHigh), 16.0 * level.b + greenHigh);
    vec4 code = swizzleIn(texture2D(labCodeTable, (cell + 0.5) / 4096.0));
    gl_FragColor = swizzleOut(vec4(code.rgb, colour.a));
}
