// The three sample positions are computed once per vertex; the rasteriser
// interpolates them exactly, since they are affine in the position.
attribute vec4 position;
attribute vec4 inputTextureCoordinate;

uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
uniform highp float blurSize;

varying highp vec2 centerTextureCoordinate;
varying highp vec2 oneStepLeftTextureCoordinate;
varying highp vec2 oneStepRightTextureCoordinate;

void main()
{
    gl_Position = position;

    highp vec2 offset = vec2(texelWidthOffset, texelHeightOffset) * blurSize;
    centerTextureCoordinate = inputTextureCoordinate.xy;
    oneStepLeftTextureCoordinate = inputTextureCoordinate.xy - offset;
    oneStepRightTextureCoordinate = inputTextureCoordinate.xy + offset;
}
