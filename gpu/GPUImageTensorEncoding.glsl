// How a structure tensor (E = sum gx*gx, F = sum gx*gy, G = sum gy*gy over the
// colour channels) is kept in four 8-bit channels between the orientation
// filters:
//   first  = E / (E + G)               (0..1)
//   second = 0.5 + F / (E + G)         (|F| <= (E + G) / 2, so 0..1)
//   third, fourth = sqrt((E + G) / 2) as a 16-bit fixed-point value, high
//                   byte first.
// The shape (first two) is kept relative to the strength, so faint structure
// keeps its full orientation precision; the strength gets 16 bits with square
// root companding, which resolves a single-level gradient. Splitting a value
// into high and low bytes is linear, so linearly filtered samples decode to
// interpolated values.

const float tensorTraceRange = 2.0;

vec3 decodeTensor(vec4 encoded)
{
    float root = encoded.b + encoded.a / 255.0;
    float trace = root * root * tensorTraceRange;
    float e = encoded.r * trace;
    float f = (encoded.g - 0.5) * trace;
    return vec3(e, f, trace - e);
}

vec4 encodeTensor(vec3 tensor)
{
    float trace = tensor.x + tensor.z;

    if (trace <= 0.0)
        return vec4(0.5, 0.5, 0.0, 0.0);

    float root = clamp(sqrt(trace / tensorTraceRange), 0.0, 1.0) * 255.0;
    float high = min(floor(root), 255.0);
    return vec4(clamp(tensor.x / trace, 0.0, 1.0), clamp(0.5 + tensor.y / trace, 0.0, 1.0),
                high / 255.0, clamp(root - high, 0.0, 1.0));
}
