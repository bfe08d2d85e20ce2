// One separable pass of the tensor smoothing: the seven samples are decoded,
// averaged with binomial weights (1 6 15 20 15 6 1) / 64, a close Gaussian
// that spans the samples without a hard edge, and encoded again. Averaging the
// decoded tensors (not their bytes) weights every sample by its strength, so
// strong structure decides the orientation of its weak surroundings.

varying highp vec2 TextCoordOut0;
varying highp vec2 TextCoordOut1;
varying highp vec2 TextCoordOut2;
varying highp vec2 TextCoordOut3;
varying highp vec2 TextCoordOut4;
varying highp vec2 TextCoordOut5;
varying highp vec2 TextCoordOut6;

uniform sampler2D inputImageTexture;

vec3 tensorAt(vec2 coordinate)
{
    return decodeTensor(swizzleIn(texture2D(inputImageTexture, coordinate)));
}

void main()
{
    vec3 sum = tensorAt(TextCoordOut3) * 20.0;
    sum += (tensorAt(TextCoordOut2) + tensorAt(TextCoordOut4)) * 15.0;
    sum += (tensorAt(TextCoordOut1) + tensorAt(TextCoordOut5)) * 6.0;
    sum += tensorAt(TextCoordOut0) + tensorAt(TextCoordOut6);
    gl_FragColor = swizzleOut(encodeTensor(sum / 64.0));
}
