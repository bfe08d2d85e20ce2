// CIE L*a*b* of sRGB colours (D65 white, sRGB companding), scaled into 0..1 so
// that it fits texture channels:
//   first  = L* / 100
//   second = (a* + 88) / 188    (a* of sRGB colours lies within -86.2 .. 98.3)
//   third  = (b* + 110) / 206   (b* of sRGB colours lies within -107.9 .. 94.5)
// Values outside the ranges (after sharpening) are clamped by the 8-bit store.

const vec3 labOffset = vec3(0.0, 88.0, 110.0);
const vec3 labRange = vec3(100.0, 188.0, 206.0);
const vec3 whiteD65 = vec3(0.95047, 1.0, 1.08883);
const float labEpsilon = 216.0 / 24389.0;
const float labKappa = 24389.0 / 27.0;

vec3 srgbToLinear(vec3 c)
{
    c = clamp(c, 0.0, 1.0);
    vec3 low = c / 12.92;
    vec3 high = pow((c + 0.055) / 1.055, vec3(2.4));
    return mix(high, low, step(c, vec3(0.04045)));
}

vec3 linearToSrgb(vec3 c)
{
    c = clamp(c, 0.0, 1.0);
    vec3 low = c * 12.92;
    vec3 high = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    return mix(high, low, step(c, vec3(0.0031308)));
}

vec3 labCompand(vec3 t)
{
    vec3 root = pow(max(t, vec3(0.0)), vec3(1.0 / 3.0));
    return mix(root, (labKappa * t + 16.0) / 116.0, step(t, vec3(labEpsilon)));
}

vec3 labExpand(vec3 f)
{
    vec3 cube = f * f * f;
    return mix(cube, (116.0 * f - 16.0) / labKappa, step(cube, vec3(labEpsilon)));
}

/** Scaled Lab (0..1) of an sRGB colour. */
vec3 rgbToScaledLab(vec3 rgb)
{
    vec3 linear = srgbToLinear(rgb);
    vec3 xyz = vec3(dot(vec3(0.4124564, 0.3575761, 0.1804375), linear),
                    dot(vec3(0.2126729, 0.7151522, 0.0721750), linear),
                    dot(vec3(0.0193339, 0.1191920, 0.9503041), linear));
    vec3 f = labCompand(xyz / whiteD65);
    vec3 lab = vec3(116.0 * f.y - 16.0, 500.0 * (f.x - f.y), 200.0 * (f.y - f.z));
    return (lab + labOffset) / labRange;
}

/** The sRGB colour of a scaled Lab value (0..1). */
vec3 scaledLabToRgb(vec3 scaled)
{
    vec3 lab = scaled * labRange - labOffset;
    float fy = (lab.x + 16.0) / 116.0;
    vec3 xyz = labExpand(vec3(fy + lab.y / 500.0, fy, fy - lab.z / 200.0)) * whiteD65;
    vec3 linear = vec3(dot(vec3(3.2404542, -1.5371385, -0.4985314), xyz),
                       dot(vec3(-0.9692660, 1.8760108, 0.0415560), xyz),
                       dot(vec3(0.0556434, -0.2040259, 1.0572252), xyz));
    return linearToSrgb(linear);
}
