// Straight streak through the pixel along (cosa, sina), in texel units of
// (texelWidthOffset, texelHeightOffset). Each of the two passes is a box
// HARD_CODED_LENGTH / 2 texels long centred on the pixel; the two passes
// together give a streak exactly HARD_CODED_LENGTH texels long that tapers
// linearly towards both ends, and they smooth each other's sampling. Samples
// lie at most one texel apart (trapezoid weights at the ends), read with
// linear filtering, so no gaps appear at any angle.

varying highp vec2 textureCoordinate;

uniform sampler2D inputImageTexture;
uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
uniform highp float cosa;
uniform highp float sina;
uniform highp float angle;

const float streakLength = HARD_CODED_LENGTH;
const float passLength = streakLength * 0.5;
// At most one texel between samples, and at least one interval.
const int intervals = int(passLength) + 1;

void main()
{
    vec2 along = vec2(cosa * texelWidthOffset, sina * texelHeightOffset);
    vec2 spacing = along * (passLength / float(intervals));
    vec2 first = textureCoordinate - along * (passLength * 0.5);

    vec4 sum = (texture2D(inputImageTexture, first)
                + texture2D(inputImageTexture, first + spacing * float(intervals))) * 0.5;

    for (int i = 1; i < intervals; i++)
        sum += texture2D(inputImageTexture, first + spacing * float(i));

    // A linear mix is the same in any channel order, so no swizzling is needed.
    gl_FragColor = sum / float(intervals);
}
