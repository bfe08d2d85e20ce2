#pragma once

class SxImageRgbaBytes;

/** The direction field and the smoothing along it on the CPU, with the
    semantics of the shader chain (GPUImageGetTensors, GPUImageBlurTensors,
    GPUImageGetTensorsAngle and GPUImageAnisotropicSmooth): the same field
    encoding, so the two engines' fields are interchangeable. */
namespace CpuOrientation
{
/** As the tiled orientationField: replaces image with its field. */
void orientationField (SxImageRgbaBytes& image, bool fullSize, float preBlur, float smoothing);

/** source smoothed along the field (read at source's size) into result
    (which takes source's size): flowLength steps to each side, each scale
    pixels long. A null or empty field leaves the smoothing horizontal. */
void smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* field, float flowLength, float scale,
                       SxImageRgbaBytes& result);
} // namespace CpuOrientation
