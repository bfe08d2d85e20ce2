// Each side sample lies between two texels and averages them; a linear mix
// treats the four components alike, so no channel swizzling.
uniform sampler2D inputImageTexture;

varying highp vec2 centerTextureCoordinate;
varying highp vec2 leftTextureCoordinate0;
varying highp vec2 rightTextureCoordinate0;
varying highp vec2 leftTextureCoordinate1;
varying highp vec2 rightTextureCoordinate1;
varying highp vec2 leftTextureCoordinate2;
varying highp vec2 rightTextureCoordinate2;
varying highp vec2 leftTextureCoordinate3;
varying highp vec2 rightTextureCoordinate3;
varying highp vec2 leftTextureCoordinate4;
varying highp vec2 rightTextureCoordinate4;
varying highp vec2 leftTextureCoordinate5;
varying highp vec2 rightTextureCoordinate5;

void main()
{
    highp vec4 fragmentColor = texture2D(inputImageTexture, centerTextureCoordinate) * 0.5;
    fragmentColor += texture2D(inputImageTexture, leftTextureCoordinate0);
    fragmentColor += texture2D(inputImageTexture, rightTextureCoordinate0);
    fragmentColor += texture2D(inputImageTexture, leftTextureCoordinate1);
    fragmentColor += texture2D(inputImageTexture, rightTextureCoordinate1);
    fragmentColor += texture2D(inputImageTexture, leftTextureCoordinate2);
    fragmentColor += texture2D(inputImageTexture, rightTextureCoordinate2);
    fragmentColor += texture2D(inputImageTexture, leftTextureCoordinate3);
    fragmentColor += texture2D(inputImageTexture, rightTextureCoordinate3);
    fragmentColor += texture2D(inputImageTexture, leftTextureCoordinate4);
    fragmentColor += texture2D(inputImageTexture, rightTextureCoordinate4);
    fragmentColor += texture2D(inputImageTexture, leftTextureCoordinate5);
    fragmentColor += texture2D(inputImageTexture, rightTextureCoordinate5);
    gl_FragColor = fragmentColor / 12.5;
}
