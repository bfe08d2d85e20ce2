// Smoothing along the orientation field (line integral convolution): from the
// pixel the flow line is followed HARD_CODED_LENGTH steps forward and as many
// backward, each step DOC_SCALE pixels long, re-reading the orientation at
// every step so that the samples bend with curved structure. The stored
// orientation is axial (doubled angle), so each new direction is turned to
// agree with the previous one. Weights fall off smoothly towards the ends of
// the line (1 - (i / (n + 1))^2), which avoids a hard box edge in the result.
// Samples across the structure are never taken, so edges stay sharp.

varying highp vec2 textureCoordinate;

uniform sampler2D inputImageTexture;
uniform sampler2D tensorImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;

const int flowSteps = HARD_CODED_LENGTH;
const float stepLength = DOC_SCALE;

vec2 flowDirection(vec2 coordinate, vec2 previous)
{
    vec2 doubled = swizzleIn(texture2D(tensorImageTexture, coordinate)).rg * 2.0 - 1.0;

    if (dot(doubled, doubled) < 1.0e-6)
        return previous;

    float angle = 0.5 * atan(doubled.y, doubled.x);
    vec2 direction = vec2(cos(angle), sin(angle));
    return dot(direction, previous) < 0.0 ? -direction : direction;
}

void main()
{
    vec2 texel = vec2(texelWidth, texelHeight);
    vec4 sum = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    float weightSum = 1.0;
    vec2 start = flowDirection(textureCoordinate, vec2(1.0, 0.0));

    for (int side = 0; side < 2; side++)
    {
        vec2 position = textureCoordinate;
        vec2 direction = side == 0 ? start : -start;

        for (int i = 1; i <= flowSteps; i++)
        {
            // Midpoint step: the direction half a step ahead follows curves
            // more closely than the direction at the current point.
            vec2 midpoint = position + direction * (0.5 * stepLength) * texel;
            direction = flowDirection(midpoint, direction);
            position += direction * stepLength * texel;

            float t = float(i) / float(flowSteps + 1);
            float weight = 1.0 - t * t;
            sum += swizzleIn(texture2D(inputImageTexture, position)) * weight;
            weightSum += weight;
        }
    }

    gl_FragColor = swizzleOut(sum / weightSum);
}
