// Red, green and blue to scaled CIE L*a*b* (GPUImageLabFunctions.glsl),
// lightness first; alpha passes unchanged.
//
// Stored in 8 bits, Lab is much coarser than sRGB in some places (a dark
// channel next to a bright one: one step of L* there moves that channel by
// several levels), so the nearest Lab code does not always convert back to
// the input. Where it misses by more than one level, the shader takes the
// nearest of the 27 codes around it that converts back within one level,
// else within two; where none does, the code of the 64 around the exact value
// that converts back closest. Nearest codes alone miss by up to 13 levels
// (one colour in ten by more than two); this brings all but about one colour
// in a thousand within two levels. Near the green primary with a dark red or
// blue channel no 8-bit code at all converts back within two levels (the
// worst miss there is 3-5).
//
// Cost: most pixels of a photograph stop at the nearest code, and blocks of
// pixels that all do skip the search. The search compares linear RGB with
// the input's one- and two-level bounds (no power function per code) and
// builds the codes' linear RGB from few expansions; only the rare colours
// with no code within two levels rank codes by their exact miss.

varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;

const vec3 xToLinear = vec3(3.2404542, -0.9692660, 0.0556434) * whiteD65.x;
const vec3 yToLinear = vec3(-1.5371385, 1.8760108, -0.2040259) * whiteD65.y;
const vec3 zToLinear = vec3(-0.4985314, 0.0415560, 1.0572252) * whiteD65.z;

float expandOne(float f)
{
    float cube = f * f * f;
    return cube <= labEpsilon ? (116.0 * f - 16.0) / labKappa : cube;
}

/** fy of a lightness code, fy + a* / 500 and fy - b* / 200 of a* and b* codes (levels). */
float fyOf(float code)
{
    return (code / 255.0 * labRange.x + 16.0) / 116.0;
}

float fxOf(float fy, float code)
{
    return fy + (code / 255.0 * labRange.y - labOffset.y) / 500.0;
}

float fzOf(float fy, float code)
{
    return fy - (code / 255.0 * labRange.z - labOffset.z) / 200.0;
}

bool inside(vec3 value, vec3 low, vec3 high)
{
    return all(greaterThanEqual(value, low)) && all(lessThanEqual(value, high));
}

/** The worst channel miss, in levels, of converting the code back. */
float roundTripMiss(vec3 code, vec3 rgb)
{
    vec3 error = abs(scaledLabToRgb(code / 255.0) - rgb) * 255.0;
    return max(max(error.r, error.g), error.b);
}

void main()
{
    vec4 colour = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec3 exact = clamp(rgbToScaledLab(colour.rgb), 0.0, 1.0) * 255.0;
    vec3 best = floor(exact + 0.5);

    // No code is nearer than the nearest one.
    if (roundTripMiss(best, colour.rgb) > 1.0)
    {
        // Companding is monotonic: a code converts back within n levels
        // exactly when its linear RGB lies between the linear values of the
        // input minus and plus n levels.
        vec3 lowOne = srgbToLinear(colour.rgb - 1.0 / 255.0);
        vec3 highOne = srgbToLinear(colour.rgb + 1.0 / 255.0);
        vec3 lowTwo = srgbToLinear(colour.rgb - 2.0 / 255.0);
        vec3 highTwo = srgbToLinear(colour.rgb + 2.0 / 255.0);
        vec3 nearest = best;

        // X depends only on the lightness and a*, Z only on the lightness
        // and b*, and linear RGB is their weighted sum: the 27 codes need 21
        // expansions.
        vec3 fromY[3];
        vec3 fromX[9];
        vec3 fromZ[9];

        for (int i = 0; i < 3; i++)
        {
            float fy = fyOf(clamp(nearest.x + float(i - 1), 0.0, 255.0));
            fromY[i] = expandOne(fy) * yToLinear;

            for (int j = 0; j < 3; j++)
            {
                fromX[i * 3 + j] = expandOne(fxOf(fy, clamp(nearest.y + float(j - 1), 0.0, 255.0))) * xToLinear;
                fromZ[i * 3 + j] = expandOne(fzOf(fy, clamp(nearest.z + float(j - 1), 0.0, 255.0))) * zToLinear;
            }
        }

        vec3 nearestWithinOne = best;
        vec3 nearestWithinTwo = best;
        float distanceOne = 1.0e9;
        float distanceTwo = 1.0e9;

        for (int i = 0; i < 3; i++)
        {
            for (int j = 0; j < 3; j++)
            {
                for (int k = 0; k < 3; k++)
                {
                    vec3 code = clamp(nearest + vec3(float(i - 1), float(j - 1), float(k - 1)), 0.0, 255.0);
                    vec3 labDistance = code - exact;
                    float distance = dot(labDistance, labDistance);
                    vec3 linear = clamp(fromX[i * 3 + j] + fromY[i] + fromZ[i * 3 + k], 0.0, 1.0);

                    if (distance < distanceOne && inside(linear, lowOne, highOne))
                    {
                        distanceOne = distance;
                        nearestWithinOne = code;
                    }

                    if (distance < distanceTwo && inside(linear, lowTwo, highTwo))
                    {
                        distanceTwo = distance;
                        nearestWithinTwo = code;
                    }
                }
            }
        }

        best = distanceOne < 1.0e8 ? nearestWithinOne : nearestWithinTwo;

        // No code within two levels: the one that misses least, nearer codes
        // winning among codes that miss alike.
        if (distanceTwo > 1.0e8)
        {
            vec3 base = floor(exact) - 1.0;
            float bestCost = 1.0e9;

            for (int i = 0; i < 4; i++)
            {
                for (int j = 0; j < 4; j++)
                {
                    for (int k = 0; k < 4; k++)
                    {
                        vec3 code = clamp(base + vec3(float(i), float(j), float(k)), 0.0, 255.0);
                        vec3 labDistance = code - exact;
                        float cost = max(roundTripMiss(code, colour.rgb) - 1.0, 0.0) * 1000.0 + dot(labDistance, labDistance);

                        if (cost < bestCost)
                        {
                            bestCost = cost;
                            best = code;
                        }
                    }
                }
            }
        }
    }

    gl_FragColor = swizzleOut(vec4(best / 255.0, colour.a));
}
