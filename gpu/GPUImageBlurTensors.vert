attribute vec4 position;
attribute vec2 inputTextureCoordinate;

uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
uniform highp float blurSpread;

varying highp vec2 TextCoordOut0;
varying highp vec2 TextCoordOut1;
varying highp vec2 TextCoordOut2;
varying highp vec2 TextCoordOut3;
varying highp vec2 TextCoordOut4;
varying highp vec2 TextCoordOut5;
varying highp vec2 TextCoordOut6;

void main()
{
    gl_Position = position;
    highp vec2 offset = vec2(texelWidthOffset, texelHeightOffset) * blurSpread;
    TextCoordOut0 = inputTextureCoordinate - 3.0 * offset;
    TextCoordOut1 = inputTextureCoordinate - 2.0 * offset;
    TextCoordOut2 = inputTextureCoordinate - offset;
    TextCoordOut3 = inputTextureCoordinate;
    TextCoordOut4 = inputTextureCoordinate + offset;
    TextCoordOut5 = inputTextureCoordinate + 2.0 * offset;
    TextCoordOut6 = inputTextureCoordinate + 3.0 * offset;
}
