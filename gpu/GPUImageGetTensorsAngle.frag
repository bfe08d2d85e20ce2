// The dominant orientation of the smoothed tensor, as the direction along the
// structure (perpendicular to the gradient), in pixel coordinates with x to
// the right and y down the rows. It is stored as the doubled angle, which
// makes opposite directions equal and so survives averaging, reduced-size
// storage and linear interpolation:
//   first  = 0.5 + 0.5 * cos(2 theta)
//   second = 0.5 + 0.5 * sin(2 theta)
//   third  = coherence (0 where no direction dominates, 1 on a clean edge)
//   fourth = 1 (opaque, so the field can be viewed and resampled as an image)
// Where the tensor has no preferred direction the horizontal is stored.

varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;

void main()
{
    vec4 encoded = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    // Relative to the trace: (G - E, -2F) / (E + G) points along the doubled
    // tangent angle and its length is the coherence.
    float shapeE = encoded.r;
    float shapeF = encoded.g - 0.5;
    float trace = encoded.b + encoded.a / 255.0;
    vec2 doubled = vec2(1.0 - 2.0 * shapeE, -2.0 * shapeF);
    float coherence = trace > 0.0 ? clamp(length(doubled), 0.0, 1.0) : 0.0;
    vec2 direction = coherence > 1.0e-4 ? doubled / length(doubled) : vec2(1.0, 0.0);

    gl_FragColor = swizzleOut(vec4(0.5 + 0.5 * direction, coherence, 1.0));
}
