// The sample positions are computed once per vertex; the rasteriser
// interpolates them exactly, since they are affine in the position.
attribute vec4 position;
attribute vec4 inputTextureCoordinate;

uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
uniform highp float blurSpread;

varying highp vec2 centerTextureCoordinate;
varying highp vec2 leftTextureCoordinate0;
varying highp vec2 rightTextureCoordinate0;
varying highp vec2 leftTextureCoordinate1;
varying highp vec2 rightTextureCoordinate1;
varying highp vec2 leftTextureCoordinate2;
varying highp vec2 rightTextureCoordinate2;
varying highp vec2 leftTextureCoordinate3;
varying highp vec2 rightTextureCoordinate3;

void main()
{
    gl_Position = position;

    highp vec2 offset = vec2(texelWidthOffset, texelHeightOffset) * blurSpread;
    centerTextureCoordinate = inputTextureCoordinate.xy;
    leftTextureCoordinate0 = inputTextureCoordinate.xy - 1.5 * offset;
    rightTextureCoordinate0 = inputTextureCoordinate.xy + 1.5 * offset;
    leftTextureCoordinate1 = inputTextureCoordinate.xy - 3.5 * offset;
    rightTextureCoordinate1 = inputTextureCoordinate.xy + 3.5 * offset;
    leftTextureCoordinate2 = inputTextureCoordinate.xy - 5.5 * offset;
    rightTextureCoordinate2 = inputTextureCoordinate.xy + 5.5 * offset;
    leftTextureCoordinate3 = inputTextureCoordinate.xy - 7.5 * offset;
    rightTextureCoordinate3 = inputTextureCoordinate.xy + 7.5 * offset;
}
