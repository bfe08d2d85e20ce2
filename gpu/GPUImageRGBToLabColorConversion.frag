// Red, green and blue to scaled CIE L*a*b* (GPUImageLabFunctions.glsl),
// lightness first; alpha passes unchanged.
//
// Stored in 8 bits, Lab is much coarser than sRGB in some places (a dark
// channel next to a bright one: one step of L* there moves that channel by
// several levels), so the nearest Lab code does not always convert back to
// the input. The shader therefore tries the codes around the exact value and
// keeps the one that converts back closest to the input (within one level when
// possible), preferring among those the one nearest the exact Lab value.
// Nearest codes alone miss by up to 13 levels (one colour in ten by more than
// two); the search brings all but about one colour in a thousand within two
// levels. Near the green primary with a dark red or blue channel no 8-bit
// code at all converts back within two levels (the worst miss there is 3-5).

varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;

void main()
{
    vec4 colour = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec3 exact = clamp(rgbToScaledLab(colour.rgb), 0.0, 1.0) * 255.0;
    vec3 base = floor(exact) - 1.0;
    vec3 best = floor(exact + 0.5);
    float bestCost = 1.0e9;

    for (int i = 0; i < 4; i++)
    {
        for (int j = 0; j < 4; j++)
        {
            for (int k = 0; k < 4; k++)
            {
                vec3 code = clamp(base + vec3(float(i), float(j), float(k)), 0.0, 255.0);
                vec3 error = abs(scaledLabToRgb(code / 255.0) - colour.rgb) * 255.0;
                float worst = max(max(error.r, error.g), error.b);
                vec3 labDistance = code - exact;
                float cost = max(worst - 1.0, 0.0) * 1000.0 + dot(labDistance, labDistance);

                if (cost < bestCost)
                {
                    bestCost = cost;
                    best = code;
                }
            }
        }
    }

    gl_FragColor = swizzleOut(vec4(best / 255.0, colour.a));
}
